// A change made through the window's widgets reaches the files within seconds, without
// minimising or closing the window; a save that keeps failing is reported once.

#include "collections_fixture.h"

#include "core/ini_file.h"
#include "ui/save_debouncer.h"
#include "ui/settings_page.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace tolvan;
using namespace collections_test;

namespace {

const char *kCollections = "1;001;Natuur;;\r\n1;002;Zee;;\r\n1;003;Bos;;\r\n";
const char *kImages = "2612160010001;001;Duinen;Tolvan;;1;\r\n2612160020001;002;Golf;Tolvan;;1;\r\n"
                      "2612160030001;003;Eik;Tolvan;;1;\r\n";

// A picture file for every picture (a missing one would be marked at start).
void addPictures(PageFolder &setup)
{
    for (const char *id : {"2612160010001", "2612160020001", "2612160030001"})
        setup.picture(std::string("images/") + id + ".bmp");
}

// Runs the event loop until the condition holds; false after the deadline.
bool processUntil(const std::function<bool()> &condition, int deadlineMs = 10000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > deadlineMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void clickFlag(TForm1 &window, int row)
{
    clickCell(window.TabSheet1->StringGrid1, row, CollectionColumn::Active);
}

} // namespace

TEST(SaveDebouncer, ChangesThroughTheWidgetsAreSavedWithoutClosingTheWindow)
{
    PageFolder setup(kCollections, kImages);
    addPictures(setup);
    const auto window = setup.start();
    const TempFolder &folder = setup.folder;

    // A burst: a collection switched off and the pop-up box cleared.
    clickFlag(*window, 1);
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    QCheckBox *popupBox = window->TabSheet2->CheckBox3;
    ASSERT_TRUE(window->context().settings.popup);
    QTest::mouseClick(popupBox, Qt::LeftButton, {}, QPoint(6, popupBox->height() / 2)); // on the box itself
    ASSERT_EQ(window->context().collections.cell(1, CollectionColumn::Active), "0");
    ASSERT_FALSE(window->context().settings.popup);

    EXPECT_TRUE(processUntil([&] {
        return folder.read("collecties.ini") == "1;001;Natuur;;\r\n0;002;Zee;;\r\n1;003;Bos;;\r\n"
               && IniFile::load(folder.file("config.ini")).readString("settings", "popup", "") == "0";
    })) << folder.read("collecties.ini");
    EXPECT_EQ(folder.read("images.ini"),
              "2612160010001;001;Duinen;Tolvan;;1;\r\n2612160020001;002;Golf;Tolvan;;3;\r\n"
              "2612160030001;003;Eik;Tolvan;;1;\r\n");
}

TEST(SaveDebouncer, AFailingSaveIsReportedOnceUntilASaveSucceeds)
{
    PageFolder setup(kCollections, kImages);
    addPictures(setup);
    const auto window = setup.start();
    const TempFolder &folder = setup.folder;
    MessageAnswers answers;
    // A folder in the place of the backup file makes every table save fail, also for root.
    const std::string blocker = folder.file("BUcollecties.ini");
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);

    clickFlag(*window, 1);
    ASSERT_TRUE(processUntil([&] { return answers.texts.size() == 1; }));
    EXPECT_TRUE(answers.texts[0].contains("BUcollecties.ini")) << answers.texts[0].toStdString();

    // Further changes while the fault lasts are still tried, without another box.
    clickFlag(*window, 2);
    QTest::qWait(SaveDebouncer::kDelayMs * 2);
    EXPECT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(folder.read("collecties.ini"), kCollections);

    // Once the fault is gone the next change saves everything, and a new fault is told again.
    ASSERT_EQ(::rmdir(blocker.c_str()), 0);
    const std::string repaired = "1;001;Natuur;;\r\n1;002;Zee;;\r\n0;003;Bos;;\r\n";
    clickFlag(*window, 1);
    EXPECT_TRUE(processUntil([&] { return folder.read("collecties.ini") == repaired; })) << folder.read("collecties.ini");
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
    clickFlag(*window, 2);
    EXPECT_TRUE(processUntil([&] { return answers.texts.size() == 2; }));
    EXPECT_EQ(folder.read("collecties.ini"), repaired);
}
