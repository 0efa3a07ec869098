// A new user's first hour with the real program, in a fresh program folder on a private X server
// with a tray host: start and first-run merge, the first change, switching collections, an own
// collection made from a folder through the dialog, pictures dropped from a real drag, a package
// opened through the association, English, an add-on started and stopped, an online check
// against a local HTTP server, exit and a second start. The mouse and keyboard are real X input
// (xdotool); a screenshot of the whole screen is kept for each step.

#include "integration/drag_source.h"
#include "integration/runtime_folder.h"
#include "integration/test_package.h"
#include "ui/addon_fixture.h"
#include "unit/http_test_server.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "integration/started_program.h" // last: Xlib's macros
#include "integration/tray_host.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;

constexpr int kStepDeadlineMs = 30000;
const QByteArray kCheckFile = "[tolvan]\r\nEnglish1=Tolvan 2.0 is out\r\nEnglish2=Download now\r\n"
                              "EnglishUrl=https://example.nl/tolvan/\r\n[wallpapers]\r\nEnglish1=Summer collection\r\n"
                              "English2=Twelve new pictures\r\nEnglishUrl=https://example.nl/summer/\r\n";

// Where the user's hand goes: the places of the window's controls (the main window at its
// designed size, 700 x 500) and of the dialogs, relative to their own corner.
struct Spot {
    int x;
    int y;
};
constexpr Spot kChangeButton{579, 480};
constexpr Spot kAbstractSwitch{26, 128};
constexpr Spot kOwnPicturesName{80, 143};
constexpr Spot kNewLinkedCollection{53, 91};
constexpr Spot kPictureList{500, 300};
constexpr Spot kSettingsTab{136, 43};
constexpr Spot kLanguageArrow{655, 218};
constexpr Spot kAddonTabEnglish{283, 43};
constexpr Spot kSettingsTabEnglish{134, 43};
constexpr Spot kAddonStart{110, 404};
constexpr Spot kAddonStop{110, 436};
constexpr Spot kCheckNow{578, 426};
constexpr Spot kDialogName{216, 18};   // in the own-collection dialog
constexpr Spot kDialogBrowse{301, 50}; // its "..." button
constexpr Spot kDialogSave{275, 89};
constexpr Spot kMenuExit{56, 144};     // in the tray menu
constexpr Spot kConfirmYes{160, 60};   // in the exit confirmation

std::string today(const char *format) { return QDate::currentDate().toString(format).toStdString(); }

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

class FirstHour : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.isRunning());
        ASSERT_TRUE(tray_.started());
        ASSERT_TRUE(observer_.isOpen());
        ASSERT_TRUE(waitUntil([&] { return TrayHost::isTaken(observer_); })) << "trayer took no tray";
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        ASSERT_TRUE(fs::exists(program_.file("firstrun.ini"))) << "a fresh program folder";
        ASSERT_FALSE(fs::exists(program_.file("config.ini")));
        application_ = std::make_unique<QApplication>(arguments_.argc, arguments_.argv());
        http_ = std::make_unique<HttpTestServer>();
        http_->answer("/tolvan/check.dat", {200, kCheckFile});

        // The only settings a fresh folder gets: the maker's site is the local server; the
        // automatic check is not yet due, so that the check runs when the user asks for it; the
        // load guard stays open on this machine, busy with other tests.
        const std::string tomorrow = QDate::currentDate().addDays(1).toString("dd-MM-yyyy").toStdString();
        program_.writeConfig("[settings]\r\ncpuload=100\r\n[maker]\r\nsite=" + http_->site().toStdString()
                             + "\r\n[update]\r\ndatum=" + tomorrow + "\r\n");
        user_ = runtime_.environment();
        user_.insert("HOME", home_.path());
        user_.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
        user_.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
        fs::remove_all(kArtifacts);
        fs::create_directories(kArtifacts);
    }

    void TearDown() override
    {
        program_.stop();
        if (addonPid_ > 0 && addon_test::isRunning(addonPid_))
            ::kill(addonPid_, SIGKILL);
    }

    // Runs Qt's events (the drag source, the HTTP server) until the condition holds. Between
    // looks it sleeps: a busy test would load the machine, and the program's load guard skips
    // changes on a fully loaded machine.
    static bool waitServing(const std::function<bool()> &condition, int deadlineMs = kStepDeadlineMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > deadlineMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(50);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return true;
    }
    // Lets the program react (and the test serve) for a moment.
    static void pause(int ms) { waitServing([] { return false; }, ms); }

    void click(Spot spot, Spot origin = {0, 0}) const
    {
        ASSERT_TRUE(server_.run("xdotool", {"mousemove", QString::number(origin.x + spot.x),
                                            QString::number(origin.y + spot.y), "click", "1"}));
        pause(300);
    }
    // A control of the main window, wherever the window stands.
    void clickInWindow(Spot spot) const
    {
        const std::optional<Spot> corner =
            windowCorner("Tolvan", [](const Place &place) { return place.width == 700 && place.height == 500; });
        ASSERT_TRUE(corner.has_value()) << "the main window is not shown";
        click(spot, *corner);
    }
    void type(const std::string &text) const
    {
        ASSERT_TRUE(server_.run("xdotool", {"type", "--delay", "30", QString::fromStdString(text)}));
    }
    void key(const char *name) const { ASSERT_TRUE(server_.run("xdotool", {"key", name})); }

    using Place = XObserver::Place;
    // The top-left corner of the first shown window of that title that fits the description.
    std::optional<Spot> windowCorner(const std::string &title, const std::function<bool(const Place &)> &fits) const
    {
        for (const Place &place : observer_.shownWindows(title))
            if (fits(place))
                return Spot{place.x, place.y};
        return std::nullopt;
    }
    Spot waitForWindow(const std::string &title, const std::function<bool(const Place &)> &fits = anyPlace) const
    {
        std::optional<Spot> corner;
        EXPECT_TRUE(waitServing([&] { return (corner = windowCorner(title, fits)).has_value(); }))
            << "no window \"" << title << "\":\n" << program_.output();
        return corner.value_or(Spot{-1000, -1000});
    }
    static bool anyPlace(const Place &) { return true; }
    bool mainWindowShown() const
    {
        return windowCorner("Tolvan", [](const Place &place) { return place.width == 700 && place.height == 500; })
            .has_value();
    }
    // The pop-up of the online check in the bottom right corner: wholly risen, or still (partly)
    // on the screen.
    bool popupShown(bool wholly) const
    {
        return windowCorner("Tolvan", [wholly](const Place &place) {
                   return place.width > 200 && place.width < 400 && place.y > 600
                          && (wholly ? place.y + place.height <= 768 : place.y < 768);
               })
            .has_value();
    }

    // The whole screen as the user sees it, kept as a test artefact.
    void screenshot(const std::string &name) const
    {
        pause(500);
        const std::string path = kArtifacts + "/" + name + ".png";
        ASSERT_TRUE(server_.run("/usr/bin/import", {"-window", "root", QString::fromStdString(path)}));
        ASSERT_GT(fs::file_size(path), 10000U) << path;
        std::cout << "screenshot: " << path << std::endl;
    }

    std::string file(const std::string &name) const { return fileBytes(program_.file(name)); }
    bool fileHas(const std::string &name, const std::string &part) const { return contains(file(name), part); }
    // Waits until a table or settings file holds the text (the program saves within seconds).
    void expectSaved(const std::string &name, const std::string &part) const
    {
        EXPECT_TRUE(waitServing([&] { return fileHas(name, part); })) << name << " lacks \"" << part << "\":\n"
                                                                       << file(name);
    }
    std::string rootShowsWallpaper() const { return observer_.rootShows(program_.file("Tolvan.bmp")); }

public:
    // The steps of the hour, in order.
    void startAndFirstRun();
    void firstChangeAndSwitching();
    void ownCollectionFromAFolder();
    void dropFromARealDrag();
    void packageThroughTheAssociation();
    void switchToEnglish();
    void addonStartedAndStopped();
    void onlineCheck();
    void exitThroughTheTray();
    void startAgain();

protected:
    const std::string kArtifacts = TOLVAN_ARTIFACTS_DIR;
    XvfbDisplay server_{"1024x768x24"};
    TrayHost tray_{server_.name()};
    XObserver observer_{server_.name()};
    XcbArguments arguments_{"first_hour_test", server_.name()};
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<HttpTestServer> http_; // needs the application
    StagedProgram program_{QStringLiteral("Tolvan eerste uur")};
    RuntimeFolder runtime_;
    QTemporaryDir home_;
    QProcessEnvironment user_;
    QTemporaryDir pictures_{QDir::tempPath() + "/Mijn vakantie-XXXXXX"};
    std::string dropped_;
    std::string packageId_ = "0912140430002";
    pid_t addonPid_ = 0;
    std::string savedCollections_;
    std::string savedImages_;
    std::string savedAddons_;
    std::string savedWallpaper_;
};

void FirstHour::startAndFirstRun()
{
    waitForStartUp(server_, program_, user_);
    // A first run opens the window even with a tray to hide in.
    ASSERT_TRUE(waitServing([&] { return mainWindowShown(); })) << program_.output();
    EXPECT_FALSE(fs::exists(program_.file("firstrun.ini")));
    EXPECT_FALSE(fs::exists(program_.file("NEWcollecties.ini")));
    expectSaved("collecties.ini", "1;001;Natuur;;\r\n1;002;Abstract;;\r\n1;901;Eigen foto's;;\r\n");
    expectSaved("images.ini", "2512149010002;901;Tegels;");
    EXPECT_TRUE(fs::exists(home_.path().toStdString() + "/.local/share/applications/tolvan-importer.desktop"))
        << "the first run makes packages open with the importer";
    EXPECT_TRUE(waitServing([&] { return rootShowsWallpaper().empty(); })) << rootShowsWallpaper();
    screenshot("01-start");
}

void FirstHour::firstChangeAndSwitching()
{
    const std::string wallpaper = file("Tolvan.bmp");
    // The load guard lets no change through while the machine has been fully busy for five
    // seconds (other tests run beside this one; the first seconds after the start count as idle,
    // which is why this step follows the start at once): like a user, click again when nothing
    // happened.
    bool changed = false;
    for (int attempt = 0; attempt < 24 && !changed; ++attempt) {
        clickInWindow(kChangeButton);
        changed = waitServing([&] { return file("Tolvan.bmp") != wallpaper && rootShowsWallpaper().empty(); }, 5000);
    }
    EXPECT_TRUE(changed) << "the load guard held every click, or the change failed: " << rootShowsWallpaper()
                         << program_.output();
    screenshot("02-first-change");

    // "Abstract" switched off, then the own pictures looked at.
    clickInWindow(kAbstractSwitch);
    clickInWindow(kOwnPicturesName);
    expectSaved("collecties.ini", "1;001;Natuur;;\r\n0;002;Abstract;;\r\n");
    expectSaved("images.ini", "2512140020001;002;Golven;Tolvan;;3;");
    screenshot("03-collections");
}

void FirstHour::ownCollectionFromAFolder()
{
    const std::string folder = pictures_.path().toStdString();
    writeBytes(folder + "/Strand.JPG", file("images/2512140010001.jpg"));
    writeBytes(folder + "/Zee.png", file("images/2512149010001.png"));
    writeBytes(folder + "/notities.txt", "geen foto");

    clickInWindow(kNewLinkedCollection);
    const Spot dialog = waitForWindow("Eigen Collectie Maken");
    click(kDialogName, dialog);
    type("Vakantie");
    click(kDialogBrowse, dialog);
    // The folder browser opens with its folder field ready for typing.
    waitForWindow("Select a folder");
    type(folder);
    key("Return");
    EXPECT_TRUE(waitServing([&] { return !observer_.windowShown("Select a folder"); }));
    screenshot("04-own-collection-dialog");
    click(kDialogSave, dialog);
    EXPECT_TRUE(waitServing([&] { return !observer_.windowShown("Eigen Collectie Maken"); }));

    expectSaved("collecties.ini", "1;801;Vakantie;" + folder + ";\r\n");
    const std::string day = today("yyMMdd");
    for (const std::string &picture : {"Strand;Gebruiker;Strand.jpg;1;", "Zee;Gebruiker;Zee.png;1;"})
        expectSaved("images.ini", ";801;" + picture);
    expectSaved("images.ini", day + "8010001;801;");
    expectSaved("images.ini", day + "8010002;801;");
    EXPECT_FALSE(fileHas("images.ini", "notities")) << "only pictures";
    screenshot("05-own-collection");
}

void FirstHour::dropFromARealDrag()
{
    clickInWindow(kOwnPicturesName);
    const std::string picture = file("images/2512149010001.png");
    QTemporaryDir downloads;
    const QString dropped = downloads.path() + "/Zonnebloem.png";
    writeBytes(dropped.toStdString(), picture);
    DragSource source({QUrl::fromLocalFile(dropped)});
    source.showAndWait();
    const Spot corner = waitForWindow("Tolvan", [](const Place &place) { return place.width == 700 && place.height == 500; });
    ASSERT_TRUE(source.dragTo(server_.name(), QPoint(corner.x + kPictureList.x, corner.y + kPictureList.y)))
        << "the drag did not end";
    source.hide();

    const std::string id = today("yyMMdd") + "9010001";
    dropped_ = "images/" + id + ".png";
    // The copy appears before its last bytes are written: wait for the whole file.
    EXPECT_TRUE(waitServing([&] { return file(dropped_) == picture; })) << program_.output();
    expectSaved("images.ini", id + ";901;Zonnebloem;");
    screenshot("06-drop");
}

void FirstHour::packageThroughTheAssociation()
{
    // A picture of its own, so that it cannot be the wallpaper already (the first change may
    // have shown any starter picture).
    QImage snow(400, 300, QImage::Format_RGB32);
    snow.fill(QColor(230, 240, 255));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && snow.save(&buffer, "JPG", 90));
    const std::string jpeg = encoded.toStdString();
    const std::string package = home_.path().toStdString() + "/Downloads/Winter 2010.tvp";
    writeBytes(package, packageBytes("Sneeuw", "Winter", packageId_, jpeg));
    const std::string wallpaper = file("Tolvan.bmp");
    ASSERT_EQ(openLikeTheDesktop(server_.name(), user_, package), "");

    expectSaved("images.ini", packageId_ + ";043;Sneeuw;Vorne;;1;");
    expectSaved("collecties.ini", "1;043;Winter;;\r\n");
    EXPECT_EQ(file("images/" + packageId_ + ".jpg"), jpeg);
    EXPECT_TRUE(fs::is_empty(program_.file("import")));
    // "Download instellen als achtergrond" is on in a fresh folder: the picture is the wallpaper.
    EXPECT_TRUE(waitServing([&] { return file("Tolvan.bmp") != wallpaper && rootShowsWallpaper().empty(); }))
        << rootShowsWallpaper();
    screenshot("07-package");
}

void FirstHour::switchToEnglish()
{
    clickInWindow(kSettingsTab);
    clickInWindow(kLanguageArrow);
    pause(500);
    // The open list finds the language by its first letters, whatever order the folder lists.
    type("English");
    key("Return");
    expectSaved("config.ini", "[taal]\r\ntaal=English\r\n");
    screenshot("08-english");
}

void FirstHour::addonStartedAndStopped()
{
    // The user unpacks an add-on into the program's "Addon" folder.
    const std::string folder = program_.file("Addon/ClockAddon");
    writeBytes(folder + "/ClockAddon", addon_test::addonScript(false));
    fs::permissions(folder + "/ClockAddon", fs::perms::owner_all);
    writeBytes(folder + "/config.ini",
               "[info]\r\nname=Klok\r\nversion=1.0\r\nby=Vorne\r\nurl=https://example.nl/klok\r\n");

    clickInWindow(kAddonTabEnglish);
    clickInWindow(kAddonStart);
    ASSERT_TRUE(waitServing([&] { return bool(std::ifstream(folder + "/pid") >> addonPid_); })) << program_.output();
    EXPECT_TRUE(addon_test::isRunning(addonPid_));
    screenshot("09-addon-started");
    clickInWindow(kAddonStop);
    EXPECT_TRUE(waitServing([&] { return !addon_test::isRunning(addonPid_); })) << "the add-on is stopped";
    fs::remove(folder + "/pid");
    screenshot("10-addon-stopped");
}

void FirstHour::onlineCheck()
{
    clickInWindow(kSettingsTabEnglish);
    clickInWindow(kCheckNow);
    EXPECT_TRUE(waitServing([&] { return file("check.dat") == kCheckFile.toStdString(); })) << program_.output();
    EXPECT_EQ(http_->paths(), std::vector<QByteArray>{"/tolvan/check.dat"});
    // The pop-up rises in the bottom right corner with the news.
    EXPECT_TRUE(waitServing([&] { return popupShown(true); })) << "no pop-up";
    const std::string nextCheck = QDate::currentDate().addDays(7).toString("dd-MM-yyyy").toStdString();
    expectSaved("config.ini", "datum=" + nextCheck + "\r\n");
    screenshot("11-online-check");
}

void FirstHour::exitThroughTheTray()
{
    // The pop-up withdraws by itself after ten seconds.
    EXPECT_TRUE(waitServing([&] { return !popupShown(false); }, 20000));
    const auto icon = trayIconCentre(observer_);
    ASSERT_TRUE(icon);
    const QString x = QString::number(icon->first);
    const QString y = QString::number(icon->second);
    ASSERT_TRUE(server_.run("xdotool", {"mousemove", x, y, "mousedown", "3", "sleep", "0.3", "mouseup", "3"}));
    // The tray menu opens below the icon at the top of the screen.
    const Spot menu = waitForWindow(
        "Tolvan", [](const Place &place) { return place.width > 200 && place.width < 400 && place.y < 100; });
    click(kMenuExit, menu);
    // The question is asked in the chosen language.
    const Spot question = waitForWindow("Please confirm");
    screenshot("12-exit");
    click(kConfirmYes, question);
    ASSERT_TRUE(waitServing([&] { return !program_.isRunning(); })) << program_.output();
    EXPECT_EQ(program_.output().find("Tolvan:"), std::string::npos) << "no message was shown:\n" << program_.output();

    savedCollections_ = file("collecties.ini");
    savedImages_ = file("images.ini");
    savedAddons_ = file("Addon.ini");
    EXPECT_EQ(savedAddons_, "1;Klok;ClockAddon\r\n") << "a found add-on starts with the program from now on";
    EXPECT_TRUE(fileHas("config.ini", "[taal]\r\ntaal=English\r\n"));
    EXPECT_TRUE(fileHas("config.ini", "imgnum=" + packageId_ + "\r\n")) << "the imported picture is the wallpaper";
    savedWallpaper_ = file("Tolvan.bmp");
}

void FirstHour::startAgain()
{
    ASSERT_TRUE(program_.start(server_.name(), user_));
    // Not a first run: the program starts in the tray.
    std::optional<std::pair<int, int>> icon;
    ASSERT_TRUE(waitServing([&] { return (icon = trayIconCentre(observer_)).has_value() || !program_.isRunning(); }));
    ASSERT_TRUE(icon) << program_.output();
    ASSERT_TRUE(waitServing([&] { return bool(std::ifstream(program_.file("Addon/ClockAddon/pid")) >> addonPid_); }))
        << "the add-on starts with the program";
    EXPECT_TRUE(addon_test::isRunning(addonPid_));
    EXPECT_FALSE(mainWindowShown());

    // Nothing of the hour is lost.
    EXPECT_EQ(file("collecties.ini"), savedCollections_);
    EXPECT_EQ(file("images.ini"), savedImages_);
    EXPECT_EQ(file("Addon.ini"), savedAddons_);
    for (const std::string &line : {"0;002;Abstract;;\r\n", "1;801;Vakantie;", "1;043;Winter;;\r\n"})
        EXPECT_TRUE(contains(savedCollections_, line)) << line;
    const std::vector<std::string> rows = {";801;Strand;", ";901;Zonnebloem;", packageId_ + ";043;Sneeuw;"};
    for (const std::string &row : rows)
        EXPECT_TRUE(contains(savedImages_, row)) << row;
    EXPECT_FALSE(file(dropped_).empty());
    EXPECT_FALSE(file("images/" + packageId_ + ".jpg").empty());
    EXPECT_TRUE(fileHas("config.ini", "[taal]\r\ntaal=English\r\n"));
    EXPECT_EQ(file("check.dat"), kCheckFile.toStdString());

    // A click on the tray icon opens the window, still in English.
    ASSERT_TRUE(server_.run("xdotool", {"mousemove", QString::number(icon->first), QString::number(icon->second),
                                        "click", "1"}));
    EXPECT_TRUE(waitServing([&] { return mainWindowShown(); }));
    EXPECT_TRUE(waitServing([&] { return rootShowsWallpaper().empty(); })) << rootShowsWallpaper();
    EXPECT_TRUE(file("Tolvan.bmp") == savedWallpaper_) << "the wallpaper of the hour is shown again";
    screenshot("13-restart");
    EXPECT_TRUE(program_.isRunning()) << program_.output();
    expectNoSanitizerReport(program_);
}

TEST_F(FirstHour, ANewUsersFirstHourIsKeptAcrossARestart)
{
    const std::pair<const char *, void (FirstHour::*)()> steps[] = {
        {"start and first-run merge", &FirstHour::startAndFirstRun},
        {"first change and switching collections", &FirstHour::firstChangeAndSwitching},
        {"own collection from a folder", &FirstHour::ownCollectionFromAFolder},
        {"pictures dropped from a real drag", &FirstHour::dropFromARealDrag},
        {"package through the association", &FirstHour::packageThroughTheAssociation},
        {"switching to English", &FirstHour::switchToEnglish},
        {"add-on started and stopped", &FirstHour::addonStartedAndStopped},
        {"online check", &FirstHour::onlineCheck},
        {"exit through the tray", &FirstHour::exitThroughTheTray},
        {"start again", &FirstHour::startAgain},
    };
    for (const auto &[name, step] : steps) {
        SCOPED_TRACE(name);
        (this->*step)();
        if (HasFatalFailure())
            return;
    }
}

} // namespace
} // namespace tolvan
