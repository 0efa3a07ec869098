// A change asked for by the user that the load gate skips says so in the window's status for a
// few seconds; a change the program makes by itself stays silent.

#include "core/program_folder.h"
#include "ui/main_window.h"
#include "ui/settings_page.h"
#include "ui/status_line.h"

#include "unit/temp_folder.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvan;

TEST(LoadGateNotice, OnlyAChangeTheUserAskedForIsReportedAndOnlyForAWhile)
{
    TempFolder folder;
    folder.write("collecties.ini", "1;001;Natuur;;\r\n");
    folder.write("config.ini", "[settings]\r\nwisseling=4\r\ncpuload=0\r\nupdatever=0\r\nupdatewal=0\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    auto *status = window.findChild<StatusLine *>(QStringLiteral("StatusLine"));
    ASSERT_NE(status, nullptr);
    status->notice(QString()); // the note about the missing tray is not what this test looks at
    ASSERT_TRUE(status->isHidden());

    window.Button1Click(); // as the timer does: limit 0 skips every change
    EXPECT_TRUE(status->isHidden()) << "an automatic change stays silent";

    window.changeAskedByUser();
    EXPECT_FALSE(status->isHidden());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Niet gewisseld: de processor is te druk")))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("0 %"))) << status->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->isHidden(); }, StatusLine::ReportMs + 3000));
}
