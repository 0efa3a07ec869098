#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tolvan::test {

// The application object timers need; made once for the test program.
inline QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "schedule_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until the signal arrives or, as a guard against a hang,
// capMs have passed; true when the signal arrived.
template <typename Sender, typename Signal>
bool waitForSignal(const Sender *sender, Signal signal, int capMs = 5000)
{
    QEventLoop loop;
    bool arrived = false;
    QObject::connect(sender, signal, &loop, [&] {
        arrived = true;
        loop.quit();
    });
    QTimer::singleShot(capMs, &loop, &QEventLoop::quit);
    loop.exec();
    return arrived;
}

// Runs the event loop for a short while, to let pending timers have their turn.
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace tolvan::test
