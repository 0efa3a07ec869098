#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

namespace tolvan {

// Tells a single click on the tray icon from a double click. Qt reports the first
// click of a double click as a single click (Trigger) too, so a single click counts
// only when no second click follows within the double-click interval. An XEmbed tray
// reports the second click as DoubleClick; a StatusNotifierItem host only knows
// activations, so there two Triggers within the interval are the double click.
class TrayClicks : public QObject {
    Q_OBJECT
public:
    explicit TrayClicks(QSystemTrayIcon *icon);

    // What the tray icon reported.
    void activated(QSystemTrayIcon::ActivationReason reason);

signals:
    void singleClick();
    void doubleClick();

private:
    QTimer pending_;
};

} // namespace tolvan
