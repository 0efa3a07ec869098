/*
 * Forwards Qt's screen events to the single monitorsChanged() signal: screens added or removed, a
 * change of primary screen, and size changes of each screen, including screens that appear later.
 */
#include "platform/monitor_watcher.h"

#include <QGuiApplication>
#include <QScreen>

namespace tolvan {

MonitorWatcher::MonitorWatcher(QObject *parent)
    : QObject(parent)
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Without a QGuiApplication nothing is connected, so this object never emits
    // monitorsChanged().
    if (!application)
        return;
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        // The new screen is watched first, so that its own size changes are reported as well.
        watchScreen(screen);
        emit monitorsChanged();
    });
    connect(application, &QGuiApplication::screenRemoved, this, &MonitorWatcher::monitorsChanged);
    connect(application, &QGuiApplication::primaryScreenChanged, this, &MonitorWatcher::monitorsChanged);
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
}

void MonitorWatcher::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &MonitorWatcher::monitorsChanged);
}

} // namespace tolvan
