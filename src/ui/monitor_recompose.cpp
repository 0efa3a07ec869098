#include "ui/monitor_recompose.h"

#include "platform/monitor_watcher.h"

#include <QTimer>

namespace tolvan {

MonitorRecompose::MonitorRecompose(MonitorWatcher *watcher, std::function<void()> recompose, QObject *parent)
    : QObject(parent)
    , recompose_(std::move(recompose))
    , settle_(new QTimer(this))
{
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMs);
    // Every change starts the wait anew, so only the last of a burst leads to the recompose.
    connect(watcher, &MonitorWatcher::monitorsChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, [this] { recompose_(); });
}

} // namespace tolvan
