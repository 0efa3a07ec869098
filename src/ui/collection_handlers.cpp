// The handlers of the collection list and its commands on the "Collecties" page.

#include "ui/main_window.h"

#include "collections/collection_deletion.h"
#include "collections/collection_number.h"
#include "collections/collection_switching.h"
#include "collections/row_moves.h"
#include "core/text_codec.h"
#include "ui/calendar_page.h"
#include "ui/collection_list.h"
#include "ui/collections_page.h"
#include "ui/confirm_dialog.h"
#include "ui/own_collection_dialog.h"
#include "ui/picture_list_view.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace tolvan {

namespace {

// Runs `react` whenever the watched window is hidden.
class HideWatcher : public QObject {
public:
    HideWatcher(QObject *parent, std::function<void()> react) : QObject(parent), react_(std::move(react)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            react_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> react_;
};

} // namespace

void TForm1::connectCollectionsPage()
{
    CollectionsPage *page = TabSheet1;
    page->StringGrid1->showTable(ctx_.collections);
    connect(page->StringGrid1, &GridView::cellClick, this, &TForm1::StringGrid1Click);
    connect(page->StringGrid1, &GridView::rightButtonPressed, this,
            [this](const QPoint &position) { StringGrid1MouseDown(Qt::RightButton, position); });
    connect(page->StringGrid2, &GridView::cellClick, this, &TForm1::StringGrid2Click);
    connect(page->StringGrid2, &GridView::doubleClick, this, &TForm1::StringGrid2DblClick);
    connect(page->StringGrid2, &GridView::rightButtonPressed, this,
            [this](const QPoint &position) { StringGrid2MouseDown(Qt::RightButton, position); });

    const std::pair<QToolButton *, QAction *> collectionCommands[] = {
        {page->SpeedButton3, page->Collectieomhoog1},         {page->SpeedButton4, page->Collectieomlaag1},
        {page->SpeedButton5, page->Collectieverwijderen1},    {page->SpeedButton6, page->NieuweDragDropcollectie1},
        {page->SpeedButton11, page->NieuweGelinktecollectie1}, {page->SpeedButton9, page->WijzigCollectienaam1},
        {page->SpeedButton7, page->Imageomhoog1},             {page->SpeedButton8, page->Imageomlaag1},
        {page->SpeedButton10, page->Wijzignaamimage1},        {page->SpeedButton2, page->Imageverwijderen1}};
    void (TForm1::*handlers[])() = {&TForm1::SpeedButton3Click, &TForm1::SpeedButton4Click,
                                    &TForm1::SpeedButton5Click, &TForm1::SpeedButton6Click,
                                    &TForm1::SpeedButton11Click, &TForm1::SpeedButton9Click,
                                    &TForm1::SpeedButton7Click, &TForm1::SpeedButton8Click,
                                    &TForm1::SpeedButton10Click, &TForm1::SpeedButton2Click};
    for (std::size_t i = 0; i < std::size(handlers); ++i) {
        const auto handler = handlers[i];
        connect(collectionCommands[i].first, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        connect(collectionCommands[i].second, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == TabSheet1)
            TabSheet1Show();
    });
}

void TForm1::useOwnCollectionDialog(TForm2 *dialog)
{
    Form2 = dialog;
    if (dialog)
        dialog->installEventFilter(new HideWatcher(dialog, [this] { TabSheet1->StringGrid1->tableChanged(); }));
}

void TForm1::TabSheet1Show()
{
    TabSheet3->clearPreview();
}

int TForm1::currentCollectionRow() const
{
    return std::min(TabSheet1->StringGrid1->row(), ctx_.collections.rowCount() - 1);
}

void TForm1::setCurrentCollectionRow(int row)
{
    TabSheet1->StringGrid1->tableChanged();
    TabSheet1->StringGrid1->setRow(row);
}

std::string TForm1::currentCollectionNumber() const
{
    return ctx_.collections.cell(currentCollectionRow(), CollectionColumn::Number);
}

void TForm1::loadTablesIntoLists()
{
    // The load leaves column 3 of row 0 current (that column runs nothing).
    TabSheet1->StringGrid1->tableChanged();
    TabSheet1->StringGrid1->setCell(CollectionColumn::Folder, 0);
}

void TForm1::StringGrid1Click()
{
    CollectionList *list = TabSheet1->StringGrid1;
    list->tableChanged();
    const int row = currentCollectionRow();
    switch (list->col()) {
    case CollectionColumn::Active: {
        const FlagClick result = clickCollectionFlag(ctx_.collections, row, ctx_.images);
        if (result == FlagClick::SwitchedOn || result == FlagClick::SwitchedOff)
            Grid2refresh();
        Telling();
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

void TForm1::StringGrid1MouseDown(Qt::MouseButton button, const QPoint &position)
{
    if (button != Qt::RightButton)
        return;
    CollectionList *list = TabSheet1->StringGrid1;
    // The row under the pointer, wherever the list is scrolled.
    const int row = list->rowAt(position.y());
    if (row < 0)
        return;
    list->setRow(row);
    TabSheet1->PopupMenu2->popup(list->viewport()->mapToGlobal(position));
}

void TForm1::moveCollection(int offset)
{
    CollectionList *list = TabSheet1->StringGrid1;
    const int row = currentCollectionRow();
    const int other = row + offset;
    if (other < 0 || other >= ctx_.collections.rowCount())
        return;
    exchangeRows(ctx_.collections, row, other);
    list->tableChanged();
    list->setRow(other);
    ctx_.StringGrid3.Imagelist(ctx_.images);
}

void TForm1::SpeedButton3Click()
{
    moveCollection(-1);
}

void TForm1::SpeedButton4Click()
{
    moveCollection(+1);
}

void TForm1::SpeedButton5Click()
{
    const LanguageTexts &t = ctx_.texts;
    if (ctx_.collections.rowCount() <= 1) {
        showMessage(this, displayText(t[Text::OverigeSchermen_Msg1]));
        return;
    }
    const int row = currentCollectionRow();
    const std::string question =
        t[Text::OverigeSchermen_Msg2] + ctx_.collections.cell(row, CollectionColumn::Name) + t[Text::OverigeSchermen_Msg3];
    if (!confirm(this, t, displayText(question)))
        return;
    try {
        deleteCollection(ctx_.folder, ctx_.collections, ctx_.images, ctx_.collections.cell(row, CollectionColumn::Number));
    } catch (const std::exception &error) {
        showMessage(this, displayText(error.what()));
        return;
    }
    loadTablesIntoLists();
    StringGrid1Click();
    Telling();
}

void TForm1::SpeedButton6Click()
{
    if (Form2)
        Form2->open(OwnCollectionMode::Nieuw);
}

void TForm1::SpeedButton11Click()
{
    if (Form2)
        Form2->open(OwnCollectionMode::NieuwMap);
}

void TForm1::SpeedButton9Click()
{
    const Table::Row &collection = ctx_.collections.row(currentCollectionRow());
    int number = 0;
    try {
        number = requireCollectionNumber(collection[CollectionColumn::Number]);
    } catch (const CollectionNumberError &error) {
        showMessage(this, displayText(error.what()));
        return;
    }
    if (number <= 800)
        showMessage(this, displayText(ctx_.texts[Text::OverigeSchermen_Msg11]));
    else if (number > 900 && Form2)
        Form2->open(OwnCollectionMode::Edit, collection[CollectionColumn::Name]);
    else if (number > 800 && number < 900 && Form2)
        Form2->open(OwnCollectionMode::EditMap, collection[CollectionColumn::Name], collection[CollectionColumn::Folder]);
}

} // namespace tolvan
