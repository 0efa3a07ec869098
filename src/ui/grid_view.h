#pragma once

#include <QTableView>

#include <vector>

namespace tolvan {

// The look and the click rules shared by the two lists of the "Collecties" page:
// rows 15 pixels high, no grid lines, no headers, a vertical scroll bar.
//
// cellClick() runs after the user moves the current cell (a left click on a cell,
// also on the current one, or the keyboard) and whenever code sets the current row or
// column to a different value; setting the present value runs nothing.
class GridView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 15;

    explicit GridView(QWidget *parent);

    // Current cell; 0 when there is none yet.
    int row() const;
    int col() const;
    // Change the current cell by the rule above.
    void setRow(int row);
    void setCol(int column);
    void setCell(int column, int row);

    // Column widths in pixels; 0 hides a column.
    void setColumnWidths(const std::vector<int> &widths);

signals:
    void cellClick();
    // The right button was pressed at `position` (viewport coordinates).
    void rightButtonPressed(const QPoint &position);
    void doubleClick();

protected:
    // Shows `model`; called once by the lists' constructors.
    void attach(QAbstractItemModel *model);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    // Runs `change` (which may reset the model) without any cellClick; afterwards the
    // current cell is (column, row), clamped to the rows there are.
    template <typename Change>
    void quietly(Change change, int column, int row)
    {
        ++quiet_;
        change();
        placeCurrent(column, row);
        --quiet_;
    }

private:
    void placeCurrent(int column, int row);
    void currentMoved();

    int quiet_ = 0;
};

} // namespace tolvan
