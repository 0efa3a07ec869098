/*
 * Starts the main window on a temporary program folder and checks what start-up, the exit command
 * and a hand-over message do to the files and widgets. Each test builds its own TempFolder, writes
 * only the .ini and .lng files it needs, constructs TForm1 on it and calls FormCreate before any
 * check. Dialogs raised on the way are answered by a DialogAnswer made beforehand, which also
 * records whether it was asked and the title and text it saw.
 */
#include "core/program_folder.h"
#include "dialog_answer.h"
#include "ui/collections_page.h"
#include "ui/info_page.h"
#include "ui/main_window.h"
#include "ui/program_end.h"
#include "ui/tray_icon_controller.h"
#include "ui/update_message_handler.h"
#include "unit/temp_folder.h"

#include <QLabel>
#include <QSystemTrayIcon>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tolvan;

// With no files at all the counters read "0 van de 1", so each missing table counts one row, no
// .lng file leaves the language list empty, and the tab captions keep their Dutch texts.
TEST(Startup, FreshFolderTakesEveryDefault)
{
    TempFolder folder;
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();

    EXPECT_EQ(window.TabSheet5->Label21->text(), "1.0.0");
    EXPECT_EQ(window.tray().trayHint(), QString("Tolvan 1.0.0 - Vorne-Software\n"));
    EXPECT_EQ(window.TabSheet1->Label2->text(), "Collecties actief 0 van de 1");
    EXPECT_EQ(window.TabSheet1->Label11->text(), "Images actief 0 van de 1");
    EXPECT_EQ(window.PageControl1->currentIndex(), 0);
    EXPECT_FALSE(window.context().loading);
    EXPECT_TRUE(window.languageList.empty());
    EXPECT_EQ(window.PageControl1->tabText(1), "Instellingen");
}

TEST(Startup, FirstRunMergesAndOpensTheWindow)
{
    TempFolder folder;
    // The empty firstrun.ini is the marker: with it the NEW files are merged, and the marker is
    // deleted afterwards.
    folder.write("firstrun.ini", "");
    folder.write("NEWcollecties.ini", "1;001;Natuur;;\r\n0;002;Zee;;\r\n");
    folder.write("NEWimages.ini", "2612160010001;001;Duinen;Tolvan;;1;\r\n2612160020001;002;Golf;Tolvan;;1;\r\n");
    // minimized=1 would start the window hidden; the first run shows it anyway.
    folder.write("config.ini", "[settings]\r\nminimized=1\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();

    EXPECT_TRUE(window.isVisible()) << "a first run opens the window even when it should start minimised";
    EXPECT_FALSE(folder.exists("firstrun.ini"));
    EXPECT_EQ(window.context().collections.rowCount(), 2);
    // Only the first collection has flag 1, so one of the two is active.
    EXPECT_EQ(window.TabSheet1->Label2->text(), "Collecties actief 1 van de 2");
    // Neither picture has a file: the load marks the switched-on one missing.
    EXPECT_EQ(window.TabSheet1->Label11->text(), "Images actief 0 van de 2");
    // The first picture's State was "1" in the file; the load replaced it with "5" because its
    // picture file does not exist.
    EXPECT_EQ(window.context().images.cell(0, ImageColumn::State), "5");
}

// Without firstrun.ini the NEW file is neither merged nor removed, and no collecties.ini is made
// from it.
TEST(Startup, NewFilesWithoutMarkerStayUntouched)
{
    TempFolder folder;
    folder.write("NEWcollecties.ini", "1;001;Natuur;;\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    EXPECT_TRUE(folder.exists("NEWcollecties.ini"));
    EXPECT_FALSE(folder.exists("collecties.ini"));
}

TEST(Startup, LanguageFilesAreListedAndLoaded)
{
    TempFolder folder;
    // The key Tab1 gives the caption of the first tab, index 0; the empty Nederlands.lng still
    // counts as a language.
    folder.write("English.lng", "[MainForm]\r\nTab1=Collections\r\n");
    folder.write("Nederlands.lng", "");
    folder.write("config.ini", "[taal]\r\ntaal=English\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();

    // The order of languageList is not checked, so the list is sorted before the comparison.
    std::vector<std::string> sorted = window.languageList;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"English", "Nederlands"}));
    EXPECT_EQ(window.PageControl1->tabText(0), "Collections");
    EXPECT_EQ(window.PageControl1->tabText(1), "Instellingen") << "missing keys keep the Dutch default";

    // The empty Nederlands file must reset every caption to its default, not leave the English
    // ones in place.
    window.Taal("Nederlands");
    EXPECT_EQ(window.PageControl1->tabText(0), "Collecties") << "never the texts of the language loaded before";
}

TEST(Exit, SecondButtonKeepsEverythingAsItWas)
{
    TempFolder folder;
    folder.write("collecties.ini", "1;001;Natuur;;\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    window.context().collections.setCell(0, CollectionColumn::Name, "Changed");
    // Taken after FormCreate, so only what the exit itself writes is compared.
    const std::string configBefore = folder.read("config.ini");

    DialogAnswer answer("Nee");
    window.programEnd().Afsluiten1Click();
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.title, "Graag bevestigen");
    EXPECT_EQ(answer.text, " wil verwijderen?");
    EXPECT_EQ(folder.read("collecties.ini"), "1;001;Natuur;;\r\n");
    EXPECT_EQ(folder.read("config.ini"), configBefore);
}

TEST(Exit, FirstButtonSavesTablesAndSettings)
{
    TempFolder folder;
    folder.write("collecties.ini", "1;001;Natuur;;\r\n");
    // A comment line and a section of another part: the save must keep both, in order, at the very
    // start of the file.
    folder.write("config.ini", "; kept\r\n[next]\r\ndatum=02-02-2030\r\ntijd=1:00:00\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    window.context().collections.setCell(0, CollectionColumn::Name, "Changed");
    window.context().settings.owner = "An";

    DialogAnswer answer("Ja");
    window.programEnd().Afsluiten1Click();
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(folder.read("collecties.ini"), "1;001;Changed;;\r\n");
    const std::string config = folder.read("config.ini");
    // rfind from position 0 can only match at index 0, which makes this a starts-with check.
    EXPECT_EQ(config.rfind("; kept\r\n[next]\r\ndatum=02-02-2030\r\ntijd=1:00:00\r\n", 0), 0u) << config;
    EXPECT_NE(config.find("collectie=An\r\n"), std::string::npos);
    // Without an images.ini at start the saved table holds one empty row of six separators, the
    // same count as every images line.
    EXPECT_EQ(folder.read("images.ini"), ";;;;;;\r\n");
}

TEST(SecondStart, HandOverShowsTheWindowOnCollectiesAndOtherRequestsDoNot)
{
    TempFolder folder;
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    // 998 and 1001 lie on either side of 1000; each round hides the window and selects tab 2
    // first, so a wrong show or tab switch would be seen.
    for (const qint64 request : {qint64{998}, qint64{1001}}) {
        window.hide();
        window.PageControl1->setCurrentIndex(2);
        window.updateMessages().WMMYMessage(4242, request);
        EXPECT_FALSE(window.isVisible()) << request;
        EXPECT_EQ(window.PageControl1->currentIndex(), 2) << request;
    }
    // Only 1000 shows the window and switches to tab 0, the Collecties tab.
    window.updateMessages().WMMYMessage(4242, 1000);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.PageControl1->currentIndex(), 0);
    EXPECT_EQ(window.PageControl1->tabText(0), "Collecties");
}

// A save that fails on exit is reported and the program keeps running, so the user's
// changes are not lost. Root writes into read-only folders, so a folder standing where
// the table file goes makes the save fail for every user.
TEST(Exit, FailedSaveIsReportedAndTheProgramKeepsRunning)
{
    struct Case {
        const char *name;
        bool readOnlyFolder;
    };
    for (const Case &c : {Case{"read-only program folder", true}, Case{"folder in place of the table", false}}) {
        SCOPED_TRACE(c.name);
        if (c.readOnlyFolder && ::geteuid() == 0)
            continue; // permissions do not stop root
        TempFolder folder;
        folder.write("collecties.ini", "1;001;Natuur;;\r\n");
        TForm1 window(ProgramFolder(folder.path()));
        window.FormCreate();
        ASSERT_TRUE(window.isVisible());
        window.context().collections.setCell(0, CollectionColumn::Name, "Changed");
        if (c.readOnlyFolder) {
            // 0555 takes write permission away from the folder, so no file can be created in it.
            ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
        } else {
            ASSERT_EQ(::unlink(folder.file("collecties.ini").c_str()), 0);
            ASSERT_EQ(::mkdir(folder.file("collecties.ini").c_str(), 0755), 0);
        }

        DialogAnswer confirmation("Ja");
        // Two answers are prepared: "Ja" for the confirmation and "OK" for the error report that
        // follows it.
        DialogAnswer report("OK");
        window.programEnd().Afsluiten1Click();
        ::chmod(folder.path().c_str(), 0755);
        EXPECT_TRUE(confirmation.answered);
        EXPECT_TRUE(report.answered) << "the failed save is reported";
        EXPECT_NE(report.text.indexOf("collecties.ini"), -1) << report.text.toStdString();
        EXPECT_TRUE(window.isVisible()) << "the program keeps running";
        // The unsaved change stays in the table, so a later save can still write it.
        EXPECT_EQ(window.context().collections.cell(0, CollectionColumn::Name), "Changed");
    }
}
