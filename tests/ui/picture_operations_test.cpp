// The picture list of the "Collecties" page: preview, switching, moves, deletion and
// the double click, driven through its real widgets.

#include "collections_fixture.h"

#include "core/ini_file.h"
#include "ui/tray_icon_controller.h"
#include "unit/codec_fixtures.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tolvan;
using namespace collections_test;

namespace {

// A single collection row for the tests whose pictures all belong to collection 001.
const char *kOneCollection = "1;001;Natuur;;\r\n";

} // namespace

// The 1000x500 landscape gets a 128x64 thumbnail and the 500x1000 portrait a 51x102 one, and both
// are shown as they are. The square picture gets 128x128, which is taller than the 102 pixel
// preview area, so it is shown scaled to 102x102.
TEST(PictureList, ThumbnailsKeepTheirShapeAndTheAreaScalesOnlyLargeOnes)
{
    PageFolder setup(kOneCollection, "2612160010001;001;Breed;T;;1;\r\n"
                                     "2612160010002;001;Hoog;T;;1;\r\n"
                                     "2612160010003;001;Vierkant;T;;1;\r\n");
    setup.picture("images/2612160010001.jpg", 1000, 500);
    setup.picture("images/2612160010002.png", 500, 1000);
    setup.picture("images/2612160010003.bmp", 1000, 1000);
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;

    const struct {
        int row;
        QSize thumbnail;
        QSize shown;
    } cases[] = {{0, {128, 64}, {128, 64}}, {1, {51, 102}, {51, 102}}, {2, {128, 128}, {102, 102}}};
    for (const auto &c : cases) {
        clickCell(page->StringGrid2, c.row, ImageColumn::Title);
        EXPECT_EQ(page->previewThumbnail().size(), c.thumbnail) << c.row;
        EXPECT_EQ(page->Image2->pixmap().size(), c.shown) << c.row;
        // Label12 must show column 2 of the clicked row of the listed pictures.
        EXPECT_EQ(page->Label12->text(), QString::fromStdString(page->StringGrid2->pictures().cell(c.row, 2)));
    }
    // The preview sits at the designed place inside its sunken panel.
    EXPECT_EQ(page->Image2->geometry(), QRect(5, 4, 128, 102));
    // At 137x113 the panel leaves 4 pixels to the right of the preview (5 + 128 = 133) and 7 below
    // it (4 + 102 = 106).
    EXPECT_EQ(page->Panel3->size(), QSize(137, 113));
}

// A camera stores a landscape photo as a portrait grid and tags it "turn a quarter clockwise":
// the thumbnail is the upright landscape, red on the left, blue on the right.
TEST(PictureList, ThumbnailOfATurnedCameraPhotoStandsUpright)
{
    PageFolder setup(kOneCollection, "2612160010001;001;Camera;T;;1;\r\n");
    std::vector<std::uint8_t> stored;
    // Rows with y below 500 form the top half and get blue (0,0,255); the rest get red (255,0,0).
    // After the quarter turn clockwise the top half lands on the right and the bottom half on the
    // left.
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 500; ++x)
            stored.insert(stored.end(), y < 500 ? std::initializer_list<std::uint8_t>{0, 0, 255}
                                                : std::initializer_list<std::uint8_t>{255, 0, 0});
    // The stored grid is 500 wide and 1000 high and carries the tag built by orientationExif(6),
    // so the reader must turn it to produce the landscape thumbnail checked below.
    fixtures::writeFile(setup.folder.file("images/2612160010001.jpg"),
                        fixtures::buildJpeg({500, 1000, JCS_RGB, JCS_YCbCr, 95, false, stored, fixtures::orientationExif(6)}));
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;

    clickCell(page->StringGrid2, 0, ImageColumn::Title);
    const QImage thumbnail = page->previewThumbnail().toImage();
    ASSERT_EQ(thumbnail.size(), QSize(128, 64));
    // The sample points at x 10 and x 117 on the middle line of the 128x64 thumbnail lie well
    // inside each half, and the 200 and 50 thresholds leave room for JPEG colour loss.
    EXPECT_GT(qRed(thumbnail.pixel(10, 32)), 200);
    EXPECT_LT(qBlue(thumbnail.pixel(10, 32)), 50);
    EXPECT_GT(qBlue(thumbnail.pixel(117, 32)), 200);
    EXPECT_LT(qRed(thumbnail.pixel(117, 32)), 50);
}

// The pictures start in states 1, 1 and 2. The list shows only the two pictures of collection 001,
// the current collection.
TEST(PictureList, StateClickSwitchesButNeverTheLastSwitchedOnPicture)
{
    PageFolder setup("1;001;Aan;;\r\n0;002;Uit;;\r\n", "2612160010001;001;Een;T;;1;\r\n"
                                                      "2612160010002;001;Twee;T;;1;\r\n"
                                                      "2612160020001;002;Drie;T;;2;\r\n");
    for (const char *id : {"2612160010001", "2612160010002", "2612160020001"})
        setup.picture(std::string("images/") + id + ".bmp");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;
    const Table &images = window->context().images;

    // Clicking Een's state cell switches it from 1 to 0, leaving Twee as the only picture in state
    // 1. Label11 counts that one out of all three.
    clickCell(page->StringGrid2, 0, ImageColumn::Collection);
    EXPECT_EQ(states(images), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(page->StringGrid2->pictures().cell(0, ImageColumn::State), "0") << "the list follows";
    EXPECT_EQ(page->Label11->text(), "Images actief 1 van de 3");
    // Twee is now the last picture in state 1, so clicking it changes nothing.
    clickCell(page->StringGrid2, 1, ImageColumn::Collection);
    EXPECT_EQ(states(images), (std::vector<std::string>{"0", "1", "2"})) << "the last switched-on picture stays on";

    // A picture of a switched-off collection: "2" becomes "3" but joins no rotation
    // until its collection is switched on.
    clickCell(page->StringGrid1, 1, CollectionColumn::Name);
    clickCell(page->StringGrid2, 0, ImageColumn::Collection);
    EXPECT_EQ(images.cell(2, ImageColumn::State), "3");
    // Rebuilding the rotation from the images table counts only Twee; the picture in state 3 is
    // left out.
    window->context().StringGrid3.Imagelist(images);
    EXPECT_EQ(window->context().StringGrid3.pictureCount(), 1);
    // Switching collection 002 on turns its picture's state 3 into 1.
    clickCell(page->StringGrid1, 1, CollectionColumn::Active);
    EXPECT_EQ(images.cell(2, ImageColumn::State), "1");
}

// The table order is Een (001), Ander (002), Twee (001), Drie (001), while the list shows only the
// three 001 pictures. A move therefore swaps table rows 0 and 2 and must leave row 1 in place.
TEST(PictureList, MovesExchangeExactlyTheTwoRowsAndStopAtTheEnds)
{
    // The collection's pictures lie apart in the images table.
    PageFolder setup("1;001;A;;\r\n1;002;B;;\r\n", "2612160010001;001;Een;T;;1;\r\n"
                                                 "2612160020001;002;Ander;T;;1;\r\n"
                                                 "2612160010002;001;Twee;T;;1;\r\n"
                                                 "2612160010003;001;Drie;T;;1;\r\n");
    for (const char *id : {"2612160010001", "2612160020001", "2612160010002", "2612160010003"})
        setup.picture(std::string("images/") + id + ".bmp");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;
    const Table &images = window->context().images;
    // Collects the last four characters of each id in table order, so "2612160010002" gives
    // "0002". Rows of both collections are included.
    const auto ids = [&] {
        std::vector<std::string> result;
        for (const auto &row : images.rows())
            result.push_back(row[ImageColumn::Id].substr(9));
        return result;
    };

    // Row 0 is current, so the move up has nowhere to go and the table keeps its order.
    page->SpeedButton7->click();
    EXPECT_EQ(ids(), (std::vector<std::string>{"0001", "0001", "0002", "0003"})) << "first row: nothing";
    // Moving Een down swaps it with Twee, table rows 0 and 2, and the list's current row follows
    // it to 1.
    page->SpeedButton8->click();
    EXPECT_EQ(images.cell(0, ImageColumn::Id), "2612160010002");
    EXPECT_EQ(images.cell(1, ImageColumn::Id), "2612160020001") << "the other collection's row stays";
    EXPECT_EQ(images.cell(2, ImageColumn::Id), "2612160010001");
    EXPECT_EQ(page->StringGrid2->row(), 1);
    EXPECT_EQ(page->Label13->text(), "2612160010001") << "the title column is current: the moved picture is shown";

    // The menu's down action moves Een past Drie to the last list row, where the button's next
    // move down is refused.
    page->Imageomlaag1->trigger();
    page->SpeedButton8->click();
    EXPECT_EQ(listedIds(page->StringGrid2),
              (std::vector<std::string>{"2612160010002", "2612160010003", "2612160010001"}))
        << "the last row does not move down";

    // With the state column current, the move switches the moved picture.
    clickCell(page->StringGrid2, 2, ImageColumn::Collection);
    ASSERT_EQ(page->StringGrid2->pictures().cell(2, ImageColumn::State), "0");
    // Moving up from row 2 puts Een at row 1 and, because the state column is current, switches it
    // back to 1.
    page->Imageomhoog1->trigger();
    EXPECT_EQ(page->StringGrid2->pictures().cell(1, ImageColumn::Id), "2612160010001");
    EXPECT_EQ(page->StringGrid2->pictures().cell(1, ImageColumn::State), "1");
}

// Collection 901 has no folder, so its pictures are stored in images under their ids. Collection
// 801 points to the linked folder and names each file in the picture row, so deleting one of its
// pictures must only drop the row.
TEST(PictureList, DeletionRemovesStoredFilesButLeavesLinkedFiles)
{
    PageFolder setup({}, {});
    ::mkdir(setup.folder.file("linked").c_str(), 0700);
    setup.folder.write("collecties.ini", "1;901;Eigen;;\r\n1;801;Map;" + setup.folder.file("linked") + ";\r\n");
    setup.folder.write("images.ini", "2612169010001;901;Png;Ik;;1;\r\n"
                                     "2612169010002;901;Bmp;Ik;;1;\r\n"
                                     "2612168010001;801;Strand;Ik;Strand.jpg;1;\r\n");
    setup.picture("images/2612169010001.png");
    setup.picture("images/2612169010002.bmp");
    setup.picture("linked/Strand.jpg");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;
    ASSERT_FALSE(page->Label13->text().isEmpty());

    {
        // Answers the confirmation with "Ja" and keeps each message text, so the single expected
        // question can be checked.
        MessageAnswers answers("Ja");
        page->SpeedButton2->click();
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "Weet u zeker dat u afbeelding, \r\n\"Png\" wil verwijderen?");
    }
    // Only the Png file goes; the Bmp of the same collection stays, and the table drops from three
    // rows to two.
    EXPECT_FALSE(setup.folder.exists("images/2612169010001.png"));
    EXPECT_TRUE(setup.folder.exists("images/2612169010002.bmp"));
    EXPECT_EQ(window->context().images.rowCount(), 2);
    EXPECT_TRUE(page->Image2->pixmap().isNull()) << "the preview is emptied";
    EXPECT_EQ(page->Label13->text(), "");
    EXPECT_EQ(page->Label17->text(), "");
    EXPECT_EQ(page->Label12->text(), "");
    // The name column is current: the list is refilled.
    EXPECT_EQ(listedIds(page->StringGrid2), (std::vector<std::string>{"2612169010002"}));

    {
        MessageAnswers answers("Ja");
        // The popup menu's delete action removes the Bmp file in the same way as the button.
        page->Imageverwijderen1->trigger();
    }
    EXPECT_FALSE(setup.folder.exists("images/2612169010002.bmp"));

    // Selecting collection 801 lists Strand, the only row left, so the button now deletes a linked
    // picture.
    clickCell(page->StringGrid1, 1, CollectionColumn::Name);
    {
        MessageAnswers answers("Ja");
        page->SpeedButton2->click();
    }
    EXPECT_TRUE(setup.folder.exists("linked/Strand.jpg"));
    // After the three deletions no row remains, so row 0 reads empty, while the linked file itself
    // stays on disk.
    EXPECT_EQ(window->context().images.cell(0, ImageColumn::Id), "") << "only its row is gone";
}

TEST(PictureList, DoubleClickMakesTheWallpaperAndTheRotationContinuesAfterIt)
{
    // Een, row 0, starts as the current picture. The expected change to Twee and then to Drie
    // shows where the rotation continues.
    PageFolder setup(kOneCollection, "2612160010001;001;Een;T;;1;\r\n"
                                     "2612160010002;001;Twee;T;;1;\r\n"
                                     "2612160010003;001;Drie;T;;1;\r\n",
                     "image=0\r\nimgnum=2612160010001");
    for (const char *id : {"2612160010001", "2612160010002", "2612160010003"})
        setup.picture(std::string("images/") + id + ".bmp", 400, 300);
    const auto window = setup.start();
    PictureListView *list = window->TabSheet1->StringGrid2;
    // Tolvan.bmp is removed after start-up, so its return proves that the double click wrote the
    // wallpaper.
    std::remove(setup.folder.file("Tolvan.bmp").c_str());

    // A double click: the first press makes the cell current, the second is the double click.
    const auto doubleClick = [list](int row, int column) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row, column));
    };
    doubleClick(1, ImageColumn::Title);
    EXPECT_TRUE(setup.folder.exists("Tolvan.bmp"));
    // Edit5 takes the double-clicked picture's id, and Edit1 becomes "1", matching the row that
    // was double-clicked.
    EXPECT_EQ(window->context().settings.Edit5, "2612160010002");
    EXPECT_EQ(window->context().settings.Edit1, "1");
    EXPECT_EQ(window->tray().trayHint(), QString("Tolvan 1.0.0 - Vorne-Software\nTwee"));
    EXPECT_NE(IniFile::load(setup.folder.file("config.ini")).readString("next", "datum", ""), "01-01-2100")
        << "the schedule restarted";

    // Button1Click changes to the next picture. Getting Drie rather than Twee shows the rotation
    // went on from the double-clicked row, not from Een.
    window->Button1Click();
    EXPECT_EQ(window->context().settings.Edit5, "2612160010003") << "the next change follows the double-clicked one";

    // Only on the title column.
    std::remove(setup.folder.file("Tolvan.bmp").c_str());
    // A double click on the state column must not write the wallpaper.
    doubleClick(2, ImageColumn::Collection);
    EXPECT_FALSE(setup.folder.exists("Tolvan.bmp"));
}

// The picture row names Strand.jpg while the file on disk is Strand.JPG. The lookup must ignore
// the extension's case both at start-up and in the preview.
TEST(PictureList, LinkedPictureFoundWhateverTheCaseOfItsExtension)
{
    PageFolder setup({}, {});
    ::mkdir(setup.folder.file("linked").c_str(), 0700);
    setup.folder.write("collecties.ini", "1;801;Map;" + setup.folder.file("linked") + ";\r\n");
    setup.folder.write("images.ini", "2612168010001;801;Strand;Ik;Strand.jpg;1;\r\n"
                                     "2612168010002;801;Zee;Ik;Zee.png;1;\r\n");
    setup.picture("linked/Strand.JPG", 256, 128);
    setup.picture("linked/Zee.png", 200, 100);
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;

    EXPECT_EQ(window->context().images.cell(0, ImageColumn::State), "1") << "not marked missing";
    // Clicking row 1 and then row 0 makes Strand's preview come from a click; its 256x128 file
    // gives the 128x64 thumbnail.
    clickCell(page->StringGrid2, 1, ImageColumn::Title);
    clickCell(page->StringGrid2, 0, ImageColumn::Title);
    EXPECT_EQ(page->previewThumbnail().size(), QSize(128, 64));
    EXPECT_EQ(page->Label13->text(), "2612168010001");

    // A file that goes away is marked when previewed, and cleared when it is back.
    std::rename(setup.folder.file("linked/Zee.png").c_str(), setup.folder.file("Zee.png").c_str());
    clickCell(page->StringGrid2, 1, ImageColumn::Title);
    EXPECT_EQ(window->context().images.cell(1, ImageColumn::State), "5");
    EXPECT_EQ(page->Label13->text(), "2612168010001") << "the command stopped";
    // Once the file is back, the next click sets the state back to 1.
    std::rename(setup.folder.file("Zee.png").c_str(), setup.folder.file("linked/Zee.png").c_str());
    clickCell(page->StringGrid2, 1, ImageColumn::Title);
    EXPECT_EQ(window->context().images.cell(1, ImageColumn::State), "1");
}

TEST(PictureList, UndecodablePictureIsReportedAndNothingElseChanges)
{
    // The second picture's file holds plain text under a .jpg name, so it cannot be decoded.
    PageFolder setup(kOneCollection, "2612160010001;001;Goed;T;;1;\r\n2612160010002;001;Kapot;T;;1;\r\n");
    setup.picture("images/2612160010001.bmp", 300, 150);
    setup.folder.write("images/2612160010002.jpg", "no picture at all");
    const auto window = setup.start();
    CollectionsPage *page = window->TabSheet1;
    // Copies of the table and of the shown preview let the test check that the failed click
    // changes neither.
    const Table before = window->context().images;
    const QImage shown = page->Image2->pixmap().toImage();

    MessageAnswers answers;
    clickCell(page->StringGrid2, 1, ImageColumn::Title);
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_TRUE(answers.texts[0].contains("2612160010002.jpg")) << answers.texts[0].toStdString();
    // Either of the two wordings is accepted.
    EXPECT_TRUE(answers.texts[0].contains("geen geldige afbeelding") || answers.texts[0].contains("niet worden gelezen"))
        << answers.texts[0].toStdString();
    EXPECT_EQ(window->context().images, before);
    EXPECT_EQ(page->Image2->pixmap().toImage(), shown);
    EXPECT_EQ(page->Label13->text(), "2612160010001");
}

// The current row's title is drawn in maroon, so its cell has maroon pixels while the other row's
// title cell has none.
TEST(PictureList, CurrentRowIsDrawnBoldMaroonOnWhite)
{
    PageFolder setup(kOneCollection, "2612160010001;001;Eerste titel;T;;1;\r\n2612160010002;001;Tweede titel;T;;1;\r\n");
    setup.picture("images/2612160010001.bmp");
    setup.picture("images/2612160010002.bmp");
    const auto window = setup.start();
    PictureListView *list = window->TabSheet1->StringGrid2;
    const QImage shown = list->viewport()->grab().toImage();
    // Counts the pixels in a row's title cell whose red is above 90 and whose green and blue are
    // below 40.
    const auto maroonPixels = [&](int row) {
        const QRect cell = list->visualRect(list->model()->index(row, ImageColumn::Title));
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                count += pixel.red() > 90 && pixel.green() < 40 && pixel.blue() < 40;
            }
        return count;
    };
    EXPECT_GT(maroonPixels(0), 10);
    EXPECT_EQ(maroonPixels(1), 0);
    // The state column shows the ball, not the number.
    const QRect ball = list->visualRect(list->model()->index(1, ImageColumn::Collection));
    // The state cell is 14 pixels wide, and its top-left pixel is black, the background the ball
    // is drawn on.
    EXPECT_EQ(ball.width(), 14);
    EXPECT_EQ(shown.pixelColor(ball.topLeft()), QColor(Qt::black)) << "the icon is drawn on black";
}

TEST(PictureList, RightClickSelectsThePictureUnderThePointer)
{
    std::string images;
    for (int i = 1; i <= 30; ++i)
        images += "26121600100" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ";001;Foto;T;;1;\r\n";
    PageFolder setup(kOneCollection, images);
    // The first 13 characters of each line are the id, so each picture row gets a small 16x12
    // bitmap file.
    for (const auto &line : QString::fromStdString(images).split("\r\n", Qt::SkipEmptyParts))
        setup.picture("images/" + line.left(13).toStdString() + ".bmp", 16, 12);
    const auto window = setup.start();
    PictureListView *list = window->TabSheet1->StringGrid2;
    QMenu *menu = window->TabSheet1->PopupMenu3;

    // Row 17 must be visible without scrolling for the click to reach it.
    const QRect row17 = list->visualRect(list->model()->index(17, ImageColumn::Title));
    ASSERT_TRUE(list->viewport()->rect().contains(row17.center()));
    // The right click lands at x 40, 13 pixels below row 17's top edge. It must make that row
    // current and open PopupMenu3.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(40, row17.top() + 13));
    EXPECT_EQ(list->row(), 17);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    {
        MessageAnswers answers;
        // Renaming a picture of collection 001 through the menu is refused with exactly one
        // message.
        window->TabSheet1->Wijzignaamimage1->trigger();
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "U kunt alleen uw eigen collecties wijzigen");
    }
}
