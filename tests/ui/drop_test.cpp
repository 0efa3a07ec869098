// Picture files dropped onto the main window, as the file manager sends them.

#include "collections_fixture.h"

#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tolvan;
using namespace collections_test;

namespace {

// Six digits, in yyMMdd order, that begin the id of every picture added on the day the test runs.
std::string today()
{
    return QDate::currentDate().toString("yyMMdd").toStdString();
}

// Builds what a file manager puts on the clipboard for a drag: one file URL per path. The caller
// owns the returned object.
QMimeData *fileList(const std::vector<std::string> &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const auto &path : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    data->setUrls(urls);
    return data;
}

// Drops the files at a point of the window, as a drop from outside the program.
void drop(QWidget *window, const std::vector<std::string> &paths, QPoint where = QPoint(300, 200))
{
    // Both events hold only a pointer to the data, so it has to outlive them; unique_ptr frees it
    // when drop returns.
    std::unique_ptr<QMimeData> data(fileList(paths));
    QDragEnterEvent enter(where, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    // A real window system sends no drop after a refused enter. On failure ASSERT_TRUE returns
    // from drop only, and the calling test goes on.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(where), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(window, &event);
}

// Page folder whose settings end in an [info] section with collectie=Fotograaf, and with an empty
// source folder that holds the files each test drops.
class DropFolder : public PageFolder {
public:
    explicit DropFolder(const std::string &collections)
        : PageFolder(collections, {}, "\r\n[info]\r\ncollectie=Fotograaf")
    {
        ::mkdir(folder.file("source").c_str(), 0700);
    }
    // Full path of a file in the source folder, as the drop's URLs name it.
    std::string source(const std::string &name) const { return folder.file("source/" + name); }
};

} // namespace

// A single drop of a gif and a bmp shows one refusal, for the gif, and adds only the bmp, copied
// byte for byte under its new id.
TEST(Drop, GifIsRefusedOnceAndTheBmpIsAdded)
{
    // The collection list has one line, for collection 901, named Eigen.
    DropFolder setup("1;901;Eigen;;\r\n");
    // The gif holds only a header. It is refused by its extension, as the message says, so its
    // content plays no part.
    setup.folder.write("source/Kat.gif", "GIF89a");
    setup.picture("source/Hond.bmp", 64, 32);
    const auto window = setup.start();

    MessageAnswers answers;
    drop(window.get(), {setup.source("Kat.gif"), setup.source("Hond.bmp")});
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], "Helaas kunnen alleen .jpg, .png of .bmp bestanden worden toegevoegd");

    // The id joins today's date, the collection number 901 and a four-digit counter that starts at
    // 0001. The second drop below gets 0002.
    const std::string id = today() + "9010001";
    const Table &images = window->context().images;
    ASSERT_EQ(images.rowCount(), 1);
    // The title is the file name without its extension, and Fotograaf comes from the collectie key
    // in the settings.
    EXPECT_EQ(images.row(0), (Table::Row{id, "901", "Hond", "Fotograaf", "", "1"}));
    EXPECT_EQ(setup.folder.read("images/" + id + ".bmp"), setup.folder.read("source/Hond.bmp"));
    EXPECT_EQ(listedIds(window->TabSheet1->StringGrid2), (std::vector<std::string>{id}));
    EXPECT_EQ(window->TabSheet1->Label11->text().toStdString(), "Images actief 1 van de 1")
        << "the counters count the drop";

    // A second drop on the same day takes the next number; the list's current cell stays.
    setup.picture("source/Vis.PNG", 20, 20);
    // Moves the current cell to the Collection column of row 0, so the checks below show that a
    // drop leaves it there rather than jumping to the new row.
    window->TabSheet1->StringGrid2->setCell(ImageColumn::Collection, 0);
    drop(window.get(), {setup.source("Vis.PNG")});
    // The extension is stored in lower case: Vis.PNG is saved as .png.
    EXPECT_TRUE(setup.folder.exists("images/" + today() + "9010002.png"));
    EXPECT_EQ(listedIds(window->TabSheet1->StringGrid2), (std::vector<std::string>{id, today() + "9010002"}));
    EXPECT_EQ(window->TabSheet1->StringGrid2->col(), ImageColumn::Collection);
    EXPECT_EQ(window->TabSheet1->StringGrid2->row(), 0);
}

// The first two rows, collections 012 and 801, refuse the drop. The third, 901, takes it even
// while another page is showing.
TEST(Drop, OnlyOwnDragAndDropCollectionsTakeFilesWhateverPageIsShown)
{
    DropFolder setup("1;012;Pakket;;\r\n1;801;Map;/tmp;\r\n1;901;Eigen;;\r\n");
    setup.picture("source/Een.jpg", 20, 20);
    setup.picture("source/Twee.bmp", 20, 20);
    const auto window = setup.start();
    const std::vector<std::string> files = {setup.source("Een.jpg"), setup.source("Twee.bmp")};

    for (int row : {0, 1}) {
        clickCell(window->TabSheet1->StringGrid1, row, CollectionColumn::Name);
        // A fresh MessageAnswers for each drop, so the count covers that drop alone.
        MessageAnswers answers;
        drop(window.get(), files);
        ASSERT_EQ(answers.texts.size(), 1u) << "one message however many files";
        EXPECT_EQ(answers.texts[0], "U kunt aleen afbeeldingen toevoegen aan uw eigen collecties");
        // An empty id in row 0 means the images table holds no picture, the same test the edit box
        // test uses.
        EXPECT_EQ(window->context().images.cell(0, ImageColumn::Id), "");
    }

    clickCell(window->TabSheet1->StringGrid1, 2, CollectionColumn::Name);
    window->PageControl1->setCurrentIndex(4); // the "Info" page
    drop(window.get(), files);
    // Both files are added in the order they were dropped, so Twee ends up in row 1.
    EXPECT_EQ(window->context().images.rowCount(), 2);
    EXPECT_EQ(window->context().images.cell(1, ImageColumn::Title), "Twee");
}

TEST(Drop, FoldersUnreadableFilesAndNamesWithASemicolonAreSkippedWithAMessage)
{
    DropFolder setup("1;901;Eigen;;\r\n");
    ::mkdir(setup.source("Map.jpg").c_str(), 0700);
    setup.picture("source/a;b.png", 20, 20);
    setup.picture("source/Goed.png", 20, 20);
    const auto window = setup.start();

    MessageAnswers answers;
    // weg.jpg is never created, so it stands for a file that cannot be read.
    drop(window.get(), {setup.source("Map.jpg"), setup.source("a;b.png"), setup.source("weg.jpg"),
                        setup.source("Goed.png")});
    // Three messages, one for each skipped file, and Goed.png is still added.
    ASSERT_EQ(answers.texts.size(), 3u);
    int mentioned = 0;
    for (const QString &text : answers.texts)
        mentioned += text.contains("Map.jpg") + text.contains("a;b.png") + text.contains("weg.jpg");
    EXPECT_EQ(mentioned, 3);
    const Table &images = window->context().images;
    ASSERT_EQ(images.rowCount(), 1);
    EXPECT_EQ(images.cell(0, ImageColumn::Title), "Goed");
}

TEST(Drop, FilesDroppedOnAnEditBoxGoToTheCollection)
{
    DropFolder setup("1;901;Eigen;;\r\n");
    setup.picture("source/Boot.jpg", 20, 20);
    const auto window = setup.start();
    window->PageControl1->setCurrentIndex(1);
    // Every control that takes drops of its own on the window: the file drop still
    // reaches the window.
    int controls = 0;
    // Tries every visible control that takes drops of its own. The Id check below counts a blank
    // row 0 as no rows, so the first drop expects one row.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->acceptDrops() || !child->isVisible())
            continue;
        ++controls;
        auto *edit = qobject_cast<QLineEdit *>(child);
        const QString before = edit ? edit->text() : QString();
        const int rows = window->context().images.cell(0, ImageColumn::Id).empty() ? 0 : window->context().images.rowCount();
        // The event goes straight to the child, so the point (2, 2) is in the child's own
        // coordinates.
        drop(child, {setup.source("Boot.jpg")}, QPoint(2, 2));
        EXPECT_EQ(window->context().images.rowCount(), rows + 1) << child->objectName().toStdString();
        if (edit)
            EXPECT_EQ(edit->text(), before) << "the path is not typed into the box";
    }
    // Makes sure the loop checked at least one control rather than passing on none.
    EXPECT_GT(controls, 0);
}

TEST(Drop, OnlyLocalFilesAreAccepted)
{
    DropFolder setup("1;901;Eigen;;\r\n");
    const auto window = setup.start();
    QMimeData web;
    web.setUrls({QUrl("https://example.org/foto.jpg")});
    // A remote URL is refused already on enter, so no drop would follow.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QMimeData text;
    text.setText("foto.jpg");
    // Plain text that only looks like a file name is refused as well.
    QDragEnterEvent plain(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &plain);
    EXPECT_FALSE(plain.isAccepted());
}
