#pragma once

#include "core/table.h"
#include "ui/grid_view.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace tolvan {

// The picture list's own copy of the current collection's rows of the images table
// (the six columns: id, collection, title, source, file name, state).
class PictureListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PictureListModel(QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const Table &table() const { return table_; }
    // Replaces every row (a refill).
    void setTable(Table table);
    void setCell(int row, int column, std::string value);
    // Exchanges all columns of two rows; false when either is outside the list.
    bool exchange(int row, int other);

private:
    Table table_ = makeImagesTable();
};

// Draws the state ball of each picture and the current row in bold maroon on white.
class PictureListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// StringGrid2: the picture list.
class PictureListView : public GridView {
    Q_OBJECT
public:
    explicit PictureListView(QWidget *parent);

    PictureListModel *listModel() const { return model_; }
    const Table &pictures() const { return model_->table(); }

    // Replaces the rows without running the click handling; the current cell stays
    // (on the last row when there are fewer rows now).
    void refill(Table rows);
    // A cell of the current row; empty when there is no such row.
    const std::string &currentCell(int column) const;

private:
    PictureListModel *model_;
};

} // namespace tolvan
