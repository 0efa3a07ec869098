/*
 * A table view without headers or grid lines that tracks one current cell and reports its moves as
 * a cellClick signal. Moves by the user or by setCell reach currentMoved through the selection
 * model's currentChanged signal, which attach connects. mousePressEvent adds the click on a cell
 * that is already current. quietly raises quiet_ so that the move made by placeCurrent emits
 * nothing.
 */
#include "ui/grid_view.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

namespace tolvan {

GridView::GridView(QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

void GridView::attach(QAbstractItemModel *model)
{
    setModel(model);
    // setModel gives the view a new selection model, so the connection is made afterwards and
    // belongs to that model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &GridView::currentMoved);
}

int GridView::row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : 0;
}

int GridView::col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void GridView::setRow(int row)
{
    setCell(col(), row);
}

void GridView::setCol(int column)
{
    setCell(column, row());
}

void GridView::setCell(int column, int row)
{
    const QModelIndex target = model()->index(row, column);
    // An out-of-range row or column gives an invalid index and is ignored, as is the cell already
    // current, so neither emits cellClick.
    if (!target.isValid() || target == currentIndex())
        return;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate); // runs cellClick
}

void GridView::placeCurrent(int column, int row)
{
    const int rows = model()->rowCount();
    if (rows == 0)
        return;
    // The row is clamped but the column is not. With 3 rows, row 7 becomes 2 and -1 becomes 0,
    // while an out-of-range column leaves the current cell as it was.
    const QModelIndex target = model()->index(std::clamp(row, 0, rows - 1), column);
    if (target.isValid())
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

void GridView::currentMoved()
{
    // quiet_ is a counter, so nested quietly calls stay silent until the outermost one ends.
    if (quiet_ == 0)
        emit cellClick();
}

void GridView::setColumnWidths(const std::vector<int> &widths)
{
    for (std::size_t column = 0; column < widths.size(); ++column)
        setColumnWidth(static_cast<int>(column), widths[column]);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The right button never reaches QTableView, so it leaves the current cell where it is.
        emit rightButtonPressed(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    const QModelIndex pressed = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    // A click on the cell that already was current is a click all the same.
    if (pressed.isValid() && pressed == before && currentIndex() == before)
        emit cellClick();
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit doubleClick();
    event->accept();
}

} // namespace tolvan
