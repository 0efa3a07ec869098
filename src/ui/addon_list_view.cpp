/*
 * Shows the add-on table in a grid. The model serves cell texts decoded from stored bytes, the
 * delegate paints the Flag column as icons and every other cell as text, and the view forwards
 * table changes to the model and repaints.
 */
#include "ui/addon_list_view.h"

#include "addons/addon_list.h"
#include "texts/text_codec.h"
#include "ui/legend_icons.h"
#include "ui/list_cells.h"

#include <QPainter>

namespace tolvan {

AddonListModel::AddonListModel(Table &list, QObject *parent) : TableRowsModel(parent), list_(list)
{
    // The row count is taken once here; afterwards tableChanged passes each new count to
    // followRows.
    rows_ = list.rowCount();
}

int AddonListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : AddonColumn::Count;
}

QVariant AddonListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the table's current end give no data, guarding against a row count that has not
    // yet followed the table.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= list_.rowCount())
        return {};
    return displayText(list_.cell(index.row(), index.column()));
}

void AddonListModel::tableChanged()
{
    followRows(list_.rowCount());
}

void AddonListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = static_cast<const AddonListModel *>(index.model());
    if (index.row() >= model->table().rowCount())
        return;
    const std::string &cell = model->table().cell(index.row(), index.column());
    const QRect rect = option.rect;
    // Only the exact texts "1" and "0" become icons; any other Flag value is painted as text.
    if (index.column() == AddonColumn::Flag && cell == "1")
        paintCellIcon(*painter, rect, legendIcon(LegendIcon::Active));
    else if (index.column() == AddonColumn::Flag && cell == "0")
        paintCellIcon(*painter, rect, legendIcon(LegendIcon::Inactive));
    else
        paintCellText(*painter, rect, tolvan::displayText(cell), Qt::black, option.font);
    if (option.state & QStyle::State_HasFocus)
        paintFocusFrame(*painter, rect);
}

AddonList::AddonList(Table &list, QWidget *parent) : GridView(parent), model_(new AddonListModel(list, this))
{
    setObjectName(QStringLiteral("StringGrid4"));
    attach(model_);
    setItemDelegate(new AddonListDelegate(this));
}

void AddonList::tableChanged(int column, int row)
{
    quietly([this] { model_->tableChanged(); }, column, row);
    // The delegate reads cells from the table directly, so the viewport is repainted to show the
    // changed cells.
    viewport()->update();
}

} // namespace tolvan
