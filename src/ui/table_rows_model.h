#pragma once

#include <QAbstractTableModel>

namespace tolvan {

// A list model over a table it does not own: it remembers how many rows the view knows and,
// when the table changed, tells the view which rows came or went and that every cell may differ.
class TableRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_; }

protected:
    // Follows the table after rows were added, removed or rewritten; it now has `rows` rows.
    void followRows(int rows)
    {
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            endRemoveRows();
        }
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    }

    int rows_ = 0; // the rows the view knows
};

} // namespace tolvan
