#pragma once

#include <QObject>
#include <QString>

#include <string>

class QSystemTrayIcon;
class QWidget;

namespace tolvan {

class AppContext;
class StatusLine;
class TrayAvailability;
class TrayMenu;

// The tray icon with its menu and its tooltip. The icon is made once a tray is there; until
// then the window is an ordinary one with a taskbar entry, and the status line says how to
// reach the program.
class TrayIconController : public QObject {
    Q_OBJECT
public:
    // `window` is the main window: its taskbar entry follows the tray, and it is the menu's parent.
    TrayIconController(const AppContext &context, QWidget *window, StatusLine *statusLine);

    // Start-up: the icon when a tray is there, else a taskbar entry until one appears.
    void showIconOrTaskbarEntry();
    bool hasIcon() const { return CoolTrayIcon1 != nullptr; }

    // Tooltip of the tray icon: "Tolvan <version> - Vorne-Software", a line feed, the title.
    void setTrayHint(const std::string &title);
    QString trayHint() const { return trayHint_; }
    // The tooltip says `text` for as long as the status line shows a report, then the hint again.
    void tellForAWhile(const QString &text);

    TrayMenu *PopupMenu1 = nullptr;
    QSystemTrayIcon *CoolTrayIcon1 = nullptr;

signals:
    // The menu's "Wissel achtergrond", or a double click on the icon.
    void changeAsked();
    // The window is wanted, on tab `index` (0 "Collecties" ... 4 "Info").
    void tabAsked(int index);
    // The menu's "Afsluiten".
    void quitAsked();

public slots:
    // A single click on the icon: the window on "Collecties".
    void CoolTrayIcon1Click();

private:
    void makeTrayIcon();
    void trayAppeared();
    // Without a tray the window is an ordinary one with a taskbar entry; with one, a tool
    // window reached through the icon.
    void useTaskbarEntry(bool entry);

    const AppContext &ctx_;
    QWidget *window_;
    StatusLine *statusLine_;
    TrayAvailability *trayAvailability_;
    QString trayHint_;
};

} // namespace tolvan
