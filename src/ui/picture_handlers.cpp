// The handlers of the picture list and its commands on the "Collecties" page.

#include "ui/collections_controller.h"

#include "change/wallpaper_change.h"
#include "collections/collection_deletion.h"
#include "collections/collection_number.h"
#include "collections/collection_switching.h"
#include "collections/picture_list.h"
#include "collections/row_moves.h"
#include "texts/text_codec.h"
#include "ui/app_context.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/own_collection_dialog.h"
#include "ui/picture_list_view.h"

#include <QMenu>

#include <algorithm>

namespace tolvan {

// Refills the list, then sets the list's current cell to the title column, so a following click
// shows a preview rather than switching a state.
void CollectionsController::Grid2refresh()
{
    refillPictureList();
    page_->StringGrid2->setCell(ImageColumn::Title, 0);
}

// Keeps pictureRow_ inside the new rows. Example: row 5 with 3 rows left gives min(5, 2) = 2; with
// no rows min(5, -1) = -1 and max gives 0.
void CollectionsController::refillPictureList()
{
    PictureListView *list = page_->StringGrid2;
    list->refill(picturesOfCollection(ctx_.images, currentCollectionNumber()));
    // The current picture stays, on the last row when there are fewer rows now (as the list's).
    pictureRow_ = std::max(0, std::min(pictureRow_, list->pictures().rowCount() - 1));
}

// The row is capped to the last one, so a row kept from a longer list still reads a row. With no
// rows it asks for row -1, and the callers treat the empty id they then get as an empty list.
const std::string &CollectionsController::currentPictureCell(int column) const
{
    const Table &pictures = page_->StringGrid2->pictures();
    return pictures.cell(std::min(pictureRow_, pictures.rowCount() - 1), column);
}

std::string CollectionsController::currentPictureId() const
{
    return currentPictureCell(ImageColumn::Id);
}

void CollectionsController::setCurrentPictureTitle(const std::string &title)
{
    // Changes only the list's copy; savePicture writes the images table itself. The model ignores
    // a row outside the list.
    page_->StringGrid2->listModel()->setCell(pictureRow_, ImageColumn::Title, title);
}

void CollectionsController::StringGrid2Click()
{
    const auto command = ctx_.command();
    PictureListView *list = page_->StringGrid2;
    const std::string &state = currentPictureCell(ImageColumn::State);
    // States "4" and "5" are the missing pictures, per the list's icons.
    if (state == "4" || state == "5")
        MarkMissingImages(); // may move the current cell: the rest works on the new one
    // The id is read again because the refill may have changed the current row.
    const std::string id = currentPictureCell(ImageColumn::Id);
    if (!id.empty()) {
        if (list->col() == ImageColumn::Title) {
            // A false result means the file is gone and the list has been marked again, so the
            // info labels and the repaint are skipped.
            if (!Thumb(id))
                return;
            Thumbinfo(id);
        } else if (list->col() == ImageColumn::Collection) {
            // The new state goes to both the list's copy and the images table so the two agree.
            const std::string switched =
                clickedPictureState(currentPictureCell(ImageColumn::State), countSwitchedOnPictures(ctx_.images));
            list->listModel()->setCell(pictureRow_, ImageColumn::State, switched);
            setPictureState(ctx_.images, id, switched);
            ctx_.changed(DataPart::Images);
        }
    }
    list->viewport()->update();
}

void CollectionsController::StringGrid2DblClick()
{
    const auto command = ctx_.command();
    PictureListView *list = page_->StringGrid2;
    const std::string id = currentPictureCell(ImageColumn::Id);
    // Only a title-cell double click on a picture that is not in state "4" changes the wallpaper.
    if (list->col() != ImageColumn::Title || id.empty() || currentPictureCell(ImageColumn::State) == "4")
        return;
    ctx_.StringGrid3.Imagelist(ctx_.images);
    // The picture is remembered and announced only when the change went through.
    if (!change_.WisselWall(id, {}))
        return;
    ctx_.rememberShownPicture(id);
    emit pictureChosen();
}

void CollectionsController::StringGrid2MouseDown(Qt::MouseButton button, const QPoint &position)
{
    if (button != Qt::RightButton)
        return;
    PictureListView *list = page_->StringGrid2;
    // The row under the pointer, wherever the list is scrolled.
    const int row = list->rowAt(position.y());
    // rowAt gives -1 below the last row, and no menu opens there.
    if (row < 0)
        return;
    list->setRow(row);
    page_->PopupMenu3->popup(list->viewport()->mapToGlobal(position));
}

void CollectionsController::movePicture(int offset)
{
    const auto command = ctx_.command();
    PictureListView *list = page_->StringGrid2;
    const int row = pictureRow_;
    const int other = row + offset;
    // Moving past either end does nothing. Example: row 0 with offset -1 gives -1.
    if (other < 0 || other >= list->pictures().rowCount())
        return;
    // Both ids are read before the exchange, which would swap them.
    const std::string moved = list->pictures().cell(row, ImageColumn::Id);
    const std::string neighbour = list->pictures().cell(other, ImageColumn::Id);
    list->listModel()->exchange(row, other);
    // The moved picture stays the current one.
    list->setRow(other);
    exchangePictureRows(ctx_.images, moved, neighbour);
    ctx_.changed(DataPart::Images);
}

void CollectionsController::SpeedButton7Click()
{
    movePicture(-1);
}

void CollectionsController::SpeedButton8Click()
{
    movePicture(+1);
}

void CollectionsController::SpeedButton10Click()
{
    int number = 0;
    try {
        number = requireCollectionNumber(currentCollectionNumber());
    } catch (const CollectionNumberError &error) {
        showMessage(window_, ctx_.texts.render(error.message()));
        return;
    }
    // Chooses by number range. At 800 or below only a message is shown. From 901 to 999 the
    // picture's title and source are edited. From 801 to 899 only the title is edited. Example:
    // 850 opens ImageEditMap. The numbers 900 and above 999, and a missing Form2, do nothing.
    if (number <= 800)
        showMessage(window_, displayText(ctx_.texts[Text::OverigeSchermen_Msg11]));
    else if (number > 900 && number <= 999 && Form2)
        Form2->open(OwnCollectionMode::ImageEdit, currentPictureCell(ImageColumn::Title),
                    currentPictureCell(ImageColumn::Source));
    else if (number > 800 && number < 900 && Form2)
        Form2->open(OwnCollectionMode::ImageEditMap, currentPictureCell(ImageColumn::Title));
}

void CollectionsController::SpeedButton2Click()
{
    const auto command = ctx_.command();
    const std::string id = currentPictureCell(ImageColumn::Id);
    if (id.empty())
        return; // the collection has no pictures
    if (!tablesMayBeWritten())
        return;
    const LanguageTexts &t = ctx_.texts;
    // The question is built from the stored texts and converted to display text once.
    const std::string question = t[Text::OverigeSchermen_Msg5] + "\r\n\"" + currentPictureCell(ImageColumn::Title) +
                                 "\"" + t[Text::OverigeSchermen_Msg6];
    if (!confirm(window_, t, displayText(question)))
        return;
    // The files go first, then the table row; then the list and the info labels are reset.
    deleteStoredPictureFiles(ctx_.folder, id);
    removeFirstPictureRow(ctx_.images, id);
    ctx_.changed(DataPart::Images);
    page_->clearPreview();
    StringGrid1Click();
    clearPictureInfo();
}

} // namespace tolvan
