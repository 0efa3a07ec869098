#include "change/change_report.h"
#include "change/wallpaper_change.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "platform/monitors.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "schedule/load_guard.h"
#include "ui/main_window.h"
#include "ui/settings_page.h"
#include "ui/tray_icon_controller.h"
#include "ui/up_down_box.h"
#include "core/date_time.h"
#include "dialog_answer.h"
#include "unit/temp_folder.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/random_generator.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace tolvan;

namespace {

// A program folder with one collection of three pictures (all 400 x 300, each its
// own colour) and a configuration; the next change lies in the future, so start-up
// changes nothing.
class ChangeFolder {
public:
    explicit ChangeFolder(const std::string &settings)
    {
        ::mkdir(folder.file("images").c_str(), 0700);
        const std::uint8_t colours[3][3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
        std::string rows;
        for (int i = 0; i < 3; ++i) {
            Bitmap picture(400, 300);
            picture.fill(colours[i][0], colours[i][1], colours[i][2]);
            const std::string id = "26121600100" + std::to_string(10 + i);
            writeBitmapFile(picture, folder.file("images/" + id + ".bmp"));
            rows += id + ";001;Foto " + std::to_string(i) + ";Tolvan;;1;\r\n";
        }
        folder.write("collecties.ini", "1;001;Natuur;;\r\n");
        folder.write("images.ini", rows);
        folder.write("config.ini", "[settings]\r\nminimized=0\r\n" + settings +
                                       "\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n");
    }

    std::string setting(const std::string &section, const std::string &key) const
    {
        return IniFile::load(folder.file("config.ini")).readString(section, key, "<none>");
    }

    TempFolder folder;
};

} // namespace

TEST(ChangeCommand, SequentialChangesWalkTheRotationAndStoreThePreviousPicture)
{
    ChangeFolder setup("volgorde=2\r\nimage=0\r\nimgnum=2612160010010\r\ncpuload=100\r\n");
    TForm1 window(ProgramFolder(setup.folder.path()));
    window.FormCreate();
    ASSERT_EQ(window.context().settings.Edit1, "0");

    const char *expectedIds[] = {"2612160010011", "2612160010012", "2612160010010"};
    for (int step = 0; step < 3; ++step) {
        const std::string before = window.context().settings.Edit5;
        window.Button1Click();
        EXPECT_EQ(window.context().settings.Edit5, expectedIds[step]);
        EXPECT_EQ(window.context().settings.Edit1, std::to_string((step + 1) % 3));
        // Settings name the picture shown before the change until the next full save.
        EXPECT_EQ(setup.setting("settings", "imgnum"), before);
    }
    const Bitmap wallpaper = decodePictureFile(setup.folder.file("Tolvan.bmp"));
    const QSize screen = monitorSizes().front();
    EXPECT_EQ(wallpaper.width(), screen.width());
    EXPECT_EQ(wallpaper.height(), screen.height());
    // "Vullend": the last picture (red) covers the first monitor.
    const std::uint8_t *centre = wallpaper.row(wallpaper.height() / 2) + 3 * (wallpaper.width() / 2);
    EXPECT_EQ(centre[2], 200);
    EXPECT_EQ(centre[1], 0);
    EXPECT_NE(setup.setting("next", "datum"), "01-01-2100") << "the change re-armed the schedule";
    EXPECT_EQ(window.tray().trayHint(), QString("Tolvan 1.0.0 - Vorne-Software\nFoto 0"));
}

// Triggers that arrive while a change is under way (hot key, timer) make one more change, not one each.
TEST(ChangeCommand, TriggersDuringAChangeAreMadeOnceAfterIt)
{
    ChangeFolder setup("volgorde=2\r\nimage=0\r\nimgnum=2612160010010\r\ncpuload=100\r\n");
    TForm1 window(ProgramFolder(setup.folder.path()));
    window.FormCreate();
    int triggers = 0;
    QTimer::singleShot(0, [&] {
        for (; triggers < 3; ++triggers)
            window.Button1Click();
    });
    window.Button1Click();
    EXPECT_EQ(triggers, 3) << "the triggers arrived during the change";
    EXPECT_EQ(window.context().settings.Edit1, "2");
    EXPECT_EQ(window.context().settings.Edit5, "2612160010012");
}

// Who asks for a change and waits for it (--change) is told, once it has ended, whether the
// change it asked for was made: one asked for during a change learns how the change made after
// that one went, not the one under way.
TEST(ChangeCommand, EachAskerIsToldTheOutcomeOfItsOwnChange)
{
    ChangeFolder setup("volgorde=2\r\nimage=0\r\nimgnum=2612160010010\r\ncpuload=100\r\n");
    TForm1 window(ProgramFolder(setup.folder.path()));
    window.FormCreate();
    std::vector<std::string> told; // who, whether made, and the picture current when told
    const auto teller = [&](const std::string &who) {
        return [&told, &window, who](bool made) {
            told.push_back(who + (made ? " made " : " not made ") + window.context().settings.Edit5);
        };
    };
    QTimer::singleShot(0, [&] {
        window.changeAskedByCommand(teller("second"));
        window.changeAskedByCommand(teller("third"));
    });
    window.changeAskedByCommand(teller("first"));
    EXPECT_EQ(told, (std::vector<std::string>{"first made 2612160010011", "second made 2612160010012",
                                              "third made 2612160010012"}));

    // No picture left to show: the change is not made, and the asker hears so.
    for (const char *id : {"2612160010010", "2612160010011", "2612160010012"})
        std::remove(setup.folder.file(std::string("images/") + id + ".bmp").c_str());
    told.clear();
    window.changeAskedByCommand(teller("fourth"));
    EXPECT_EQ(told, (std::vector<std::string>{"fourth not made 2612160010012"}));
}

// What a change reports, counted.
class CountingReport : public ChangeReport {
public:
    void showPreview(const Bitmap &) override {}
    void showPictureInfo(const std::string &) override {}
    void picturesMissing() override {}
    void message(const Message &) override {}
    void wallpaperShown(const std::string &) override { ++shown; }
    void changeMade() override { ++changes; }
    int shown = 0;
    int changes = 0;
};

// The load gate reads the load guard (the average of the last five seconds), not a label, and
// the limit at each change.
TEST(ChangeCommand, LoadGateStopsTheChange)
{
    ChangeFolder setup("volgorde=2\r\nimage=0\r\nimgnum=2612160010010\r\ncpuload=90\r\n");
    TForm1 window(ProgramFolder(setup.folder.path()));
    window.FormCreate();
    const std::string shown = setup.folder.read("Tolvan.bmp"); // start-up showed the current picture again
    AppContext &ctx = window.context();
    LoadGuard load;
    for (int second = 0; second < LoadGuard::kHistory; ++second)
        load.sample(95);
    CountingReport report;
    WallpaperChange change({ctx.folder, ctx.collections, ctx.images, ctx.StringGrid3, ctx.settings, ctx.currentTitle, ctx.loaded},
                           std::make_unique<WallpaperSetter>(ctx.folder.root(), nullptr, nullptr), load, report);
    window.TabSheet2->Label24->setText("000 %"); // the label is only what the window shows
    change.changeToNext();
    EXPECT_EQ(ctx.settings.Edit1, "0");
    EXPECT_EQ(setup.folder.read("Tolvan.bmp"), shown);
    EXPECT_EQ(report.shown, 0);

    window.TabSheet2->UpDown4->setValue(96);
    change.changeToNext();
    EXPECT_EQ(ctx.settings.Edit1, "1");
    EXPECT_NE(setup.folder.read("Tolvan.bmp"), shown);
    EXPECT_EQ(report.changes, 1);
}

TEST(ChangeCommand, MissingPictureIsMarkedAndNothingChanges)
{
    ChangeFolder setup("volgorde=2\r\nimage=0\r\nimgnum=2612160010010\r\ncpuload=100\r\n");
    std::remove(setup.folder.file("images/2612160010011.bmp").c_str());
    TForm1 window(ProgramFolder(setup.folder.path()));
    window.FormCreate();
    // The start-up load already marks it; the rotation skips it.
    EXPECT_EQ(window.context().images.cell(1, ImageColumn::State), "5");
    window.Button1Click();
    EXPECT_EQ(window.context().settings.Edit5, "2612160010012");
}

TEST(ChangeCommand, UndecodablePictureIsReportedAndNothingChanges)
{
    ChangeFolder setup("volgorde=2\r\nimage=0\r\nimgnum=2612160010010\r\ncpuload=100\r\n");
    setup.folder.write("images/2612160010011.bmp", "BM broken");
    TForm1 window(ProgramFolder(setup.folder.path()));
    window.FormCreate();
    const std::string shown = setup.folder.read("Tolvan.bmp");
    DialogAnswer answer("OK");
    window.Button1Click();
    EXPECT_TRUE(answer.text.contains("2612160010011.bmp")) << answer.text.toStdString();
    EXPECT_EQ(window.context().settings.Edit1, "0");
    EXPECT_EQ(setup.folder.read("Tolvan.bmp"), shown);
}

TEST(Schedule, SteppingAnotherUnitSelectsItAndArmsWithItsNumberBeforeTheStep)
{
    ChangeFolder setup("wisseling=1\r\nfrequentie=10\r\n");
    TForm1 window(ProgramFolder(setup.folder.path()));
    window.FormCreate();
    ASSERT_EQ(setup.setting("next", "datum"), "01-01-2100");

    window.TabSheet2->UpDown2->stepBy(1); // hours 1 -> 2 while minutes are selected
    EXPECT_TRUE(window.TabSheet2->RadioButton8->isChecked());
    EXPECT_EQ(window.context().settings.unit, ChangeUnit::Hours);
    EXPECT_EQ(window.context().settings.hours, 2);
    const auto next = parseDateTime(setup.setting("next", "datum") + " " + setup.setting("next", "tijd"));
    ASSERT_TRUE(next.has_value());
    const qint64 seconds = QDateTime::currentDateTime().secsTo(*next);
    EXPECT_NEAR(seconds, 3600, 5) << "armed with one hour, the number before the step";
}
