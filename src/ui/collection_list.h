#pragma once

#include "core/table.h"
#include "ui/grid_view.h"
#include "ui/table_rows_model.h"

#include <QStyledItemDelegate>

namespace tolvan {

// The collections table as the collection list shows it: the table itself, not a
// copy. Whoever changes the table's rows calls tableChanged().
class CollectionListModel : public TableRowsModel {
    Q_OBJECT
public:
    explicit CollectionListModel(QObject *parent);

    // Shows `collections` from now on (the program's table, kept by the caller).
    void showTable(Table &collections);

    int columnCount(const QModelIndex &parent = {}) const override;
    // Display: the cell's text. Foreground of the name: blue for an own collection
    // (number above 800), black for the others and for a number that is not a number.
    QVariant data(const QModelIndex &index, int role) const override;

    // Follows the table's rows after a change (rows added, removed or rewritten).
    void tableChanged();

    const Table &table() const { return *table_; }

private:
    Table empty_ = makeCollectionsTable();
    Table *table_ = &empty_;
};

// Draws the flag ball, the kind icon and the name of each collection.
class CollectionListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// StringGrid1: the collection list.
class CollectionList : public GridView {
    Q_OBJECT
public:
    explicit CollectionList(QWidget *parent);

    // Shows the program's collections table (kept by the caller).
    void showTable(Table &collections);

    CollectionListModel *listModel() const { return model_; }
    // Follows the table after a change without running the click handling; the
    // current cell stays where it was (on the last row when that row is gone).
    void tableChanged();

private:
    CollectionListModel *model_;
};

} // namespace tolvan
