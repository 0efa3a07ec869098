// The handlers of the collection list and its commands on the "Collecties" page.

#include "ui/collections_controller.h"

#include "collections/collection_deletion.h"
#include "collections/collection_number.h"
#include "collections/collection_switching.h"
#include "collections/row_moves.h"
#include "texts/text_codec.h"
#include "ui/app_context.h"
#include "ui/collection_list.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/error_text.h"
#include "ui/own_collection_dialog.h"

#include <QMenu>

namespace tolvan {

void CollectionsController::StringGrid1Click()
{
    const auto command = ctx_.command();
    CollectionList *list = page_->StringGrid1;
    const int row = currentCollectionRow();
    // Only the Active and Name columns do anything; a click on any other column only repaints the
    // list.
    switch (list->col()) {
    case CollectionColumn::Active: {
        const FlagClick result = clickCollectionFlag(ctx_.collections, row, ctx_.images);
        // The picture list is refilled only when the flag really switched on or off.
        if (result == FlagClick::SwitchedOn || result == FlagClick::SwitchedOff)
            Grid2refresh();
        // The counters are made again whatever the click changed.
        ctx_.changed(DataPart::Collections | DataPart::Images);
        break;
    }
    case CollectionColumn::Name:
        Grid2refresh();
        break;
    default:
        break;
    }
    list->viewport()->update();
}

void CollectionsController::StringGrid1MouseDown(Qt::MouseButton button, const QPoint &position)
{
    // Only a right press opens the menu; a press below the last row (rowAt gives -1) is ignored.
    if (button != Qt::RightButton)
        return;
    CollectionList *list = page_->StringGrid1;
    // The row under the pointer, wherever the list is scrolled.
    const int row = list->rowAt(position.y());
    if (row < 0)
        return;
    // The row under the pointer becomes current first, so the popup's commands act on that
    // collection.
    list->setRow(row);
    page_->PopupMenu2->popup(list->viewport()->mapToGlobal(position));
}

void CollectionsController::moveCollection(int offset)
{
    const auto command = ctx_.command();
    const int row = currentCollectionRow();
    const int other = row + offset;
    // Moving past either end does nothing: row 0 with offset -1 gives other -1, and the last row
    // with +1 gives rowCount.
    if (other < 0 || other >= ctx_.collections.rowCount())
        return;
    exchangeRows(ctx_.collections, row, other);
    ctx_.changed(DataPart::Collections);
    // The current cell follows the moved collection to its new row.
    page_->StringGrid1->setRow(other);
    ctx_.StringGrid3.Imagelist(ctx_.images);
}

void CollectionsController::SpeedButton3Click()
{
    moveCollection(-1);
}

void CollectionsController::SpeedButton4Click()
{
    moveCollection(+1);
}

bool CollectionsController::tablesMayBeWritten() const
{
    // A deletion writes both tables and may remove picture files, so it is allowed only when the
    // tables were read whole; otherwise Msg19 names both files in its %1.
    if (ctx_.loaded.tables)
        return true;
    showMessage(window_, displayText(ctx_.texts[Text::OverigeSchermen_Msg19])
                             .arg(QStringLiteral("%1, %2").arg(QString::fromLatin1(FileName::Collections),
                                                               QString::fromLatin1(FileName::Images))));
    return false;
}

void CollectionsController::SpeedButton5Click()
{
    const auto command = ctx_.command();
    const LanguageTexts &t = ctx_.texts;
    if (!tablesMayBeWritten())
        return;
    // The last collection cannot be deleted: with one row or none, Msg1 is shown and nothing
    // changes.
    if (ctx_.collections.rowCount() <= 1) {
        showMessage(window_, displayText(t[Text::OverigeSchermen_Msg1]));
        return;
    }
    const int row = currentCollectionRow();
    const std::string question =
        t[Text::OverigeSchermen_Msg2] + ctx_.collections.cell(row, CollectionColumn::Name) + t[Text::OverigeSchermen_Msg3];
    if (!confirm(window_, t, displayText(question)))
        return;
    try {
        deleteCollection(ctx_.folder, ctx_.collections, ctx_.images, ctx_.collections.cell(row, CollectionColumn::Number));
    } catch (const std::exception &error) {
        // A failed deletion shows the error and skips the refresh below.
        showMessage(window_, errorText(ctx_.texts, error));
        return;
    }
    // After the deletion the change is announced, the list follows the tables, and the click
    // handling runs for the collection that is now current.
    ctx_.changed(DataPart::Collections | DataPart::Images);
    loadTablesIntoLists();
    StringGrid1Click();
}

void CollectionsController::SpeedButton6Click()
{
    // Until the dialog is handed over, Form2 is null and the button does nothing.
    if (Form2)
        Form2->open(OwnCollectionMode::Nieuw);
}

void CollectionsController::SpeedButton11Click()
{
    if (Form2)
        Form2->open(OwnCollectionMode::NieuwMap);
}

void CollectionsController::SpeedButton9Click()
{
    const Table::Row &collection = ctx_.collections.row(currentCollectionRow());
    int number = 0;
    try {
        // An unreadable number shows its error message and stops the command.
        number = requireCollectionNumber(collection[CollectionColumn::Number]);
    } catch (const CollectionNumberError &error) {
        showMessage(window_, ctx_.texts.render(error.message()));
        return;
    }
    // The number picks the kind: 800 or less cannot be edited (Msg11), 950 opens Edit with the
    // name, and 850 opens EditMap with the name and folder.
    if (number <= 800)
        showMessage(window_, displayText(ctx_.texts[Text::OverigeSchermen_Msg11]));
    else if (number > 900 && Form2)
        Form2->open(OwnCollectionMode::Edit, collection[CollectionColumn::Name]);
    else if (number > 800 && number < 900 && Form2)
        Form2->open(OwnCollectionMode::EditMap, collection[CollectionColumn::Name], collection[CollectionColumn::Folder]);
}

} // namespace tolvan
