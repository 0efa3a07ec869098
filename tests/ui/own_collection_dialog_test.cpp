/*
 * Tests the own-collection dialog (TForm2) against FakeHost, which gives it a real AppContext and
 * records each refresh, row change, thumbnail call and data-change announcement the dialog causes.
 * DialogSetup builds a temp program folder, an owner window, the host and the dialog. Its save()
 * arms a MessageBoxes watcher before clicking Button1, so the modal boxes a save raises are
 * answered from a polling timer and their texts kept. Each test fills ctx.collections and
 * ctx.images through collectionsOf and imagesOf, opens the dialog in a mode, sets the fields and
 * saves, then compares the tables, the host's records and the messages shown. A last test checks
 * the nine legend icons.
 */
#include "core/language_texts.h"
#include "texts/text_codec.h"
#include "ui/app_context.h"
#include "ui/legend_icons.h"
#include "ui/own_collection_dialog.h"
#include "ui/own_collection_host.h"
#include "unit/temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <set>
#include <utility>

using namespace tolvan;

namespace {

// The "Collecties" page as the dialog sees it: a real AppContext and the two lists' current
// rows, with a record of the refreshes the dialog asks for and of the changes the data
// announces (the counters follow each one).
class FakeHost : public OwnCollectionHost {
public:
    // The owner name set here is written as the Source of each picture that a folder scan adds,
    // hence "Gebruiker" in those tests.
    explicit FakeHost(const std::string &folder) : ctx(ProgramFolder(folder))
    {
        ctx.settings.owner = "Gebruiker";
        QObject::connect(&ctx, &AppContext::dataChanged, [this](DataParts parts) {
            // A signal counts once when it carries Collections, Images or both. This is how one
            // save that adds a collection together with its pictures counts as a single
            // announcement.
            if (parts & (DataParts(DataPart::Collections) | DataPart::Images))
                ++tableAnnouncements;
        });
    }

    AppContext &context() override { return ctx; }
    int currentCollectionRow() const override { return collectionRow; }
    // Only real changes are recorded, so setting the row that is already current leaves rowChanges
    // empty.
    void setCurrentCollectionRow(int row) override
    {
        if (row != collectionRow)
            rowChanges.push_back(row);
        collectionRow = row;
    }
    std::string currentPictureId() const override { return pictureId; }
    void setCurrentPictureTitle(const std::string &title) override { listTitle = title; }
    void Grid2refresh() override { ++refreshes; }
    // Every id asked for is recorded. thumbFinds decides the answer; false plays a picture whose
    // file is missing.
    bool Thumb(const std::string &imageId) override
    {
        thumbs.push_back(imageId);
        return thumbFinds;
    }
    void Thumbinfo(const std::string &imageId) override { infos.push_back(imageId); }

    AppContext ctx;
    int collectionRow = 0;
    std::vector<int> rowChanges;
    std::string pictureId;
    std::string listTitle;
    int refreshes = 0;
    int tableAnnouncements = 0;
    bool thumbFinds = true;
    std::vector<std::string> thumbs;
    std::vector<std::string> infos;
};

// Answers the modal message boxes that come up, in order, with the given button texts,
// and keeps their texts. Stops watching when it goes.
class MessageBoxes {
public:
    // The 5 ms timer keeps firing while a modal box runs its own event loop inside the click,
    // which is how the box gets answered.
    explicit MessageBoxes(std::deque<QString> answers = {}) : answers_(std::move(answers))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }

    std::vector<QString> texts;
    std::vector<QString> titles;

private:
    void answer()
    {
        // Ticks with no message box on top do nothing, so the watcher can be armed before any box
        // appears.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts.push_back(box->text());
        titles.push_back(box->windowTitle());
        // Each box takes the next queued answer. Once the queue is empty, boxes get "OK".
        const QString wanted = answers_.empty() ? QStringLiteral("OK") : answers_.front();
        if (!answers_.empty())
            answers_.pop_front();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == wanted) {
                button->click();
                return;
            }
        }
        // If no button carries the wanted text, the box is rejected so the test cannot stall on
        // it.
        box->reject();
    }

    std::deque<QString> answers_;
    QTimer timer_;
};

// Each row is padded with empty cells up to CollectionColumn::Count. A three-value row such as
// {"1", "004", "Strand"} then compares equal to the five-cell rows the tests expect.
Table collectionsOf(const std::vector<Table::Row> &rows)
{
    Table table = makeCollectionsTable();
    table.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Table::Row row = rows[i];
        row.resize(CollectionColumn::Count);
        table.row(static_cast<int>(i)) = row;
    }
    return table;
}

// Image rows are copied as given, without padding, so each one must carry all its cells (six in
// these tests).
Table imagesOf(const std::vector<Table::Row> &rows)
{
    Table table = makeImagesTable();
    table.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        table.row(static_cast<int>(i)) = rows[i];
    return table;
}

// yyMMdd is the six-digit date prefix of new picture ids. A scanned picture's id is this prefix,
// then the collection number, then a four-digit counter, e.g. today() + "801" + "0001".
std::string today() { return QDate::currentDate().toString(QStringLiteral("yyMMdd")).toStdString(); }

// The message for an empty name, folder or title.
const QString kMsg8 = QStringLiteral("U moet wel een naam invullen");

// A dialog over a fake host whose program folder is a fresh temp folder.
struct DialogSetup {
    // Members are built in declaration order: the host needs the folder's path and the dialog
    // needs the host and the owner, so moving a member reorders these.
    DialogSetup() : host(folder.path()), dialog(host, &owner)
    {
        // A fixed owner geometry gives the centring check a known centre.
        owner.setGeometry(200, 150, 700, 500);
    }

    // Each save gets a fresh watcher, so shown() holds only the boxes raised by this save. The
    // watcher must exist before the click, because the click returns only after every modal box it
    // raised is closed.
    void save(std::deque<QString> answers = {})
    {
        boxes = std::make_unique<MessageBoxes>(std::move(answers));
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    }
    std::vector<QString> shown() const { return boxes ? boxes->texts : std::vector<QString>{}; }

    TempFolder folder;
    QWidget owner;
    FakeHost host;
    TForm2 dialog;
    std::unique_ptr<MessageBoxes> boxes;
};

} // namespace

TEST(OwnCollectionDialog, EachModeShowsItsFieldsTextsIconAndHeight)
{
    DialogSetup setup;
    TForm2 &dialog = setup.dialog;
    EXPECT_FALSE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(dialog.Edit1->geometry(), QRect(120, 8, 193, 21));
    EXPECT_EQ(dialog.Edit3->geometry(), QRect(120, 40, 169, 21));
    EXPECT_EQ(dialog.Button3->geometry(), QRect(292, 40, 20, 20));
    EXPECT_TRUE(dialog.Button3->font().bold());
    EXPECT_TRUE(dialog.Button1->isDefault());

    // For each mode: the text Label2 holds, the window title, the first field's caption, whether
    // the folder row and the owner row show, the icon (none for picture modes) and the height.
    const struct {
        OwnCollectionMode mode;
        const char *label2;
        const char *caption;
        const char *label1;
        bool folder;
        bool source;
        const QPixmap *icon;
        int clientHeight;
    } modes[] = {
        {OwnCollectionMode::Nieuw, "Nieuw", "Eigen Collectie Maken", "Collectienaam", false, false,
         &legendIcon(LegendIcon::DragDropCollection), 66},
        {OwnCollectionMode::NieuwMap, "NieuwMap", "Eigen Collectie Maken", "Collectienaam", true, false,
         &legendIcon(LegendIcon::LinkedCollection), 106},
        {OwnCollectionMode::Edit, "Edit", "Eigen Collectie Maken", "Collectienaam", false, false,
         &legendIcon(LegendIcon::DragDropCollection), 66},
        {OwnCollectionMode::EditMap, "EditMap", "Eigen Collectie Maken", "Collectienaam", true, false,
         &legendIcon(LegendIcon::LinkedCollection), 106},
        {OwnCollectionMode::ImageEdit, "ImageEdit", "Wijzig Afbeeldingsinformatie", "Titel", false, true, nullptr, 96},
        {OwnCollectionMode::ImageEditMap, "ImageEditMap", "Wijzig Afbeeldingsinformatie", "Titel", false, false,
         nullptr, 96},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.label2);
        dialog.open(m.mode, "Naam", "Tweede");
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.mode(), m.mode);
        EXPECT_EQ(dialog.Label2->text(), m.label2);
        // Label2 names the mode but is never shown.
        EXPECT_FALSE(dialog.Label2->isVisible());
        EXPECT_EQ(dialog.windowTitle(), m.caption);
        EXPECT_EQ(dialog.Label1->text(), m.label1);
        EXPECT_EQ(dialog.Button1->text(), "Opslaan");
        EXPECT_EQ(dialog.Button2->text(), "Annuleren");
        EXPECT_EQ(dialog.Edit3->isVisible(), m.folder);
        EXPECT_EQ(dialog.Label4->isVisible(), m.folder);
        EXPECT_EQ(dialog.Button3->isVisible(), m.folder);
        EXPECT_EQ(dialog.Edit2->isVisible(), m.source);
        EXPECT_EQ(dialog.Label3->isVisible(), m.source);
        if (m.folder)
            EXPECT_EQ(dialog.Label4->text(), "Map");
        if (m.source)
            EXPECT_EQ(dialog.Label3->text(), "Eigenaar");
        if (m.icon)
            EXPECT_EQ(dialog.Image1->pixmap().toImage(), m.icon->toImage());
        else
            EXPECT_TRUE(dialog.Image1->pixmap().isNull());
        EXPECT_EQ(dialog.size(), QSize(315, m.clientHeight));
        // The buttons stay at the bottom edge.
        EXPECT_EQ(dialog.Button1->geometry(), QRect(240, m.clientHeight - 29, 73, 25));
        EXPECT_EQ(dialog.Button2->geometry(), QRect(152, m.clientHeight - 29, 73, 25));
        // Centred on the main window.
        const QPointF offCentre = QRectF(dialog.frameGeometry()).center() - QRectF(setup.owner.frameGeometry()).center();
        EXPECT_LE(offCentre.manhattanLength(), 1.0);
    }
}

TEST(OwnCollectionDialog, EveryLanguagesCaptionsEndBeforeTheirFields)
{
    // The real language files are loaded from the source tree, so a caption made longer in any of
    // them is caught here.
    for (const char *language : {"Nederlands", "English", "Español"}) {
        SCOPED_TRACE(language);
        DialogSetup setup;
        setup.host.ctx.texts =
            LanguageTexts::load(std::string(TOLVAN_SOURCE_DIR) + "/assets/lang/" + language + ".lng");
        // NieuwMap shows the name and folder rows; ImageEdit shows the title and owner rows.
        for (const OwnCollectionMode mode : {OwnCollectionMode::NieuwMap, OwnCollectionMode::ImageEdit}) {
            setup.dialog.open(mode);
            const std::pair<QLabel *, QLineEdit *> rows[] = {{setup.dialog.Label1, setup.dialog.Edit1},
                                                             {setup.dialog.Label3, setup.dialog.Edit2},
                                                             {setup.dialog.Label4, setup.dialog.Edit3}};
            for (const auto &[caption, field] : rows) {
                if (!caption->isVisible())
                    continue;
                SCOPED_TRACE(caption->text().toStdString());
                EXPECT_GE(caption->width(), caption->sizeHint().width()) << "the caption is cut off";
                EXPECT_LT(caption->geometry().right(), field->x());
                // Edit1's right edge: 120 + 193 − 1 = 312. Edit3's: 120 + 169 − 1 = 288, which
                // leaves room for Button3 at x 292.
                EXPECT_EQ(field->geometry().right(), field == setup.dialog.Edit3 ? 288 : 312) << "right edges stay";
            }
            // Hidden again, so that the next open starts from a closed dialog.
            setup.dialog.hide();
        }
    }
}

TEST(OwnCollectionDialog, OpeningFillsOrEmptiesTheFields)
{
    DialogSetup setup;
    TForm2 &dialog = setup.dialog;
    dialog.Edit1->setText("oud");
    dialog.Edit3->setText("/oud");
    // Opening in a new mode clears the fields whatever they held before.
    dialog.open(OwnCollectionMode::Nieuw);
    EXPECT_EQ(dialog.Edit1->text(), "");
    dialog.Edit3->setText("/oud");
    dialog.open(OwnCollectionMode::NieuwMap);
    EXPECT_EQ(dialog.Edit1->text(), "");
    EXPECT_EQ(dialog.Edit3->text(), "");
    dialog.open(OwnCollectionMode::EditMap, "Vakantie", "/home/foto's");
    EXPECT_EQ(dialog.Edit1->text(), "Vakantie");
    EXPECT_EQ(dialog.Edit3->text(), "/home/foto's");
    dialog.open(OwnCollectionMode::ImageEdit, "Caf\xE9", "Ik"); // an older file's code page
    EXPECT_EQ(dialog.Edit1->text(), QString::fromUtf8("Café"));
    EXPECT_EQ(dialog.Edit2->text(), "Ik");

    // Cancelling keeps the texts and hides the dialog.
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Edit1->text(), QString::fromUtf8("Café"));
}

TEST(OwnCollectionDialog, NewDragAndDropCollectionsTakeTheLowestFreeNumbers)
{
    DialogSetup setup;
    // Rows 901 and 903 are drag-and-drop numbers, so the two new collections take the lowest free
    // ones, 902 and then 904. The 004 and 801 rows do not count as duplicate names.
    setup.host.ctx.collections = collectionsOf({{"1", "004", "Strand"}, {"1", "901", "A"}, {"0", "903", "B"}, {"1", "801", "Vakantie"}});
    setup.host.collectionRow = 1;

    setup.dialog.open(OwnCollectionMode::Nieuw);
    QTest::keyClicks(setup.dialog.Edit1, "Strand"); // a package collection's name is no duplicate
    setup.save();
    EXPECT_FALSE(setup.dialog.isVisible());
    EXPECT_TRUE(setup.shown().empty());
    setup.dialog.open(OwnCollectionMode::Nieuw);
    QTest::keyClicks(setup.dialog.Edit1, "Vakantie"); // nor a linked collection's
    QTest::keyClick(setup.dialog.Edit1, Qt::Key_Return); // the default button saves
    const Table &collections = setup.host.ctx.collections;
    // The four rows are kept, and the two new ones are appended as rows 4 and 5.
    ASSERT_EQ(collections.rowCount(), 6);
    EXPECT_EQ(collections.row(4), (Table::Row{"1", "902", "Strand", "", ""}));
    EXPECT_EQ(collections.row(5), (Table::Row{"1", "904", "Vakantie", "", ""}));
    EXPECT_EQ(setup.host.collectionRow, 1) << "a new drag-and-drop collection is not made current";
    EXPECT_TRUE(setup.host.rowChanges.empty());
    EXPECT_EQ(setup.host.tableAnnouncements, 2) << "the counters count each new collection";
    EXPECT_EQ(setup.dialog.Edit1->text(), "");
}

TEST(OwnCollectionDialog, RefusedSavesLeaveTheDialogOpenAndTheTablesAlone)
{
    DialogSetup setup;
    setup.host.ctx.collections = collectionsOf({{"1", "004", "Strand"}, {"1", "905", "Familie"}});
    // A copy, compared after every refused case to show that the table did not change.
    const Table collections = setup.host.ctx.collections;

    const struct {
        OwnCollectionMode mode;
        const char *name;
        const char *folder;
        QString message;
    } cases[] = {
        {OwnCollectionMode::Nieuw, "", "", kMsg8},
        {OwnCollectionMode::NieuwMap, "Map", "", kMsg8},
        {OwnCollectionMode::NieuwMap, "", "/tmp", kMsg8},
        {OwnCollectionMode::Nieuw, "Familie", "", QStringLiteral("Deze collectienaam bestaat al")},
        {OwnCollectionMode::Nieuw, "Kat;Hond", "", QStringLiteral("De naam mag geen puntkomma (;) of regeleinde bevatten.")},
        {OwnCollectionMode::NieuwMap, "Map", "/tmp/a;b", QStringLiteral("De map mag geen puntkomma (;) of regeleinde bevatten.")},
    };
    // The cases in order: an empty name, a folder mode with an empty folder, an empty name with a
    // folder, the name of an existing drag-and-drop collection, and a semicolon in the name or in
    // the folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.name);
        setup.dialog.open(c.mode);
        setup.dialog.Edit1->setText(c.name);
        setup.dialog.Edit3->setText(c.folder);
        setup.save();
        EXPECT_EQ(setup.shown(), std::vector<QString>{c.message});
        EXPECT_TRUE(setup.dialog.isVisible());
        EXPECT_EQ(setup.dialog.Edit1->text(), c.name) << "the fields keep their text";
        EXPECT_EQ(setup.host.ctx.collections, collections);
    }
}

TEST(OwnCollectionDialog, AFullRangeOrARowWithoutNumberRefusesANewCollection)
{
    DialogSetup setup;
    std::vector<Table::Row> rows;
    // 99 rows hold every number from 901 to 999, so no free number is left.
    for (int number = 901; number <= 999; ++number)
        rows.push_back({"1", std::to_string(number), "C" + std::to_string(number)});
    setup.host.ctx.collections = collectionsOf(rows);
    setup.dialog.open(OwnCollectionMode::Nieuw);
    setup.dialog.Edit1->setText("Nog een");
    setup.save();
    ASSERT_EQ(setup.shown().size(), 1u);
    EXPECT_TRUE(setup.shown()[0].contains("901 tot en met 999")) << setup.shown()[0].toStdString();
    EXPECT_EQ(setup.host.ctx.collections.rowCount(), 99);
    EXPECT_TRUE(setup.dialog.isVisible());

    // The empty table's row has no number: the conversion error ends the save.
    setup.host.ctx.collections = makeCollectionsTable();
    setup.save();
    EXPECT_EQ(setup.shown(), std::vector<QString>{"'' is geen geldig geheel getal"});
    EXPECT_EQ(setup.host.ctx.collections, makeCollectionsTable());
}

TEST(OwnCollectionDialog, ANewLinkedCollectionScansItsFolder)
{
    DialogSetup setup;
    ::mkdir(setup.folder.file("Fotos").c_str(), 0700);
    setup.folder.write("Fotos/Strand.JPG", "x");
    setup.folder.write("Fotos/notes.txt", "x");
    setup.folder.write("Fotos/Zee.png", "x");
    setup.folder.write("Fotos/a;b.jpg", "x");
    setup.host.ctx.collections = collectionsOf({{"1", "004", "Bloemen"}, {"1", "802", "Tuin", "/tuin"}});
    setup.host.ctx.images = imagesOf({{"0912140040001", "004", "Tulp", "Maker", "", "1"}});

    setup.dialog.open(OwnCollectionMode::NieuwMap);
    setup.dialog.Edit1->setText("Vakantie");
    setup.dialog.Edit3->setText(QString::fromStdString(setup.folder.file("Fotos")));
    setup.save();

    EXPECT_FALSE(setup.dialog.isVisible());
    const Table &collections = setup.host.ctx.collections;
    // One row is appended, numbered 801, the first free linked number here because 802 is taken.
    ASSERT_EQ(collections.rowCount(), 3);
    EXPECT_EQ(collections.row(2), (Table::Row{"1", "801", "Vakantie", setup.folder.file("Fotos"), ""}));
    EXPECT_EQ(setup.host.rowChanges, std::vector<int>{2}) << "the new row becomes current";
    EXPECT_EQ(setup.host.refreshes, 1);
    // The collection and its pictures arrive in one announcement, counted once by FakeHost.
    EXPECT_EQ(setup.host.tableAnnouncements, 1) << "the counters count the new collection and its pictures";
    // notes.txt is skipped without a message; only a;b.jpg is reported.
    ASSERT_EQ(setup.shown().size(), 1u) << "one file could not be taken";
    EXPECT_TRUE(setup.shown()[0].contains("puntkomma"));

    const Table &images = setup.host.ctx.images;
    ASSERT_EQ(images.rowCount(), 3);
    // Existing picture 004 stays as row 0. The two new ones get counters 0001 and 0002 after the
    // collection number 801.
    EXPECT_EQ(images.cell(1, ImageColumn::Id), today() + "8010001");
    EXPECT_EQ(images.cell(2, ImageColumn::Id), today() + "8010002");
    // The order in which the folder is scanned is not fixed, so titles and files are compared as a
    // set. The ".JPG" extension comes back as ".jpg".
    std::set<std::pair<std::string, std::string>> titlesAndFiles;
    for (int row = 1; row < 3; ++row) {
        EXPECT_EQ(images.cell(row, ImageColumn::Collection), "801");
        EXPECT_EQ(images.cell(row, ImageColumn::Source), "Gebruiker");
        EXPECT_EQ(images.cell(row, ImageColumn::State), "1");
        titlesAndFiles.emplace(images.cell(row, ImageColumn::Title), images.cell(row, ImageColumn::FileName));
    }
    EXPECT_EQ(titlesAndFiles, (std::set<std::pair<std::string, std::string>>{{"Strand", "Strand.jpg"}, {"Zee", "Zee.png"}}));
}

TEST(OwnCollectionDialog, ALinkedCollectionOnAMissingFolderIsMadeEmptyAndSaysSo)
{
    DialogSetup setup;
    setup.host.ctx.collections = collectionsOf({{"1", "004", "Bloemen"}});
    setup.host.ctx.images = imagesOf({{"0912140040001", "004", "Tulp", "Maker", "", "1"}});
    const Table imagesBefore = setup.host.ctx.images;

    setup.dialog.open(OwnCollectionMode::NieuwMap);
    setup.dialog.Edit1->setText("Weg");
    setup.dialog.Edit3->setText(QString::fromStdString(setup.folder.file("bestaat-niet")));
    setup.save();

    EXPECT_FALSE(setup.dialog.isVisible());
    ASSERT_EQ(setup.host.ctx.collections.rowCount(), 2);
    EXPECT_EQ(setup.host.ctx.collections.cell(1, CollectionColumn::Number), "801");
    // The missing folder still yields a collection row, numbered 801, but no pictures.
    EXPECT_EQ(setup.host.ctx.images, imagesBefore) << "no picture added";
    ASSERT_EQ(setup.shown().size(), 1u);
    EXPECT_TRUE(setup.shown()[0].contains("bestaat niet")) << setup.shown()[0].toStdString();
}

// Linked folders with what a user's disk may hold besides pictures. The scan reads names and
// kinds only: a named pipe is never opened (that would block the program for good), so this
// test would hang, not fail, if it were.
TEST(OwnCollectionDialog, AHostileLinkedFolderIsScannedWithoutHangingAndTheCountIsTold)
{
    // Of the six entries, Strand.jpg, the unreadable Geheim.jpg and the dangling Weg.jpg are
    // added, which makes 3. The pipe, the self-link and the folder are the 3 items reported as not
    // being files.
    const auto oddEntries = [](TempFolder &folder) {
        const std::string map = folder.file("Map");
        folder.write("Map/Strand.jpg", "x");
        folder.write("Map/Geheim.jpg", "x");
        ::chmod((map + "/Geheim.jpg").c_str(), 0); // unreadable (not for root): still a picture by its name
        ::mkfifo((map + "/Pijp.jpg").c_str(), 0600);
        ::symlink("Lus.jpg", (map + "/Lus.jpg").c_str()); // a link to itself
        ::symlink("Nergens/Weg.jpg", (map + "/Weg.jpg").c_str()); // a link to nothing: a missing picture
        ::mkdir((map + "/Album.png").c_str(), 0700);
    };
    // Files f100000.jpg to f199999.jpg, all empty. Each open() creates one, and close() releases
    // its descriptor at once.
    const auto hundredThousandFiles = [](TempFolder &folder) {
        const std::string map = folder.file("Map");
        for (int i = 0; i < 100000; ++i) {
            const std::string name = map + "/f" + std::to_string(100000 + i) + ".jpg";
            ::close(::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        }
    };
    // In the second case 9997 added plus 90003 not added is the 100,000 files.
    const struct {
        const char *what;
        std::function<void(TempFolder &)> fill;
        int added;
        QString told;
    } cases[] = {
        {"a pipe, a looping link, a folder, an unreadable file and a link to nothing", oddEntries, 3,
         QStringLiteral("3 item(s) met de naam van een afbeelding zijn geen bestand")},
        {"100,000 files", hundredThousandFiles, 9997,
         QStringLiteral("Er zijn 9997 afbeeldingen toegevoegd; 90003 andere zijn niet toegevoegd")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DialogSetup setup;
        ::mkdir(setup.folder.file("Map").c_str(), 0700);
        c.fill(setup.folder);
        setup.host.ctx.collections = collectionsOf({{"1", "004", "Bloemen"}});
        setup.host.ctx.images = imagesOf({{"0912140040001", "004", "Tulp", "Maker", "", "1"}});

        setup.dialog.open(OwnCollectionMode::NieuwMap);
        setup.dialog.Edit1->setText("Schijf");
        setup.dialog.Edit3->setText(QString::fromStdString(setup.folder.file("Map")));
        setup.save();

        EXPECT_FALSE(setup.dialog.isVisible());
        // 1 for the Tulp row that was there before the scan.
        EXPECT_EQ(setup.host.ctx.images.rowCount(), 1 + c.added);
        ASSERT_EQ(setup.shown().size(), 1u);
        EXPECT_TRUE(setup.shown()[0].startsWith(c.told)) << setup.shown()[0].toStdString();
    }
}

TEST(OwnCollectionDialog, ChangingALinkedFolderAsksAndRescans)
{
    DialogSetup setup;
    ::mkdir(setup.folder.file("Oud").c_str(), 0700);
    ::mkdir(setup.folder.file("Nieuw").c_str(), 0700);
    setup.folder.write("Nieuw/Duin.bmp", "x");
    const std::string oldFolder = setup.folder.file("Oud");
    const std::string newFolder = setup.folder.file("Nieuw");
    // Two pictures in the linked collection 801 and one in 004, so the tests below can show which
    // ones are removed.
    const Table images = imagesOf({
        {"2401018010001", "801", "Strand", "Ik", "Strand.jpg", "2"},
        {"0912140040001", "004", "Tulp", "Maker", "", "1"},
        {"2401018010002", "801", "Zee", "Ik", "Zee.png", "3"},
    });

    // Unchanged folder: nothing is asked and the pictures stay.
    setup.host.ctx.collections = collectionsOf({{"1", "004", "Bloemen"}, {"0", "801", "Vakantie", oldFolder}});
    setup.host.ctx.images = images;
    setup.host.collectionRow = 1;
    setup.dialog.open(OwnCollectionMode::EditMap, "Vakantie", oldFolder);
    setup.dialog.Edit1->setText("Zomer");
    setup.save();
    EXPECT_TRUE(setup.shown().empty());
    EXPECT_EQ(setup.host.ctx.collections.row(1), (Table::Row{"0", "801", "Zomer", oldFolder, ""}));
    EXPECT_EQ(setup.host.ctx.images, images);
    EXPECT_EQ(setup.host.tableAnnouncements, 1);
    EXPECT_FALSE(setup.dialog.isVisible());

    // Changed folder, not confirmed: the folder stays, the new name is kept.
    setup.dialog.open(OwnCollectionMode::EditMap, "Zomer", oldFolder);
    setup.dialog.Edit1->setText("Zomer 2024");
    setup.dialog.Edit3->setText(QString::fromStdString(newFolder));
    // "Nee" keeps the old folder but still saves the new name.
    setup.save({"Nee"});
    ASSERT_EQ(setup.shown().size(), 1u);
    EXPECT_EQ(setup.shown()[0], "Weet u zeker dat u de mapnaam wilt veranderen\nAlle gelinkte afbeeldingen worden verwijdert");
    EXPECT_EQ(setup.boxes->titles[0], "Graag bevestigen");
    EXPECT_EQ(setup.host.ctx.collections.row(1), (Table::Row{"0", "801", "Zomer 2024", oldFolder, ""}));
    EXPECT_EQ(setup.host.ctx.images, images);

    // Confirmed: the old pictures go, the new folder's come in, switched off like their collection.
    setup.dialog.open(OwnCollectionMode::EditMap, "Zomer 2024", oldFolder);
    setup.dialog.Edit3->setText(QString::fromStdString(newFolder));
    setup.save({"Ja"});
    EXPECT_EQ(setup.host.ctx.collections.cell(1, CollectionColumn::Folder), newFolder);
    // Both old 801 pictures are removed, so the new picture's counter starts again at 0001.
    EXPECT_EQ(setup.host.ctx.images,
              imagesOf({{"0912140040001", "004", "Tulp", "Maker", "", "1"},
                        {today() + "8010001", "801", "Duin", "Gebruiker", "Duin.bmp", "3"}}));
    // Only the confirmed rescan asks for a refresh.
    EXPECT_EQ(setup.host.refreshes, 1);
    // One announcement each for the rename, the refused folder change and the rescan.
    EXPECT_EQ(setup.host.tableAnnouncements, 3);
}

TEST(OwnCollectionDialog, ALinkedFolderSaveRefusesACollectionOfAnotherKind)
{
    DialogSetup setup;
    setup.host.ctx.collections = collectionsOf({{"1", "004", "Bloemen"}, {"1", "801", "Vakantie", "/oud"}});
    const Table images = imagesOf({{"0912140040001", "004", "Tulp", "Maker", "", "1"}});
    setup.host.ctx.images = images;
    setup.dialog.open(OwnCollectionMode::EditMap, "Vakantie", "/oud");
    // The dialog saves to the host's current row and not to the row it was opened for. Row 0 is
    // not linked, so the save is refused and nothing changes.
    setup.host.collectionRow = 0; // the user picked the package collection meanwhile
    setup.dialog.Edit3->setText(QString::fromStdString(setup.folder.path()));
    setup.save({"Ja"});
    ASSERT_EQ(setup.shown().size(), 1u);
    EXPECT_TRUE(setup.shown()[0].contains("geen gelinkte collectie"));
    EXPECT_EQ(setup.host.ctx.collections.row(0), (Table::Row{"1", "004", "Bloemen", "", ""}));
    EXPECT_EQ(setup.host.ctx.images, images);
    EXPECT_TRUE(setup.dialog.isVisible());
}

TEST(OwnCollectionDialog, RenamingChangesOnlyTheCurrentCollectionsName)
{
    DialogSetup setup;
    setup.host.ctx.collections = collectionsOf({{"1", "004", "Bloemen"}, {"0", "950", "Caf\xE9"}});
    setup.host.ctx.images = imagesOf({{"2401019500001", "950", "Kat", "Ik", "", "2"}});
    const Table images = setup.host.ctx.images;
    setup.host.collectionRow = 1;

    setup.dialog.open(OwnCollectionMode::Edit, "Caf\xE9");
    // The name is written only when it differs from the field's text as opened; a changed name is
    // stored as UTF-8.
    setup.save(); // unchanged: the stored bytes stay as they were
    EXPECT_EQ(setup.host.ctx.collections.row(1), (Table::Row{"0", "950", "Caf\xE9", "", ""}));

    setup.dialog.open(OwnCollectionMode::Edit, "Caf\xE9");
    setup.dialog.Edit1->setText(QString::fromUtf8("Café & Thé"));
    setup.save();
    EXPECT_EQ(setup.host.ctx.collections.row(1), (Table::Row{"0", "950", "Caf\xC3\xA9 & Th\xC3\xA9", "", ""}));
    EXPECT_EQ(setup.host.ctx.collections.row(0), (Table::Row{"1", "004", "Bloemen", "", ""}));
    EXPECT_EQ(setup.host.ctx.images, images);
    EXPECT_TRUE(setup.shown().empty());
}

TEST(OwnCollectionDialog, PictureInformationGoesToTheCurrentPicture)
{
    DialogSetup setup;
    setup.host.ctx.collections = collectionsOf({{"1", "905", "Eigen"}, {"1", "801", "Map", "/m"}});
    setup.host.ctx.images = imagesOf({
        {"2401019050001", "905", "Kat", "Ik", "", "1"},
        {"2401019050002", "905", "Hond", "Ik", "", "1"},
        {"2401018010001", "801", "Strand", "Ik", "Strand.jpg", "1"},
    });
    // The picture is found by the host's current picture id, and only that image row changes.
    setup.host.pictureId = "2401019050002";
    setup.dialog.open(OwnCollectionMode::ImageEdit, "Hond", "Ik");
    setup.dialog.Edit1->setText("Bruine hond");
    setup.dialog.Edit2->setText("Buurman");
    setup.save();
    EXPECT_EQ(setup.host.ctx.images.row(1), (Table::Row{"2401019050002", "905", "Bruine hond", "Buurman", "", "1"}));
    EXPECT_EQ(setup.host.ctx.images.row(0), (Table::Row{"2401019050001", "905", "Kat", "Ik", "", "1"}));
    EXPECT_EQ(setup.host.listTitle, "Bruine hond");
    // After the save the host is told to renew both the thumbnail and its information, each once
    // for that id.
    EXPECT_EQ(setup.host.thumbs, std::vector<std::string>{"2401019050002"});
    EXPECT_EQ(setup.host.infos, std::vector<std::string>{"2401019050002"});
    EXPECT_FALSE(setup.dialog.isVisible());

    // A linked picture: only the title changes.
    setup.host.pictureId = "2401018010001";
    setup.dialog.open(OwnCollectionMode::ImageEditMap, "Strand");
    setup.dialog.Edit1->setText("Wit strand");
    // In the linked-picture mode the owner field is ignored.
    setup.dialog.Edit2->setText("genegeerd");
    setup.save();
    EXPECT_EQ(setup.host.ctx.images.row(2), (Table::Row{"2401018010001", "801", "Wit strand", "Ik", "Strand.jpg", "1"}));
}

TEST(OwnCollectionDialog, AnEmptyTitleChangesNothingAndAMissingFileKeepsTheDialogOpen)
{
    DialogSetup setup;
    setup.host.ctx.images = imagesOf({{"2401019050001", "905", "Kat", "Ik", "", "1"}});
    const Table images = setup.host.ctx.images;
    setup.host.pictureId = "2401019050001";

    setup.dialog.open(OwnCollectionMode::ImageEdit, "Kat", "Ik");
    setup.dialog.Edit1->clear();
    setup.dialog.Edit2->setText("Iemand");
    setup.save();
    EXPECT_EQ(setup.shown(), std::vector<QString>{kMsg8});
    EXPECT_EQ(setup.host.ctx.images, images);
    EXPECT_TRUE(setup.host.thumbs.empty());
    EXPECT_TRUE(setup.dialog.isVisible());

    setup.dialog.Edit1->setText("Kater;1");
    setup.save();
    EXPECT_EQ(setup.shown(), std::vector<QString>{"De titel mag geen puntkomma (;) of regeleinde bevatten."});
    EXPECT_EQ(setup.host.ctx.images, images);

    // With the picture's file reported missing, the title is stored, Thumbinfo is not called and
    // the dialog stays open.
    setup.host.thumbFinds = false;
    setup.dialog.Edit1->setText("Kater");
    setup.save();
    EXPECT_EQ(setup.host.ctx.images.cell(0, ImageColumn::Title), "Kater") << "the title is already changed";
    EXPECT_TRUE(setup.host.infos.empty());
    EXPECT_TRUE(setup.dialog.isVisible());
    EXPECT_EQ(setup.dialog.Edit1->text(), "Kater");
}

TEST(OwnCollectionDialog, TheBrowseButtonStartsAtTheFieldsFolder)
{
    DialogSetup setup;
    QString title;
    QString start;
    QWidget *owner = nullptr;
    QString answer = QStringLiteral("/home/gekozen");
    setup.dialog.BrowseForFolder = [&](QWidget *parent, const QString &t, const QString &s) {
        owner = parent;
        title = t;
        start = s;
        return answer;
    };
    setup.dialog.open(OwnCollectionMode::EditMap, "Vakantie", "/home/oud");
    QTest::mouseClick(setup.dialog.Button3, Qt::LeftButton);
    EXPECT_EQ(title, "Select a folder");
    EXPECT_EQ(start, "/home/oud");
    EXPECT_EQ(owner, &setup.dialog);
    EXPECT_EQ(setup.dialog.Edit3->text(), "/home/gekozen");

    answer.clear(); // cancelled
    QTest::mouseClick(setup.dialog.Button3, Qt::LeftButton);
    // The start folder is taken from Edit3's current text, which holds the earlier choice. An
    // empty answer leaves the field unchanged.
    EXPECT_EQ(start, "/home/gekozen");
    EXPECT_EQ(setup.dialog.Edit3->text(), "/home/gekozen");
}

TEST(LegendIcons, NineOpaqueSmallPicturesOnBlackThatTellTheStatesApart)
{
    std::vector<QImage> icons;
    for (int i = 0; i < 9; ++i) {
        const QPixmap &pixmap = legendIcon(static_cast<LegendIcon>(i));
        // The same address on each call shows that every icon is built once and cached.
        EXPECT_EQ(&pixmap, &legendIcon(static_cast<LegendIcon>(i))) << "made once and kept";
        const QImage image = pixmap.toImage();
        EXPECT_EQ(image.size(), QSize(14, 14));
        EXPECT_FALSE(image.hasAlphaChannel());
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << i;
        for (const QImage &other : icons)
            EXPECT_NE(image, other) << i;
        icons.push_back(image);
    }
    // The balls' colour at the lower right, away from the highlight and the cross.
    const auto body = [&icons](LegendIcon icon) { return icons[static_cast<std::size_t>(icon)].pixelColor(9, 5); };
    const QColor green = body(LegendIcon::Active);
    const QColor red = body(LegendIcon::Inactive);
    const QColor darkGreen = body(LegendIcon::ActiveCollectionOff);
    const QColor darkRed = body(LegendIcon::InactiveCollectionOff);
    EXPECT_GT(green.green(), 2 * green.red());
    EXPECT_GT(red.red(), 2 * red.green());
    EXPECT_GT(darkGreen.green(), 2 * darkGreen.red());
    EXPECT_GT(darkRed.red(), 2 * darkRed.green());
    // A margin of 40 in the main channel keeps the bright and dark versions of each colour
    // distinguishable.
    EXPECT_GT(green.green(), darkGreen.green() + 40) << "bright and dark are told apart";
    EXPECT_GT(red.red(), darkRed.red() + 40);
    // A yellow cross through the middle of the missing-file balls.
    for (LegendIcon icon : {LegendIcon::MissingActive, LegendIcon::MissingInactive}) {
        // The centre pixel lies on the cross, and its colour must read as yellow: strong red and
        // green, little blue.
        const QColor centre = icons[static_cast<std::size_t>(icon)].pixelColor(7, 7);
        EXPECT_GT(centre.red(), 180);
        EXPECT_GT(centre.green(), 160);
        EXPECT_LT(centre.blue(), 100);
    }
}
