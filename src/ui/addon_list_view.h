#pragma once

#include "core/table.h"
#include "ui/grid_view.h"
#include "ui/table_rows_model.h"

#include <QStyledItemDelegate>

namespace tolvan {

// The add-on list as StringGrid4 shows it: the page's table itself, not a copy.
class AddonListModel : public TableRowsModel {
    Q_OBJECT
public:
    AddonListModel(Table &list, QObject *parent);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const Table &table() const { return list_; }
    // Follows the table after rows were added, removed or rewritten.
    void tableChanged();

private:
    Table &list_;
};

// Draws the autostart flag as the legend's "Aktief" or "Niet Aktief" icon, the rest as text.
class AddonListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// StringGrid4: the add-on list.
class AddonList : public GridView {
    Q_OBJECT
public:
    AddonList(Table &list, QWidget *parent);

    // Follows the table without running the click handling; the current cell becomes
    // (column, row), on the last row when that row is gone.
    void tableChanged(int column, int row);

private:
    AddonListModel *model_;
};

} // namespace tolvan
