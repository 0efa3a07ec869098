#pragma once

#include <QObject>

class QScreen;

namespace tolvan {

// Tells when the set of monitors or their sizes change while the program runs.
class MonitorWatcher : public QObject {
    Q_OBJECT

public:
    explicit MonitorWatcher(QObject *parent = nullptr);

signals:
    // A monitor came or went, the primary monitor changed, or a monitor changed size.
    void monitorsChanged();

private:
    void watchScreen(QScreen *screen);
};

} // namespace tolvan
