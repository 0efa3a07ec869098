#include "change/off_thread_runner.h"

#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace tolvan {

struct OffThreadRunner::Job {
    std::atomic<bool> finished = false; // set by the worker when the work has ended
    QEventLoop *loop = nullptr;         // the loop run() waits in, while it waits
};

namespace {

// Runs `loop` until `finished`. The loop is quit when the worker's end is handled; when the
// application is leaving (QCoreApplication::exit), loops return at once and handle nothing,
// so the flag, which the worker sets itself, is then polled.
void runLoopUntil(QEventLoop &loop, const std::atomic<bool> &finished)
{
    while (!finished) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

OffThreadRunner::OffThreadRunner(QObject *parent)
    : QObject(parent)
{
}

OffThreadRunner::~OffThreadRunner() = default;

void OffThreadRunner::finish(const std::shared_ptr<Job> &job)
{
    if (job->loop)
        job->loop->quit();
    if (current_ != job)
        return;
    current_.reset();
    emit idle();
}

// A run() reached from an event handled while another job's worker runs waits for that
// worker only, not for the caller that started it: that caller is below us on the stack.
void OffThreadRunner::waitUntilIdle()
{
    const std::shared_ptr<Job> running = current_;
    if (!running)
        return;
    QEventLoop loop;
    const auto connection = connect(this, &OffThreadRunner::idle, &loop, &QEventLoop::quit);
    runLoopUntil(loop, running->finished);
    disconnect(connection);
}

void OffThreadRunner::run(const std::function<void()> &work)
{
    waitUntilIdle();
    QEventLoop loop;
    const auto job = std::make_shared<Job>();
    job->loop = &loop;
    current_ = job;

    std::exception_ptr failure;
    std::thread worker([&work, &failure, job, this] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        job->finished = true;
        // Handled on the window's thread, which waits in the job's loop (or in one nested in it).
        QMetaObject::invokeMethod(this, [this, job] { finish(job); }, Qt::QueuedConnection);
    });
    runLoopUntil(loop, job->finished);
    worker.join();
    job->loop = nullptr; // the queued end, if still to come, must not touch this loop
    finish(job);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tolvan
