/*
 * Shows the current collection's pictures from a private Table copy. The model turns its stored
 * cells into display text. refill swaps in new rows through a model reset, while setCell and
 * exchange change single rows and report only the rows they touch. The delegate draws the current
 * row in bold maroon and a state icon in the collection column, and the view repaints when the
 * current row moves, because that drawing depends on it.
 */
#include "ui/picture_list_view.h"

#include "texts/text_codec.h"
#include "ui/legend_icons.h"
#include "ui/list_cells.h"

#include <QPainter>

#include <optional>

namespace tolvan {

namespace {

// Any state other than these six values gets no icon.
std::optional<LegendIcon> stateIcon(const std::string &state)
{
    if (state == "1")
        return LegendIcon::Active;
    if (state == "0")
        return LegendIcon::Inactive;
    if (state == "3")
        return LegendIcon::ActiveCollectionOff;
    if (state == "2")
        return LegendIcon::InactiveCollectionOff;
    if (state == "5")
        return LegendIcon::MissingActive;
    if (state == "4")
        return LegendIcon::MissingInactive;
    return std::nullopt;
}

} // namespace

PictureListModel::PictureListModel(QObject *parent) : QAbstractTableModel(parent) {}

int PictureListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: no index has child rows.
    return parent.isValid() ? 0 : table_.rowCount();
}

int PictureListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant PictureListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return displayText(table_.cell(index.row(), index.column()));
}

void PictureListModel::setTable(Table table)
{
    // A reset makes the views drop every index into the old rows.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

void PictureListModel::setCell(int row, int column, std::string value)
{
    // Only the row is checked; the column is passed on as it is.
    if (row < 0 || row >= table_.rowCount())
        return;
    table_.setCell(row, column, std::move(value));
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool PictureListModel::exchange(int row, int other)
{
    if (row < 0 || other < 0 || row >= table_.rowCount() || other >= table_.rowCount())
        return false;
    // A single signal spans every row between the two. Example: exchange(5, 2) reports rows 2 to
    // 5.
    std::swap(table_.row(row), table_.row(other));
    emit dataChanged(index(std::min(row, other), 0), index(std::max(row, other), columnCount() - 1));
    return true;
}

void PictureListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // The casts rely on the delegate being set by PictureListView's constructor, with the view as
    // its parent, on its own model.
    const auto *model = static_cast<const PictureListModel *>(index.model());
    const auto *view = static_cast<const PictureListView *>(parent());
    const Table::Row &row = model->table().row(index.row());
    const QString text = tolvan::displayText(row[static_cast<std::size_t>(index.column())]);

    if (view->currentIndex().isValid() && index.row() == view->currentIndex().row()) {
        QFont bold = option.font;
        bold.setBold(true);
        paintCellText(*painter, option.rect, text, kMaroon, bold);
    } else {
        paintCellText(*painter, option.rect, text, Qt::black, option.font);
    }
    // The state icon is drawn over the text, in the collection column only.
    if (index.column() == ImageColumn::Collection) {
        if (const auto icon = stateIcon(row[ImageColumn::State]))
            paintCellIcon(*painter, option.rect, legendIcon(*icon));
    }
}

PictureListView::PictureListView(QWidget *parent) : GridView(parent), model_(new PictureListModel(this))
{
    setObjectName(QStringLiteral("StringGrid2"));
    attach(model_);
    setItemDelegate(new PictureListDelegate(this));
    // The current row is drawn apart from the others: repaint both rows when it moves.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, viewport(), [this] { viewport()->update(); });
}

void PictureListView::refill(Table rows)
{
    // The column and row are read before the reset clears the current index and are handed to
    // quietly to restore.
    const int column = col();
    const int current = row();
    quietly([&] { model_->setTable(std::move(rows)); }, column, current);
    viewport()->update();
}

const std::string &PictureListView::currentCell(int column) const
{
    // Capped to the last row like the controller's currentPictureCell.
    return model_->table().cell(std::min(row(), model_->table().rowCount() - 1), column);
}

} // namespace tolvan
