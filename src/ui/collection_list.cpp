/*
 * Shows the collections table in the collection list without copying it. The model points at the
 * program's table, or at an empty collections table of its own until showTable is called. The
 * delegate draws the flag, kind and name cells from the same rows. Whoever changes the table calls
 * tableChanged; the model then follows the new row count inside quietly(), which is given the
 * current column and row. showTable swaps in another table with a model reset.
 */
#include "ui/collection_list.h"

#include "collections/collection_number.h"
#include "texts/text_codec.h"
#include "ui/legend_icons.h"
#include "ui/list_cells.h"

#include <QPainter>

namespace tolvan {

namespace {

bool isOwnCollection(const std::string &number)
{
    // A collection counts as own only when its number reads as a value above 800: "805" is own,
    // "12" is not, and a number that does not parse is not.
    const std::optional<int> value = collectionNumberValue(number);
    return value && *value > 800;
}

} // namespace

CollectionListModel::CollectionListModel(QObject *parent) : TableRowsModel(parent)
{
    // Until showTable is called, the row count is that of the empty table.
    rows_ = empty_.rowCount();
}

void CollectionListModel::showTable(Table &collections)
{
    beginResetModel();
    table_ = &collections;
    rows_ = collections.rowCount();
    endResetModel();
}

int CollectionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table_->columnCount();
}

QVariant CollectionListModel::data(const QModelIndex &index, int role) const
{
    // An index beyond the table's current rows or columns gives no data at all.
    if (!index.isValid() || index.row() >= table_->rowCount() || index.column() >= table_->columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return displayText(table_->cell(index.row(), index.column()));
    if (role == Qt::ForegroundRole && index.column() == CollectionColumn::Name)
        return QColor(isOwnCollection(table_->cell(index.row(), CollectionColumn::Number)) ? Qt::blue : Qt::black);
    return {};
}

void CollectionListModel::tableChanged()
{
    followRows(table_->rowCount());
}

void CollectionListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto *model = static_cast<const CollectionListModel *>(index.model());
    const Table &table = model->table();
    // A row past the table's current end draws nothing.
    if (index.row() >= table.rowCount())
        return;
    const Table::Row &row = table.row(index.row());
    const QRect cell = option.rect;
    const QString text = tolvan::displayText(row[static_cast<std::size_t>(index.column())]);

    switch (index.column()) {
    case CollectionColumn::Active:
        // The Active cell shows "0" as the inactive ball and "1" as the active ball; any other
        // value is written as text.
        if (row[CollectionColumn::Active] == "0")
            paintCellIcon(*painter, cell, legendIcon(LegendIcon::Inactive));
        else if (row[CollectionColumn::Active] == "1")
            paintCellIcon(*painter, cell, legendIcon(LegendIcon::Active));
        else
            paintCellText(*painter, cell, text, Qt::black, option.font);
        break;
    case CollectionColumn::Number: {
        const std::string &number = row[CollectionColumn::Number];
        const std::string &folder = row[CollectionColumn::Folder];
        // The first digit of the number picks the icon: "812" gives the linked icon and "912" the
        // drag-and-drop icon. Otherwise a folder starting with 9 shows the number as text, and
        // anything else gets the package icon.
        if (!number.empty() && number[0] == '8')
            paintCellIcon(*painter, cell, legendIcon(LegendIcon::LinkedCollection));
        else if (!number.empty() && number[0] == '9')
            paintCellIcon(*painter, cell, legendIcon(LegendIcon::DragDropCollection));
        else if (!folder.empty() && folder[0] == '9')
            paintCellText(*painter, cell, text, Qt::black, option.font);
        else
            paintCellIcon(*painter, cell, legendIcon(LegendIcon::PackageCollection));
        break;
    }
    default: {
        // Other columns take the model's foreground, so an own collection's name is blue; an
        // invalid colour falls back to black.
        const QColor colour = index.data(Qt::ForegroundRole).value<QColor>();
        paintCellText(*painter, cell, text, colour.isValid() ? colour : QColor(Qt::black), option.font);
        break;
    }
    }
    if (option.state & QStyle::State_HasFocus)
        paintFocusFrame(*painter, cell);
}

CollectionList::CollectionList(QWidget *parent) : GridView(parent), model_(new CollectionListModel(this))
{
    setObjectName(QStringLiteral("StringGrid1"));
    attach(model_);
    setItemDelegate(new CollectionListDelegate(this));
}

void CollectionList::showTable(Table &collections)
{
    // quietly is given the current column and row.
    quietly([&] { model_->showTable(collections); }, col(), row());
}

void CollectionList::tableChanged()
{
    // The current cell is read before the model changes, so quietly gets the position from before
    // the change.
    const int column = col();
    const int current = row();
    quietly([this] { model_->tableChanged(); }, column, current);
    viewport()->update();
}

} // namespace tolvan
