#pragma once

#include <QObject>

class QSocketNotifier;

namespace tolvan {

// Turns SIGTERM, SIGINT and SIGHUP (a session's end, Ctrl+C, a closed terminal) into the
// signal quitRequested(), delivered from the event loop. The handler only writes the signal's
// number to a pipe; everything else (saving, ending) runs on the window's thread. One object a
// process; the default handling comes back when it goes.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    // Whether the handlers are in place (false when the pipe could not be made).
    bool isWatching() const { return notifier_ != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    void readPending();

    QSocketNotifier *notifier_ = nullptr;
};

} // namespace tolvan
