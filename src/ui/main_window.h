#pragma once

#include "change/change_report.h"
#include "core/clock.h"
#include "schedule/load_sampler.h"
#include "ui/app_context.h"
#include "wallpaper/bitmap.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QSystemTrayIcon;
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
class TrayMenu;
class GlobalHotKey;
class UpdateMessageServer;
class WallpaperChange;
class SaveDebouncer;
class StatusLine;
class TrayAvailability;
class OnceNotices;

// The main window: a borderless window with a drawn title strip, five tabs and a
// row of buttons, reached through its tray icon. It owns the program's data and wires
// the pages, the tray, the timers and the messages; each page does its own work.
class TForm1 : public QWidget, private ChangeReport {
    Q_OBJECT
public:
    explicit TForm1(ProgramFolder folder, QWidget *parent = nullptr);
    ~TForm1() override;

    // The start-up sequence; runs once, right after construction.
    void FormCreate();

    AppContext &context() { return ctx_; }
    // The "Collecties" page's behaviour; also what the own-collection dialog works on.
    CollectionsController &collectionsPage() { return *collections_; }

    // Saves both tables and all settings. False (after telling the user) on failure.
    bool UpdCollecties();
    // The full save without the message: throws on failure.
    void saveEverything();
    // Loads a language and puts its texts on the controls.
    void Taal(const std::string &name);
    // Composes the wallpaper for a picture, writes "Tolvan.bmp" and shows it. False when
    // the picture's file is missing (after marking it) or an error was reported: the
    // caller's remaining steps are skipped.
    bool WisselWall(const std::string &imageId, const std::string &title);
    // Imports every package waiting in the "import" folder.
    void Button3Click();
    // Makes package files open with the importer (per user).
    void Button2Click();
    // The "Tolvan update" message: lParam 999 imports the waiting packages, 1000 shows the
    // window on "Collecties".
    void WMMYMessage(qint64 wParam, qint64 lParam);
    // Hands the "Collecties" page its own-collection dialog (made after the start-up sequence).
    void useOwnCollectionDialog(TForm2 *dialog);
    // Hands the window the notification pop-up that the online check fills and slides.
    void useNotificationPopup(TForm3 *popup);

    // Tooltip of the tray icon: "Tolvan <version> - Vorne-Software", a line feed, the title.
    void setTrayHint(const std::string &title);
    QString trayHint() const;

    QTabWidget *PageControl1 = nullptr;
    CollectionsPage *TabSheet1 = nullptr;
    SettingsPage *TabSheet2 = nullptr;
    CalendarPage *TabSheet3 = nullptr;
    AddonPage *TabSheet4 = nullptr;
    InfoPage *TabSheet5 = nullptr;
    QPushButton *Button4 = nullptr; // site
    QPushButton *Button6 = nullptr; // mail
    QPushButton *Button1 = nullptr; // change the wallpaper
    QSystemTrayIcon *CoolTrayIcon1 = nullptr;
    TrayMenu *PopupMenu1 = nullptr;

    // Language names of the "*.lng" files, in directory order.
    std::vector<std::string> languageList;

public slots:
    void Button1Click();
    // The change command asked for by the user (button, hot key, tray, menu, --change): when
    // the load gate skips it, the window's status and the tray hint say so for a few seconds.
    void changeAskedByUser();
    void Afsluiten1Click();
    // --quit: saves everything and ends, as "Afsluiten" without the question. A failed save
    // is reported and the program stays.
    void quitWithoutAsking();
    // The end of the session (SIGTERM, SIGINT, SIGHUP, the session manager): saves everything
    // and ends; a failed save is only written to the error output, since nobody can answer.
    void endWithSession();
    // Whether one of the ways to end has run (the event loop is told to end).
    bool isExiting() const { return exiting_; }
    void CoolTrayIcon1Click();
    void PNGButton1Click();
    void PNGButton2Click();
    void PNGButton3Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    // The pages' own behaviour, and what the window does for them.
    void connectPages();
    // What the wallpaper change reports is shown here.
    void showPreview(const Bitmap &thumbnail) override;
    void showPictureInfo(const std::string &imageId) override;
    void picturesMissing() override;
    void message(const QString &text) override;
    void wallpaperShown(const std::string &title) override;
    void changeMade() override;
    void buildTray();
    // The tray icon, made once a tray is there (the toolkit picks the kind of icon then).
    void makeTrayIcon();
    void trayAppeared();
    // Without a tray the window is an ordinary one with a taskbar entry; with one, a tool
    // window reached through the icon.
    void useTaskbarEntry(bool entry);
    void saveAtSessionEnd();
    // True (and `end` follows a little later) while a change is under way.
    bool deferWhileChanging(void (TForm1::*end)());
    // Where the window opens (see placeMainWindow); `stored` when config.ini has a position.
    void placeWindow(bool stored);
    void showOnTab(int index);
    void FormDestroy();
    // From now on the user's changes are saved within seconds.
    void saveChangesSoon();
    // Runs one start-up step; an error is reported and start-up goes on.
    void runStep(const std::function<void()> &step);
    void applyLanguageToControls();
    bool isNormalState() const;

    AppContext ctx_;
    WallpaperChange *change_ = nullptr; // selecting, reading, composing and showing the wallpaper
    CollectionsController *collections_ = nullptr;
    SettingsController *settings_ = nullptr;
    SystemClock clock_;
    ChangeTimers *timers_ = nullptr; // Timer1 with its arming, and the one-second tick
    LoadSampler sampler_;
    UpdateMessageServer *updateServer_ = nullptr;
    GlobalHotKey *hotKey_ = nullptr;
    TitleBar *titleBar_ = nullptr;
    OnlineWiring *online_ = nullptr; // the online check and its news
    SaveDebouncer *saveDebouncer_ = nullptr;
    bool exiting_ = false;
    StatusLine *statusLine_ = nullptr;
    TrayAvailability *trayAvailability_ = nullptr;
    OnceNotices *onceNotices_ = nullptr;
    QString trayHint_;
};

} // namespace tolvan
