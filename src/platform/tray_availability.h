#pragma once

#include <QObject>
#include <QTimer>

namespace tolvan {

// Whether the desktop offers a notification area, and the moment one appears: an XEmbed tray on
// X11 (a panel's tray, trayer, stalonetray) or a StatusNotifierItem host on the session bus
// (KDE Plasma, wlroots bars, GNOME with the AppIndicator extension). A tray often starts after
// the programs of the session's autostart.
//
// The window toolkit decides once, when the first tray icon is made, which kind of icon it
// makes; so the icon should be made only once a tray is known to be there.
class TrayAvailability : public QObject {
    Q_OBJECT
public:
    explicit TrayAvailability(QObject *parent = nullptr);

    // Asks now (an X request and, with a StatusNotifier watcher on the bus, a D-Bus call).
    static bool isAvailable();
    // From now on, looks once a second; trayAppeared() follows, once, when a tray is there.
    void watch();

signals:
    void trayAppeared();

private:
    void look();

    QTimer poll_;
};

} // namespace tolvan
