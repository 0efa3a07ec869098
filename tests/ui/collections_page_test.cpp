// The collection list of the "Collecties" page, driven through its real widgets.

#include "collections_fixture.h"

#include "ui/collections_controller.h"
#include "ui/info_page.h"
#include "ui/own_collection_dialog.h"
#include "ui/package_import_controller.h"
#include "ui/program_saver.h"
#include "unit/package_test_support.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tolvan;
using namespace collections_test;

namespace {

// Each line is one collection: active flag, number, name and an empty folder field.
const char *kTwoCollections = "1;001;Natuur;;\r\n1;002;Zee;;\r\n";
// Three pictures of collection 001 and one of 002; the second-to-last field is the state, and
// 2612160010002 starts switched off with "0".
const char *kTwoCollectionsImages = "2612160010001;001;Duinen;Tolvan;;1;\r\n"
                                    "2612160010002;001;Bos;Tolvan;;0;\r\n"
                                    "2612160010003;001;Weg;Tolvan;;1;\r\n"
                                    "2612160020001;002;Golf;Tolvan;;1;\r\n";

// Reads the active flag from the context's collections table, the data behind the list.
std::string flag(TForm1 &window, int row)
{
    return window.context().collections.cell(row, CollectionColumn::Active);
}

} // namespace

TEST(CollectionList, StartShowsTheFirstCollectionWithItsFirstPicturePreviewed)
{
    PageFolder setup(kTwoCollections, kTwoCollectionsImages);
    // The first picture is 300 x 150, so its preview is limited by width: 128 wide and 150 * 128 /
    // 300 = 64 high.
    setup.picture("images/2612160010001.bmp", 300, 150);
    setup.picture("images/2612160010002.bmp");
    setup.picture("images/2612160010003.bmp");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;

    // At start, row 0 and the name column are current, and the picture list holds the three
    // pictures of collection 001.
    EXPECT_EQ(page->StringGrid1->model()->rowCount(), 2);
    EXPECT_EQ(page->StringGrid1->col(), CollectionColumn::Name);
    EXPECT_EQ(page->StringGrid1->row(), 0);
    EXPECT_EQ(listedIds(page->StringGrid2),
              (std::vector<std::string>{"2612160010001", "2612160010002", "2612160010003"}));
    // The picture list opens on the title column; Label13 shows the previewed id and Label17 its
    // collection's name.
    EXPECT_EQ(page->StringGrid2->col(), ImageColumn::Title);
    EXPECT_EQ(page->previewThumbnail().size(), QSize(128, 64));
    EXPECT_EQ(page->Label13->text(), "2612160010001");
    EXPECT_EQ(page->Label17->text(), "Natuur");
    // The lists' designed columns.
    const int collectionWidths[] = {14, 14, 255, 0, 0};
    // Columns of width 0 hold data that the list does not show.
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(page->StringGrid1->columnWidth(column), collectionWidths[column]) << column;
    const int pictureWidths[] = {0, 14, 300, 0, 0, 0};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(page->StringGrid2->columnWidth(column), pictureWidths[column]) << column;
    // Rows are 15 pixels high; the right-click tests depend on this height.
    EXPECT_EQ(page->StringGrid1->rowHeight(1), 15);
}

TEST(CollectionList, FlagClickSwitchesTheCollectionAndItsPicturesAndBack)
{
    PageFolder setup(kTwoCollections, kTwoCollectionsImages);
    for (const char *id : {"2612160010001", "2612160010002", "2612160020001"})
        setup.picture(std::string("images/") + id + ".bmp");
    // 2612160010003 has no file: start-up marks it "5".
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;
    const Table &images = window->context().images;
    // The fixture writes no file for 2612160010003, so start-up marks it "5".
    ASSERT_EQ(states(images), (std::vector<std::string>{"1", "0", "5", "1"}));

    // Switching collection 001 off maps its pictures' state 1 to 3 and 0 to 2, leaves the missing
    // one at 5 and leaves collection 002 alone.
    clickCell(page->StringGrid1, 0, CollectionColumn::Active);
    EXPECT_EQ(flag(*window, 0), "0");
    EXPECT_EQ(states(images), (std::vector<std::string>{"3", "2", "5", "1"}));
    // The counters are counted again: only 2612160020001 still has state 1, so one of the four
    // images is active.
    EXPECT_EQ(page->Label2->text(), "Collecties actief 1 van de 2");
    EXPECT_EQ(page->Label11->text(), "Images actief 1 van de 4");
    // The picture list shows the new states.
    EXPECT_EQ(states(page->StringGrid2->pictures()), (std::vector<std::string>{"3", "2", "5"}));

    // A second click on the same (current) cell switches it back.
    clickCell(page->StringGrid1, 0, CollectionColumn::Active);
    // Switching the collection back on restores 3 to 1 and 2 to 0.
    EXPECT_EQ(flag(*window, 0), "1");
    EXPECT_EQ(states(images), (std::vector<std::string>{"1", "0", "5", "1"}));
    EXPECT_EQ(page->Label2->text(), "Collecties actief 2 van de 2");
    EXPECT_EQ(states(page->StringGrid2->pictures()), (std::vector<std::string>{"1", "0", "5"}));
}

TEST(CollectionList, LastCollectionWithASwitchedOnPictureStaysOn)
{
    // The third line has every field empty: a row without a name.
    PageFolder setup("1;001;Aan;;\r\n1;002;Uit;;\r\n;;;;\r\n",
                     "2612160010001;001;Een;Tolvan;;1;\r\n2612160020001;002;Twee;Tolvan;;0;\r\n");
    setup.picture("images/2612160010001.bmp");
    setup.picture("images/2612160020001.bmp");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;
    const Table &images = window->context().images;

    // Collection 001 holds the only switched-on picture, so switching it off is refused without
    // any message box.
    clickCell(page->StringGrid1, 0, CollectionColumn::Active);
    EXPECT_EQ(flag(*window, 0), "1") << "silently kept on";
    EXPECT_EQ(states(images), (std::vector<std::string>{"1", "0"}));

    // Collection 002 may go off because 001 still has an active picture; its picture's state 0
    // becomes 2.
    clickCell(page->StringGrid1, 1, CollectionColumn::Active);
    EXPECT_EQ(flag(*window, 1), "0");
    EXPECT_EQ(states(images), (std::vector<std::string>{"1", "2"}));

    // A row without a name changes nothing, but the counters are made again.
    page->Label2->setText("x");
    // The nameless row keeps its empty flag, yet Label2 is rewritten, counting all three rows.
    clickCell(page->StringGrid1, 2, CollectionColumn::Active);
    EXPECT_EQ(flag(*window, 2), "");
    EXPECT_EQ(states(images), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(page->Label2->text(), "Collecties actief 1 van de 3");
}

TEST(CollectionList, NameClickShowsThePicturesOfThatCollection)
{
    PageFolder setup("1;001;Natuur;;\r\n1;002;Zee;;\r\n1;003;Leeg;;\r\n", kTwoCollectionsImages);
    setup.picture("images/2612160010001.bmp");
    setup.picture("images/2612160020001.bmp", 100, 400);
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;

    // The picture list's current cell is already column 2, row 0: the refill does not
    // move it, so nothing new is previewed.
    clickCell(page->StringGrid1, 1, CollectionColumn::Name);
    // The list now holds collection 002's only picture, but Label13 still names the earlier
    // preview because the current cell did not move.
    EXPECT_EQ(listedIds(page->StringGrid2), (std::vector<std::string>{"2612160020001"}));
    EXPECT_EQ(page->Label13->text(), "2612160010001");

    // With another cell current, the refill moves it to column 2, row 0: the first
    // picture is previewed.
    clickCell(page->StringGrid1, 0, CollectionColumn::Name);
    // Moving the current cell away from the title column forces the next refill to move it back,
    // and that move previews the first picture.
    page->StringGrid2->setCell(ImageColumn::Source, 0);
    clickCell(page->StringGrid1, 1, CollectionColumn::Name);
    EXPECT_EQ(page->StringGrid2->col(), ImageColumn::Title);
    EXPECT_EQ(page->Label13->text(), "2612160020001");
    EXPECT_EQ(page->Label17->text(), "Zee");
    EXPECT_EQ(page->Label12->text(), "Golf");
    // The 100 x 400 picture is limited by height: 102 high and 100 * 102 / 400 = 25.5, kept as 25,
    // wide.
    EXPECT_EQ(page->previewThumbnail().size(), QSize(25, 102));

    clickCell(page->StringGrid1, 2, CollectionColumn::Name);
    // Collection 003 has no pictures; the list shows one empty row, and the preview stays on Zee.
    EXPECT_EQ(listedIds(page->StringGrid2), (std::vector<std::string>{""})) << "one empty row";
    EXPECT_EQ(page->Label17->text(), "Zee") << "nothing to preview";

    // The keyboard moves the current cell too.
    page->StringGrid1->setFocus();
    // From row 2 the Up key makes row 1 current, which refills the list as a click would.
    QTest::keyClick(page->StringGrid1, Qt::Key_Up);
    EXPECT_EQ(page->StringGrid1->row(), 1);
    EXPECT_EQ(listedIds(page->StringGrid2), (std::vector<std::string>{"2612160020001"}));
}

TEST(CollectionList, MovesExchangeRowsKeepTheSelectionAndStopAtTheEnds)
{
    PageFolder setup("1;001;A;;\r\n1;002;B;;\r\n1;003;C;;\r\n",
                     "2612160010001;001;Een;Tolvan;;1;\r\n2612160020001;002;Twee;Tolvan;;1;\r\n");
    setup.picture("images/2612160010001.bmp");
    setup.picture("images/2612160020001.bmp");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;
    const Table &collections = window->context().collections;
    // Joins the names in table order, e.g. "ABC", to show the order in one string.
    const auto names = [&] {
        std::string joined;
        for (const auto &row : collections.rows())
            joined += row[CollectionColumn::Name];
        return joined;
    };

    // SpeedButton3 and Collectieomhoog1 move the current collection up; SpeedButton4 and
    // Collectieomlaag1 move it down.
    page->SpeedButton3->click();
    EXPECT_EQ(names(), "ABC") << "the first row does not move up";

    page->SpeedButton4->click();
    EXPECT_EQ(names(), "BAC");
    // The current row follows the moved collection A, so the picture list still shows A's picture.
    EXPECT_EQ(page->StringGrid1->row(), 1) << "the moved collection stays current";
    EXPECT_EQ(listedIds(page->StringGrid2), (std::vector<std::string>{"2612160010001"}));
    page->Collectieomlaag1->trigger();
    EXPECT_EQ(names(), "BCA");
    page->SpeedButton4->click();
    EXPECT_EQ(names(), "BCA") << "the last row does not move down";
    page->Collectieomhoog1->trigger();
    EXPECT_EQ(names(), "BAC");

    // A later save writes the new order.
    ASSERT_TRUE(window->saver().UpdCollecties());
    // The saved file keeps each collection's own fields, only in the new order.
    EXPECT_EQ(setup.folder.read("collecties.ini"), "1;002;B;;\r\n1;001;A;;\r\n1;003;C;;\r\n");

    // With the flag column current, the row change of a move switches the moved collection.
    clickCell(page->StringGrid1, 1, CollectionColumn::Active); // A off
    // Clicking A's flag at row 1 switches it off and leaves the flag column current.
    ASSERT_EQ(collections.cell(1, CollectionColumn::Active), "0");
    // The move changes the current row while the flag column is current, and that row change
    // switches A on again.
    page->SpeedButton3->click(); // A to the top: switched on again
    EXPECT_EQ(names(), "ABC");
    EXPECT_EQ(collections.cell(0, CollectionColumn::Active), "1");
}

TEST(CollectionList, DeletionRemovesStoredFilesButNeverLinkedOnes)
{
    // The tables are written anew below, once the linked folder exists and its path can go into
    // the folder field.
    PageFolder setup({}, {});
    ::mkdir(setup.folder.file("linked").c_str(), 0700);
    // Collection 901 keeps its files under images; 801 names a linked folder, and its picture's
    // fifth field gives the file name inside that folder.
    setup.folder.write("collecties.ini", "1;001;Natuur;;\r\n1;901;Eigen;;\r\n1;801;Map;" +
                                             setup.folder.file("linked") + ";\r\n");
    setup.folder.write("images.ini", "2612160010001;001;Duinen;Tolvan;;1;\r\n"
                                     "2612169010001;901;Png;Ik;;1;\r\n"
                                     "2612169010002;901;Bmp;Ik;;0;\r\n"
                                     "2612168010001;801;Strand;Ik;Strand.jpg;1;\r\n");
    setup.picture("images/2612160010001.bmp");
    setup.picture("images/2612169010001.png");
    setup.picture("images/2612169010002.bmp");
    setup.picture("linked/Strand.jpg");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;

    // Makes the Eigen collection current before asking to delete it.
    clickCell(page->StringGrid1, 1, CollectionColumn::Name);
    {
        // Answering "Nee" leaves both the files and all three rows in place.
        MessageAnswers answers("Nee");
        page->SpeedButton5->click();
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "Weet u zeker dat u collectie Eigen wil verwijderen?");
    }
    EXPECT_TRUE(setup.folder.exists("images/2612169010001.png")) << "declined: nothing happens";
    EXPECT_EQ(window->context().collections.rowCount(), 3);

    {
        // With "Ja", both of Eigen's picture files go, whatever their extension, while 001's
        // picture stays and both lists are written out at once.
        MessageAnswers answers("Ja");
        page->SpeedButton5->click();
    }
    EXPECT_FALSE(setup.folder.exists("images/2612169010001.png"));
    EXPECT_FALSE(setup.folder.exists("images/2612169010002.bmp"));
    EXPECT_TRUE(setup.folder.exists("images/2612160010001.bmp"));
    EXPECT_EQ(setup.folder.read("collecties.ini"), "1;001;Natuur;;\r\n1;801;Map;" + setup.folder.file("linked") + ";\r\n");
    EXPECT_EQ(setup.folder.read("images.ini"),
              "2612160010001;001;Duinen;Tolvan;;1;\r\n2612168010001;801;Strand;Ik;Strand.jpg;1;\r\n");
    EXPECT_EQ(window->context().collections.rowCount(), 2);
    EXPECT_EQ(page->StringGrid1->model()->rowCount(), 2);
    // After a deletion the current cell is row 0 in the folder column.
    EXPECT_EQ(page->StringGrid1->row(), 0);
    EXPECT_EQ(page->StringGrid1->col(), CollectionColumn::Folder);

    // The linked collection, now row 1, is deleted through the menu action; its row leaves
    // images.ini but its file stays.
    clickCell(page->StringGrid1, 1, CollectionColumn::Name);
    {
        MessageAnswers answers("Ja");
        page->Collectieverwijderen1->trigger();
    }
    EXPECT_TRUE(setup.folder.exists("linked/Strand.jpg")) << "files in a linked folder are never touched";
    EXPECT_EQ(setup.folder.read("images.ini"), "2612160010001;001;Duinen;Tolvan;;1;\r\n");

    {
        // With one collection left, deletion is refused with a message and the row stays.
        MessageAnswers answers("Ja");
        page->SpeedButton5->click();
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "U mag niet alle collecties verwijderen, er moet minimaal 1 overblijven.");
    }
    EXPECT_EQ(window->context().collections.rowCount(), 1);
}

TEST(CollectionList, RightClickSelectsTheRowUnderThePointerAndOpensTheMenu)
{
    // Numbers 1 to 9 get an extra "0", so 7 becomes "007" and 12 becomes "012".
    std::string collections;
    for (int i = 1; i <= 40; ++i)
        collections += "1;0" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ";Naam " + std::to_string(i) + ";;\r\n";
    PageFolder setup(collections, {});
    const auto window = setup.start();
    CollectionList *list = window->TabSheet1->StringGrid1;
    QMenu *menu = window->TabSheet1->PopupMenu2;

    // The design's own cases: 40 pixels down is row 2, 8 pixels is row 0.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(60, 40));
    EXPECT_EQ(list->row(), 2);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(60, 8));
    EXPECT_EQ(list->row(), 0);
    menu->hide();

    // Further down, rows of 15 pixels: the row under the pointer, not y / 16.
    // (A notice above the page, e.g. the one of a session without a tray, may shorten the list.)
    list->scrollTo(list->model()->index(13, CollectionColumn::Name));
    const QRect row13 = list->visualRect(list->model()->index(13, CollectionColumn::Name));
    // The check that the row's centre lies inside the viewport makes sure the click below lands on
    // row 13.
    ASSERT_TRUE(list->viewport()->rect().contains(row13.center()));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(60, row13.top() + 2));
    EXPECT_EQ(list->row(), 13);
    menu->hide();

    // Scrolled: still the row under the pointer.
    list->verticalScrollBar()->setValue(20);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(60, 3));
    // The test expects a scroll bar value of 20 to put row 20 at the top, so a click at y = 3 hits
    // it.
    EXPECT_EQ(list->row(), 20);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST(CollectionList, RightClickBelowTheLastRowDoesNothing)
{
    PageFolder setup("1;001;A;;\r\n1;002;B;;\r\n1;003;C;;\r\n", {});
    const auto window = setup.start();
    CollectionList *list = window->TabSheet1->StringGrid1;
    // y = 3 * 15 + 20 = 65 is 20 pixels below the last of the three rows; no row becomes current
    // and no menu opens.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(60, 3 * 15 + 20));
    EXPECT_EQ(list->row(), 0);
    EXPECT_FALSE(window->TabSheet1->PopupMenu2->isVisible());
}

TEST(CollectionList, RightClickWithTheFlagColumnCurrentSwitchesThatCollection)
{
    PageFolder setup("1;001;A;;\r\n1;002;B;;\r\n",
                     "2612160010001;001;Een;Tolvan;;1;\r\n2612160020001;002;Twee;Tolvan;;1;\r\n");
    setup.picture("images/2612160010001.bmp");
    setup.picture("images/2612160020001.bmp");
    const auto window = setup.start();
    CollectionList *list = window->TabSheet1->StringGrid1;

    // Two clicks switch A off and on again, leaving A on and the flag column current.
    clickCell(list, 0, CollectionColumn::Active);
    clickCell(list, 0, CollectionColumn::Active);
    ASSERT_EQ(flag(*window, 0), "1");
    // The right click changes the row while the flag column is current, so B is switched off, its
    // picture goes from 1 to 3, and the menu still opens.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cellCentre(list, 1, CollectionColumn::Name));
    EXPECT_EQ(flag(*window, 1), "0");
    EXPECT_EQ(window->context().images.cell(1, ImageColumn::State), "3");
    EXPECT_TRUE(window->TabSheet1->PopupMenu2->isVisible());
    window->TabSheet1->PopupMenu2->hide();
}

TEST(CollectionList, OwnCollectionNamesAreBlueOthersBlack)
{
    // Number 012 is drawn black; 950 and the folder-linked 801 are drawn blue.
    PageFolder setup("1;012;Pakket;;\r\n1;950;Eigen;;\r\n1;801;Map;/tmp;\r\n", {});
    const auto window = setup.start();
    CollectionList *list = window->TabSheet1->StringGrid1;
    const auto colour = [&](int row) {
        return list->model()->index(row, CollectionColumn::Name).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(0), QColor(Qt::black));
    EXPECT_EQ(colour(1), QColor(Qt::blue));
    EXPECT_EQ(colour(2), QColor(Qt::blue));

    // And so they are drawn.
    const QImage shown = list->viewport()->grab().toImage();
    const auto bluePixels = [&](int row) {
        const QRect cell = list->visualRect(list->model()->index(row, CollectionColumn::Name));
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                count += pixel.blue() > 150 && pixel.red() < 100 && pixel.green() < 100;
            }
        return count;
    };
    // Black text gives no such pixels, while more than 5 show that blue text was really drawn.
    EXPECT_EQ(bluePixels(0), 0);
    EXPECT_GT(bluePixels(1), 5);
}

TEST(CollectionList, ChangingACollectionOpensTheDialogOnlyForOwnCollections)
{
    PageFolder setup("1;012;Pakket;;\r\n1;950;Eigen;;\r\n1;801;Map;/tmp/fotos;\r\n", {});
    const auto window = setup.start();
    // Hands the window this dialog, so the change commands open an instance the test can inspect.
    TForm2 dialog(window->collectionsPage(), window.get());
    window->useOwnCollectionDialog(&dialog);
    CollectionsPage *page = window->TabSheet1;

    {
        MessageAnswers answers;
        // Row 0 (012) is current at start, so the change is refused with a message and the dialog
        // stays hidden.
        page->SpeedButton9->click();
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "U kunt alleen uw eigen collecties wijzigen");
    }
    EXPECT_FALSE(dialog.isVisible());

    clickCell(page->StringGrid1, 1, CollectionColumn::Name);
    page->SpeedButton9->click();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.mode(), OwnCollectionMode::Edit);
    EXPECT_EQ(dialog.Edit1->text(), "Eigen");
    // Button2 leaves the dialog without saving, so it can be opened again for the next collection.
    dialog.Button2->click();

    clickCell(page->StringGrid1, 2, CollectionColumn::Name);
    page->WijzigCollectienaam1->trigger();
    ASSERT_TRUE(dialog.isVisible());
    // A folder-linked collection opens in EditMap mode with its folder in Edit3.
    EXPECT_EQ(dialog.mode(), OwnCollectionMode::EditMap);
    EXPECT_EQ(dialog.Edit3->text(), "/tmp/fotos");
    dialog.Button2->click();

    // A new drag-and-drop collection shows up in the list once the dialog is saved.
    page->SpeedButton6->click();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.mode(), OwnCollectionMode::Nieuw);
    dialog.Edit1->setText("Vakantie");
    // Button1 saves the new collection and closes the dialog, and the list gains a fourth row.
    dialog.Button1->click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(page->StringGrid1->model()->rowCount(), 4);
    EXPECT_EQ(page->StringGrid1->model()->index(3, CollectionColumn::Name).data().toString(), "Vakantie");
}

TEST(CollectionList, LanguageGivesHintsMenuCaptionsAndLegendTexts)
{
    // The language file gives only a few keys; every other text keeps its built-in Dutch default.
    PageFolder setup("1;001;A;;\r\n", {}, "\r\n[taal]\r\ntaal=English");
    setup.folder.write("English.lng", "[Tab1]\r\nHint2=Move collection up\r\nLabel2=Image number\r\n"
                                      "[Tab5]\r\nLabel12=Picture missing\r\nLabel5=Own Drag&Drop\r\n");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;

    EXPECT_EQ(page->SpeedButton3->toolTip(), "Move collection up");
    // Hint2 supplies both the tooltip of SpeedButton3 and the text of the matching menu action.
    EXPECT_EQ(page->Collectieomhoog1->text(), "Move collection up");
    EXPECT_EQ(page->Collectieomlaag1->text(), "Collectie omlaag verschuiven") << "the default hint";
    EXPECT_EQ(page->NieuweDragDropcollectie1->text(), "Maak collectie [sleur en pleur]");
    EXPECT_EQ(page->Label14->text(), "Image number");
    // The one Label12 key of [Tab5] supplies the text of both Label53 and Label54.
    EXPECT_EQ(window->TabSheet5->Label53->text(), "Picture missing");
    EXPECT_EQ(window->TabSheet5->Label54->text(), "Picture missing");
    // The ampersand of "Own Drag&Drop" does not appear in the text the label shows.
    EXPECT_EQ(window->TabSheet5->Label46->text(), "Own DragDrop");
    EXPECT_EQ(window->TabSheet5->Label49->text(), "Afbeelding en Collectie zijn Aktief");
    // The copies of the legend's first two icons are made at start.
    EXPECT_EQ(window->TabSheet5->Image16->pixmap().toImage(), window->TabSheet5->Image13->pixmap().toImage());
    EXPECT_EQ(window->TabSheet5->Image18->pixmap().toImage(), window->TabSheet5->Image12->pixmap().toImage());
    EXPECT_FALSE(window->TabSheet5->Image16->pixmap().isNull());
    // Menus hold their items in order, with pictures.
    const QList<QAction *> items = page->PopupMenu2->actions();
    // Eight entries in all, with separators at places 3 and 6 and the delete action last.
    ASSERT_EQ(items.size(), 8);
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_TRUE(items[6]->isSeparator());
    EXPECT_EQ(items[7], page->Collectieverwijderen1);
    EXPECT_FALSE(items[0]->icon().isNull());
    EXPECT_EQ(page->PopupMenu3->actions().size(), 5);
}

TEST(CollectionList, ListsAndRightHandButtonsFollowThePageSize)
{
    PageFolder setup("1;001;A;;\r\n", {});
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;
    // The page is made 100 pixels wider and 50 higher than its design size.
    const QSize larger(CollectionsPage::kDesignWidth + 100, CollectionsPage::kDesignHeight + 50);
    page->resize(larger);
    // The collection list grows in height only; the picture list grows both ways; the right-hand
    // buttons shift 100 to the right.
    EXPECT_EQ(page->StringGrid1->geometry(), QRect(8, 48, 305, 225 + 50));
    EXPECT_EQ(page->StringGrid2->geometry(), QRect(320, 48, 345 + 100, 313 + 50));
    EXPECT_EQ(page->SpeedButton2->geometry(), QRect(640 + 100, 24, 23, 22));
    EXPECT_EQ(page->SpeedButton10->pos(), QPoint(520 + 100, 24));
    EXPECT_EQ(page->SpeedButton5->pos(), QPoint(288, 24)) << "the collection commands stay";
    // The preview panel and Label12 move down by the 50 extra pixels, staying below the lists.
    EXPECT_EQ(page->Panel3->pos(), QPoint(8, 280 + 50)) << "the preview stays below the collection list";
    EXPECT_EQ(page->Label12->pos(), QPoint(160, 380 + 50));
}

TEST(CollectionList, ImportedCollectionShowsUpWithColumnOneCurrent)
{
    // download=0 is passed in the settings; the package is placed in the import folder before
    // start-up.
    PageFolder setup("1;001;Natuur;;\r\n", {}, "download=0");
    ::mkdir(setup.folder.file("import").c_str(), 0700);
    setup.folder.write("import/Zee.tvp", package_test::package("Zee", "Maker", "Water", "0912140050001", "not decoded"));
    const auto window = setup.start();
    // Button3Click imports the package; the new collection appears as row 1 named "Water", while
    // the current cell is the number column of row 0.
    window->packageImport().Button3Click();
    CollectionList *list = window->TabSheet1->StringGrid1;
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, CollectionColumn::Name).data().toString(), "Water");
    EXPECT_EQ(list->col(), CollectionColumn::Number);
    EXPECT_EQ(list->row(), 0);
}
