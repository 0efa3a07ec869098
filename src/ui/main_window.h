#pragma once

#include "core/clock.h"
#include "schedule/load_sampler.h"
#include "ui/app_context.h"
#include "ui/change_report_view.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTabWidget;

namespace tolvan {

class AddonPage;
class CollectionsPage;
class CalendarPage;
class OnlineWiring;
class ChangeTimers;
class CollectionsController;
class SettingsController;
class InfoPage;
class SettingsPage;
class TitleBar;
class TForm2;
class TForm3;
class GlobalHotKey;
class PackageImportController;
class ProgramEnd;
class ProgramSaver;
class WallpaperChange;
class StatusLine;
class TrayIconController;
class UpdateMessageHandler;
class OnceNotices;

// The main window: a borderless window with a drawn title strip, five tabs and a
// row of buttons, reached through its tray icon. It owns the program's data and wires
// the pages, the tray, the timers and the messages; each part does its own work.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(ProgramFolder folder, QWidget *parent = nullptr);
    ~TForm1() override;

    // The start-up sequence; runs once, right after construction.
    void FormCreate();

    AppContext &context() { return ctx_; }
    // The "Collecties" page's behaviour; also what the own-collection dialog works on.
    CollectionsController &collectionsPage() { return *collections_; }
    TrayIconController &tray() { return *tray_; }
    ProgramSaver &saver() { return *saver_; }
    ProgramEnd &programEnd() { return *end_; }
    PackageImportController &packageImport() { return *imports_; }
    UpdateMessageHandler &updateMessages() { return *messages_; }

    // Loads a language and puts its texts on the controls.
    void Taal(const std::string &name);
    // Composes the wallpaper for a picture, writes "Tolvan.bmp" and shows it. False when
    // the picture's file is missing (after marking it) or an error was reported: the
    // caller's remaining steps are skipped.
    bool WisselWall(const std::string &imageId, const std::string &title);
    // Hands the "Collecties" page its own-collection dialog (made after the start-up sequence).
    void useOwnCollectionDialog(TForm2 *dialog);
    // Hands the window the notification pop-up that the online check fills and slides.
    void useNotificationPopup(TForm3 *popup);

    QTabWidget *PageControl1 = nullptr;
    CollectionsPage *TabSheet1 = nullptr;
    SettingsPage *TabSheet2 = nullptr;
    CalendarPage *TabSheet3 = nullptr;
    AddonPage *TabSheet4 = nullptr;
    InfoPage *TabSheet5 = nullptr;
    QPushButton *Button4 = nullptr; // site
    QPushButton *Button6 = nullptr; // mail
    QPushButton *Button1 = nullptr; // change the wallpaper

    // Language names of the "*.lng" files, in directory order.
    std::vector<std::string> languageList;

public slots:
    void Button1Click();
    // The change command asked for by the user (button, hot key, tray, menu, --change): when
    // the load gate skips it, the window's status and the tray hint say so for a few seconds.
    void changeAskedByUser();
    // The same for a command that waits for the change: `ended` is told, once the change it asked
    // for has ended, whether it was made.
    void changeAskedByCommand(const std::function<void(bool)> &ended);
    void PNGButton1Click();
    void PNGButton2Click();
    void PNGButton3Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    // The pages' own behaviour, and what the window does for them.
    void connectPages();
    // Where the window opens (see placeMainWindow); `stored` when config.ini has a position.
    void placeWindow(bool stored);
    void showOnTab(int index);
    // Runs one start-up step; an error is reported and start-up goes on.
    void runStep(const std::function<void()> &step);
    void applyLanguageToControls();

    AppContext ctx_;
    ChangeReportView report_{ctx_, this}; // what the wallpaper change reports, shown
    WallpaperChange *change_ = nullptr; // selecting, reading, composing and showing the wallpaper
    CollectionsController *collections_ = nullptr;
    SettingsController *settings_ = nullptr;
    SystemClock clock_;
    ChangeTimers *timers_ = nullptr; // Timer1 with its arming, and the one-second tick
    LoadSampler sampler_;
    GlobalHotKey *hotKey_ = nullptr;
    TitleBar *titleBar_ = nullptr;
    OnlineWiring *online_ = nullptr; // the online check and its news
    StatusLine *statusLine_ = nullptr;
    TrayIconController *tray_ = nullptr;
    ProgramSaver *saver_ = nullptr;
    ProgramEnd *end_ = nullptr; // "Afsluiten", --quit and the end of the session
    PackageImportController *imports_ = nullptr;
    UpdateMessageHandler *messages_ = nullptr; // "Tolvan update" from the importer and --show/--change/--quit
    OnceNotices *onceNotices_ = nullptr;
};

} // namespace tolvan
