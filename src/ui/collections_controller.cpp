// The "Collecties" page's wiring, its texts, its counters and the current collection.

#include "ui/collections_controller.h"

#include "texts/text_codec.h"
#include "ui/app_context.h"
#include "ui/collection_list.h"
#include "ui/collections_page.h"
#include "ui/picture_list_view.h"
#include "ui/plain_text.h"
#include "ui/speed_glyphs.h"
#include "wallpaper/telling.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace tolvan {

CollectionsController::CollectionsController(AppContext &context, CollectionsPage *page, WallpaperChange &change,
                                             QWidget *window)
    : QObject(page), ctx_(context), page_(page), change_(change), window_(window)
{
    connectPage();
    watchFileDrops();
    connect(&ctx_, &AppContext::dataChanged, this, [this](DataParts parts) {
        // Any announced change to the collections or the images makes the list follow and counts
        // again.
        if (parts & (DataParts(DataPart::Collections) | DataPart::Images)) {
            followTables();
            Telling();
        }
    });
}

void CollectionsController::connectPage()
{
    CollectionsPage *page = page_;
    // The list shows ctx_.collections itself, not a copy.
    page->StringGrid1->showTable(ctx_.collections);
    // The current collection follows the list's current cell before the click is handled.
    connect(page->StringGrid1, &GridView::cellClick, this, &CollectionsController::followCollectionRow);
    connect(page->StringGrid1, &GridView::cellClick, this, &CollectionsController::StringGrid1Click);
    connect(page->StringGrid1, &GridView::rightButtonPressed, this,
            [this](const QPoint &position) { StringGrid1MouseDown(Qt::RightButton, position); });
    // Slots on one signal run in the order they were connected, so the picture row is stored
    // before StringGrid2Click reads it, as with the collection list above.
    connect(page->StringGrid2, &GridView::cellClick, this, &CollectionsController::followPictureRow);
    connect(page->StringGrid2, &GridView::cellClick, this, &CollectionsController::StringGrid2Click);
    connect(page->StringGrid2, &GridView::doubleClick, this, &CollectionsController::StringGrid2DblClick);
    connect(page->StringGrid2, &GridView::rightButtonPressed, this,
            [this](const QPoint &position) { StringGrid2MouseDown(Qt::RightButton, position); });

    using Handler = void (CollectionsController::*)();
    // Each command is reached both by its speed button and by its menu item: SpeedButton3 and
    // Collectieomhoog1 both run SpeedButton3Click.
    const std::tuple<QToolButton *, QAction *, Handler> commands[] = {
        {page->SpeedButton3, page->Collectieomhoog1, &CollectionsController::SpeedButton3Click},
        {page->SpeedButton4, page->Collectieomlaag1, &CollectionsController::SpeedButton4Click},
        {page->SpeedButton5, page->Collectieverwijderen1, &CollectionsController::SpeedButton5Click},
        {page->SpeedButton6, page->NieuweDragDropcollectie1, &CollectionsController::SpeedButton6Click},
        {page->SpeedButton11, page->NieuweGelinktecollectie1, &CollectionsController::SpeedButton11Click},
        {page->SpeedButton9, page->WijzigCollectienaam1, &CollectionsController::SpeedButton9Click},
        {page->SpeedButton7, page->Imageomhoog1, &CollectionsController::SpeedButton7Click},
        {page->SpeedButton8, page->Imageomlaag1, &CollectionsController::SpeedButton8Click},
        {page->SpeedButton10, page->Wijzignaamimage1, &CollectionsController::SpeedButton10Click},
        {page->SpeedButton2, page->Imageverwijderen1, &CollectionsController::SpeedButton2Click}};
    for (const auto &[button, item, handler] : commands) {
        // handler = handler copies the member pointer into the lambda, because a structured
        // binding cannot be captured directly before C++20.
        connect(button, &QToolButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    }
}

void CollectionsController::prepareLists()
{
    page_->StringGrid1->setColumnWidths({14, 14, 255, 0, 0});
    page_->StringGrid2->setColumnWidths({0, 14, 300, 0, 0, 0});
    // Collection and picture commands of the same kind share a glyph: up is 1, down is 0 and
    // delete is 5.
    const std::pair<QToolButton *, int> glyphs[] = {
        {page_->SpeedButton9, 2}, {page_->SpeedButton3, 1},  {page_->SpeedButton4, 0}, {page_->SpeedButton5, 5},
        {page_->SpeedButton10, 6}, {page_->SpeedButton7, 1}, {page_->SpeedButton8, 0}, {page_->SpeedButton2, 5}};
    for (const auto &[button, picture] : glyphs)
        button->setIcon(imageList2(picture));
}

void CollectionsController::useOwnCollectionDialog(TForm2 *dialog)
{
    // The dialog's saves announce what they change: the lists and counters follow them.
    Form2 = dialog;
}

void CollectionsController::TabSheet1Show()
{
    emit shown();
}

int CollectionsController::currentCollectionRow() const
{
    // Clamped to the last row: collectionRow_ 4 with 3 rows gives 2. An empty table gives -1.
    return std::min(collectionRow_, ctx_.collections.rowCount() - 1);
}

void CollectionsController::setCurrentCollectionRow(int row)
{
    // The list follows the tables first, so the row exists in the list before it becomes current.
    followTables();
    page_->StringGrid1->setRow(row);
}

void CollectionsController::followCollectionRow()
{
    collectionRow_ = page_->StringGrid1->row();
}

void CollectionsController::followPictureRow()
{
    pictureRow_ = page_->StringGrid2->row();
}

void CollectionsController::followTables()
{
    page_->StringGrid1->tableChanged();
    // Kept within 0 to rowCount - 1: 5 with 3 rows gives 2. With no rows the max gives 0.
    collectionRow_ = std::max(0, std::min(collectionRow_, ctx_.collections.rowCount() - 1));
}

std::string CollectionsController::currentCollectionNumber() const
{
    return ctx_.collections.cell(currentCollectionRow(), CollectionColumn::Number);
}

void CollectionsController::loadTablesIntoLists()
{
    followTables();
    // The current cell goes to the folder column of row 0, whose click runs nothing.
    page_->StringGrid1->setCell(CollectionColumn::Folder, 0);
}

void CollectionsController::showNewCollections()
{
    followTables();
    // On the number column, StringGrid1Click neither toggles a flag nor refills the pictures; it
    // only repaints.
    page_->StringGrid1->setCol(CollectionColumn::Number);
    StringGrid1Click();
}

void CollectionsController::repaintPictureList()
{
    page_->StringGrid2->viewport()->update();
}

void CollectionsController::showFirstCollection()
{
    // The name column is chosen so that StringGrid1Click refills the picture list for row 0.
    page_->StringGrid1->setCell(CollectionColumn::Name, 0);
    StringGrid1Click();
}

void CollectionsController::Telling()
{
    const LanguageTexts &t = ctx_.texts;
    const TellingCaptions captions =
        tolvan::Telling(ctx_.collections, ctx_.images,
                        TellingTexts{t[Text::Tab1_Label6], t[Text::Tab1_Label7], t[Text::Tab1_Label8]});
    page_->Label2->setText(displayText(captions.collections));
    page_->Label11->setText(displayText(captions.images));
}

void CollectionsController::applyTexts(const LanguageTexts &t)
{
    CollectionsPage *page = page_;
    const std::pair<QLabel *, Text> labels[] = {{page->Label1, Text::Tab1_Label1},
                                                {page->Label14, Text::Tab1_Label2},
                                                {page->Label18, Text::Tab1_Label3},
                                                {page->Label15, Text::Tab1_Label4},
                                                {page->Label19, Text::Tab1_Label5}};
    for (const auto &[label, key] : labels)
        label->setText(labelText(t[key]));
    // Resized after the new text so that the label fits it.
    page->Label1->adjustSize();
    // Each hint is also the caption of the menu item that runs the same command.
    const std::tuple<QToolButton *, QAction *, Text> hints[] = {
        {page->SpeedButton11, page->NieuweGelinktecollectie1, Text::Tab1_Hint1},
        {page->SpeedButton3, page->Collectieomhoog1, Text::Tab1_Hint2},
        {page->SpeedButton4, page->Collectieomlaag1, Text::Tab1_Hint3},
        {page->SpeedButton6, page->NieuweDragDropcollectie1, Text::Tab1_Hint4},
        {page->SpeedButton5, page->Collectieverwijderen1, Text::Tab1_Hint5},
        {page->SpeedButton7, page->Imageomhoog1, Text::Tab1_Hint6},
        {page->SpeedButton8, page->Imageomlaag1, Text::Tab1_Hint7},
        {page->SpeedButton2, page->Imageverwijderen1, Text::Tab1_Hint8},
        {page->SpeedButton9, page->WijzigCollectienaam1, Text::Tab1_Hint9},
        {page->SpeedButton10, page->Wijzignaamimage1, Text::Tab1_Hint10}};
    for (const auto &[button, item, key] : hints) {
        // The same text serves as the button's plain tooltip and as the menu item's caption.
        button->setToolTip(plainToolTip(displayText(t[key])));
        item->setText(displayText(t[key]));
    }
    // The counters' captions are texts of the language too.
    Telling();
}

} // namespace tolvan
