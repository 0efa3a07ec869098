// Texts from files the user did not write are shown as plain text: the pop-up's lines
// from the downloaded check file, an add-on's description (info pane, tooltip, delete
// question), collection names and picture titles from packages, and language texts.
// Markup shows literally, and an "<img>" naming a named pipe makes nothing wait.

#include "addon_fixture.h"
#include "collections_fixture.h"
#include "dialog_answer.h"
#include "online/update_check.h"
#include "ui/addon_list_view.h"
#include "ui/addon_page.h"
#include "ui/app_context.h"
#include "ui/collections_page.h"
#include "ui/info_page.h"
#include "ui/notification_popup.h"
#include "ui/settings_page.h"
#include "unit/fifo_watch.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

using namespace tolvan;
using fifo_test::FifoWatch;

namespace {

// What a tooltip shows, as the user reads it.
QString shownToolTip(const QString &tip)
{
    // Plain text is shown as it stands. Rich text is rendered through a QTextDocument, so the
    // result is what a reader sees, with escaped tags shown as tags.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The label shows `text` with its tags: it is as wide as the literal text.
void expectLiteral(const QLabel *label, const QString &text)
{
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    // A label that rendered its markup would draw fewer characters and be narrower than the
    // literal string's advance width.
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text))
        << label->objectName().toStdString() << " draws fewer characters than it holds";
}

// Each test makes a named pipe in a temporary folder, and picture is an img tag that names it.
// Text treated as rich would reach for that file while being laid out or drawn.
class PlainTextTest : public testing::Test {
protected:
    // The test stops when the pipe cannot be made, since the checks below depend on it.
    void SetUp() override { ASSERT_TRUE(fifo_test::makeFifo(fifo)); }

    TempFolder pipes;
    // Members are built in the order they are declared: pipes comes before fifo, which comes
    // before picture. Reordering them would read a folder not yet built.
    const std::string fifo = pipes.file("fifo");
    const QString picture = QStringLiteral("<img src=\"%1\">").arg(QString::fromStdString(fifo));
};

TEST_F(PlainTextTest, PopupLinesFromTheCheckFile)
{
    TForm3 popup(nullptr);
    PopupContent content;
    content.version = CheckLines{"<b>x</b>", picture.toStdString(), "https://example.nl/v"};
    content.pictures = CheckLines{"<a href=\"file:///etc/passwd\">klik</a>", picture.toStdString(), "<i>link</i>"};

    // The watch starts before fill, so any use of the pipe during fill, show or grab is caught.
    FifoWatch watch(fifo);
    popup.fill(content);
    popup.show();
    // grab paints the widget off screen, which forces layout and drawing to happen now.
    popup.grab();
    EXPECT_TRUE(watch.finish()) << "drawing the pop-up waited on the named pipe";

    expectLiteral(popup.Label3, "<b>x</b>");
    expectLiteral(popup.Label4, picture);
    expectLiteral(popup.Label6, "<a href=\"file:///etc/passwd\">klik</a>");
    expectLiteral(popup.Label7, picture);
    EXPECT_EQ(popup.Label8->text(), "<i>link</i>");
    // The two link labels are checked for plain format only, not for width.
    for (const QLabel *link : {popup.Label5, popup.Label8})
        EXPECT_EQ(link->textFormat(), Qt::PlainText);
}

TEST_F(PlainTextTest, AddonDescriptionInTheInfoPaneTooltipAndDeleteQuestion)
{
    addon_test::TemporaryHome home;
    addon_test::AddonPrograms addons;
    const QString name = "<b>x</b> " + QString(60, 'y'); // too long for the pane: elided, with a tooltip
    addons.add("Klok", "[info]\r\nname=" + name.toStdString() + "\r\nversion=" + picture.toStdString() +
                           "\r\nby=<a href=\"https://evil.example/\">Jan</a>\r\nurl=<b>https://klok.example/</b>\r\n");
    AppContext context{ProgramFolder(addons.folder.path())};
    AddonPage page{context, nullptr};
    // Fixed column widths and a fixed page size make the layout the same on every run.
    page.StringGrid4->setColumnWidths({14, 255, 0});
    page.resize(673, 400);

    FifoWatch watch(fifo);
    page.show(); // merges the folder in and describes it
    page.grab();
    EXPECT_TRUE(watch.finish()) << "showing the add-on tab waited on the named pipe";

    // The list keeps the whole name, tags included.
    EXPECT_EQ(page.list().cell(0, 1), name.toStdString());
    EXPECT_EQ(page.Label39->text(), name);
    EXPECT_EQ(page.Label39->textFormat(), Qt::PlainText);
    expectLiteral(page.Label40, picture);
    expectLiteral(page.Label41, "<a href=\"https://evil.example/\">Jan</a>");
    EXPECT_EQ(page.Label42->textFormat(), Qt::PlainText);

    // A tooltip request at a point inside the label, with its global position, as hovering would
    // deliver it.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), page.Label39->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(page.Label39, &help);
    EXPECT_EQ(shownToolTip(QToolTip::text()), name);
    // Hides the tooltip so it does not linger into the steps after it.
    QToolTip::hideText();

    // setCell takes the column first, so this selects column 1 of row 0, the add-on's row.
    page.StringGrid4->setCell(1, 0);
    // The answer is armed before the click because the modal box blocks the click until it closes.
    // Its timer fires inside the box's own event loop.
    DialogAnswer no(QStringLiteral("Nee"));
    page.Button7->click();
    EXPECT_TRUE(no.answered);
    EXPECT_EQ(no.format, Qt::PlainText);
    EXPECT_EQ(no.text, "Weet u zeker dat u collectie " + name + " wil verwijderen?");
}

TEST_F(PlainTextTest, LanguageTextsAndPackageTitlesInTheMainWindow)
{
    const std::string img = picture.toStdString();
    // Puts markup in the collection name, the picture's title and its source, and selects the
    // language file written below.
    collections_test::PageFolder setup("1;001;<b>Natuur</b>;;\r\n",
                                       "2612160010001;001;" + img + ";<b>Bron</b>;;1;\r\n",
                                       "\r\n[taal]\r\ntaal=Vijandig");
    setup.picture("images/2612160010001.bmp");
    // The language file puts markup into label texts and into a hint used both as a tooltip and as
    // a menu item.
    setup.folder.write("Vijandig.lng", "[Tab1]\r\nLabel1=<b>x</b>\r\nHint2=<b>omhoog</b>\r\n"
                                       "[Tab2]\r\nLabel5=" + img + "\r\n[Tab4]\r\nLabel1=<u>Naam</u>\r\n"
                                       "[Info]\r\nInfo1=" + img + "\r\n[Tab5]\r\nLabel2=<b>Aan</b>\r\n");

    FifoWatch watch(fifo);
    const auto window = setup.start();
    // Shows and paints every page once while the watch runs, so each label is drawn at least once.
    for (int page = 0; page < window->PageControl1->count(); ++page) {
        window->PageControl1->setCurrentIndex(page);
        window->grab();
    }
    EXPECT_TRUE(watch.finish()) << "a page waited on the named pipe";

    CollectionsPage *collections = window->TabSheet1;
    expectLiteral(collections->Label1, "<b>x</b>");
    EXPECT_EQ(collections->Label12->text(), picture) << "the picture's title";
    EXPECT_EQ(collections->Label16->text(), "<b>Bron</b>");
    EXPECT_EQ(collections->Label17->text(), "<b>Natuur</b>");
    EXPECT_EQ(shownToolTip(collections->SpeedButton3->toolTip()), "<b>omhoog</b>");
    EXPECT_EQ(collections->Collectieomhoog1->text(), "<b>omhoog</b>") << "the menu item takes the text itself";
    expectLiteral(window->TabSheet2->Label6, picture);
    expectLiteral(window->TabSheet5->Label26, picture);
    expectLiteral(window->TabSheet4->Label34, "<u>Naam</u>");
    int labels = 0;
    // Every non-empty label in the window must use plain format. The count below guards against a
    // search that found too few.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        ++labels;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
    EXPECT_GT(labels, 30);
}

} // namespace
