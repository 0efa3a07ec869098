// The handlers of the picture list and its commands on the "Collecties" page.

#include "ui/main_window.h"

#include "collections/collection_deletion.h"
#include "collections/collection_number.h"
#include "collections/collection_switching.h"
#include "collections/picture_list.h"
#include "collections/row_moves.h"
#include "core/text_codec.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/own_collection_dialog.h"
#include "ui/picture_list_view.h"

#include <QLabel>
#include <QMenu>

namespace tolvan {

void TForm1::Grid2refresh()
{
    refillPictureList();
    TabSheet1->StringGrid2->setCell(ImageColumn::Title, 0);
}

void TForm1::refillPictureList()
{
    TabSheet1->StringGrid2->refill(picturesOfCollection(ctx_.images, currentCollectionNumber()));
}

std::string TForm1::currentPictureId() const
{
    return TabSheet1->StringGrid2->currentCell(ImageColumn::Id);
}

void TForm1::setCurrentPictureTitle(const std::string &title)
{
    PictureListView *list = TabSheet1->StringGrid2;
    list->listModel()->setCell(list->row(), ImageColumn::Title, title);
}

void TForm1::StringGrid2Click()
{
    PictureListView *list = TabSheet1->StringGrid2;
    const std::string &state = list->currentCell(ImageColumn::State);
    if (state == "4" || state == "5")
        MarkMissingImages(); // may move the current cell: the rest works on the new one
    const std::string id = list->currentCell(ImageColumn::Id);
    if (!id.empty()) {
        if (list->col() == ImageColumn::Title) {
            if (!Thumb(id))
                return;
            Thumbinfo(id);
        } else if (list->col() == ImageColumn::Collection) {
            const std::string switched =
                clickedPictureState(list->currentCell(ImageColumn::State), countSwitchedOnPictures(ctx_.images));
            list->listModel()->setCell(list->row(), ImageColumn::State, switched);
            setPictureState(ctx_.images, id, switched);
            Telling();
        }
    }
    list->viewport()->update();
}

void TForm1::StringGrid2DblClick()
{
    PictureListView *list = TabSheet1->StringGrid2;
    const std::string id = list->currentCell(ImageColumn::Id);
    if (list->col() != ImageColumn::Title || id.empty() || list->currentCell(ImageColumn::State) == "4")
        return;
    ctx_.StringGrid3.Imagelist(ctx_.images);
    if (!WisselWall(id, {}))
        return;
    rememberShownPicture(id);
    setTrayHint(ctx_.currentTitle);
    RadioButton6Click();
}

void TForm1::rememberShownPicture(const std::string &imageId)
{
    for (int row = 0; row < ctx_.StringGrid3.pictureCount(); ++row) {
        if (ctx_.StringGrid3.id(row) == imageId) {
            ctx_.settings.Edit1 = std::to_string(row);
            break;
        }
    }
    ctx_.settings.Edit5 = imageId;
    emit wallpaperChanged();
}

void TForm1::StringGrid2MouseDown(Qt::MouseButton button, const QPoint &position)
{
    if (button != Qt::RightButton)
        return;
    PictureListView *list = TabSheet1->StringGrid2;
    // The row under the pointer, wherever the list is scrolled.
    const int row = list->rowAt(position.y());
    if (row < 0)
        return;
    list->setRow(row);
    TabSheet1->PopupMenu3->popup(list->viewport()->mapToGlobal(position));
}

void TForm1::movePicture(int offset)
{
    PictureListView *list = TabSheet1->StringGrid2;
    const int row = list->row();
    const int other = row + offset;
    if (other < 0 || other >= list->pictures().rowCount())
        return;
    const std::string moved = list->pictures().cell(row, ImageColumn::Id);
    const std::string neighbour = list->pictures().cell(other, ImageColumn::Id);
    list->listModel()->exchange(row, other);
    list->setRow(other);
    exchangePictureRows(ctx_.images, moved, neighbour);
}

void TForm1::SpeedButton7Click()
{
    movePicture(-1);
}

void TForm1::SpeedButton8Click()
{
    movePicture(+1);
}

void TForm1::SpeedButton10Click()
{
    int number = 0;
    try {
        number = requireCollectionNumber(currentCollectionNumber());
    } catch (const CollectionNumberError &error) {
        showMessage(this, displayText(error.what()));
        return;
    }
    PictureListView *list = TabSheet1->StringGrid2;
    if (number <= 800)
        showMessage(this, displayText(ctx_.texts[Text::OverigeSchermen_Msg11]));
    else if (number > 900 && number <= 999 && Form2)
        Form2->open(OwnCollectionMode::ImageEdit, list->currentCell(ImageColumn::Title),
                    list->currentCell(ImageColumn::Source));
    else if (number > 800 && number < 900 && Form2)
        Form2->open(OwnCollectionMode::ImageEditMap, list->currentCell(ImageColumn::Title));
}

void TForm1::SpeedButton2Click()
{
    PictureListView *list = TabSheet1->StringGrid2;
    const std::string id = list->currentCell(ImageColumn::Id);
    if (id.empty())
        return; // the collection has no pictures
    const LanguageTexts &t = ctx_.texts;
    const std::string question = t[Text::OverigeSchermen_Msg5] + "\r\n\"" + list->currentCell(ImageColumn::Title) +
                                 "\"" + t[Text::OverigeSchermen_Msg6];
    if (!confirm(this, t, displayText(question)))
        return;
    deleteStoredPictureFiles(ctx_.folder, id);
    removeFirstPictureRow(ctx_.images, id);
    Telling();
    TabSheet1->clearPreview();
    StringGrid1Click();
    for (QLabel *label : {TabSheet1->Label13, TabSheet1->Label17, TabSheet1->Label16, TabSheet1->Label12})
        label->clear();
    ctx_.currentTitle.clear();
}

} // namespace tolvan
