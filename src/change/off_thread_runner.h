#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace tolvan {

// Runs the heavy part of a wallpaper change (decoding, resizing, composing, writing files,
// talking to the desktop) on a worker thread while the window's thread goes on painting and
// handling timers. run() returns when the work is done, so the caller's steps keep their
// order. User input waits until then. One job runs at a time: a run() asked for while
// another is running (from a timer or message handled meanwhile) starts when its worker ends.
class OffThreadRunner : public QObject {
    Q_OBJECT
public:
    explicit OffThreadRunner(QObject *parent = nullptr);
    ~OffThreadRunner() override;

    // Runs `work` on a worker thread and waits for it, handling the window's events.
    // Rethrows what `work` threw.
    void run(const std::function<void()> &work);

    // True while a job's worker runs.
    bool busy() const { return current_ != nullptr; }

signals:
    void idle();

private:
    struct Job;
    void finish(const std::shared_ptr<Job> &job);
    void waitUntilIdle();

    std::shared_ptr<Job> current_; // the job whose worker runs
};

} // namespace tolvan
