#include "ui/off_thread_runner.h"

#include <QEventLoop>

#include <exception>
#include <thread>

namespace tolvan {

namespace {

// Runs the loop until `done` holds; `done` is set by a queued call that also quits the loop.
void runLoopUntil(QEventLoop &loop, const bool &done)
{
    while (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

OffThreadRunner::OffThreadRunner(QObject *parent)
    : QObject(parent)
{
}

// A run() reached from an event handled while another job's worker runs waits for that
// worker only, not for the caller that started it: that caller is below us on the stack.
void OffThreadRunner::waitUntilIdle()
{
    if (!busy_)
        return;
    QEventLoop loop;
    bool done = false;
    const auto connection = connect(this, &OffThreadRunner::idle, &loop, [&] {
        done = true;
        loop.quit();
    });
    runLoopUntil(loop, done);
    disconnect(connection);
}

void OffThreadRunner::run(const std::function<void()> &work)
{
    waitUntilIdle();
    busy_ = true;

    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Handled on the window's thread, which is waiting in `loop` (or in a loop nested in it).
        QMetaObject::invokeMethod(
            this,
            [&] {
                done = true;
                busy_ = false;
                loop.quit();
                emit idle();
            },
            Qt::QueuedConnection);
    });
    runLoopUntil(loop, done);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tolvan
