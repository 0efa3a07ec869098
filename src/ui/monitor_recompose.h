#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace tolvan {

class MonitorWatcher;

// Has the wallpaper follow the monitors: when monitors come, go or change size, the current
// picture is composed again for the new list. A burst of changes (xrandr reports one change in
// several steps) gives one recompose, about a second after its last change.
class MonitorRecompose : public QObject {
public:
    // How long the monitors must stay unchanged before the recompose runs.
    static constexpr int SettleMs = 1000;

    MonitorRecompose(MonitorWatcher *watcher, std::function<void()> recompose, QObject *parent);

private:
    std::function<void()> recompose_;
    QTimer *settle_;
};

} // namespace tolvan
