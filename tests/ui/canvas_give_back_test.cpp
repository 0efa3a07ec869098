// The kept canvas is given back after a quiet spell of the change thread, never while a job runs,
// and the next change takes it anew and composes the same canvas.
#include "change/canvas_give_back.h"
#include "change/off_thread_runner.h"
#include "wallpaper/composition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace tolvan;
using namespace std::chrono_literals;

namespace {

// Handles the window's events for `time`.
void handleEventsFor(std::chrono::milliseconds time)
{
    // Each pass handles waiting events for at most 5 ms and then sleeps 1 ms; the give-back timer
    // fires only while events are handled, so waiting without this loop would never give the
    // canvas back.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
}

// A loader that never finds a picture, so each composition uses only the picture passed in.
const PictureLoader kNoSecond = [](const std::string &) -> std::optional<Bitmap> { return std::nullopt; };

CompositionInput oneMonitor()
{
    CompositionInput input;
    // One 320 x 200 monitor gives a canvas of 320 * 200 * 3 = 192000 bytes, the size checked while
    // the canvas is kept.
    input.monitors = {{320, 200}};
    input.placement = Placement::Overlappend;
    return input;
}

Bitmap picture()
{
    Bitmap bitmap(400, 300);
    for (std::size_t i = 0; i < bitmap.byteSize(); ++i)
        bitmap.data()[i] = static_cast<std::uint8_t>(i * 7 / 3);
    return bitmap;
}

} // namespace

TEST(CanvasGiveBack, GivesTheCanvasBackAfterTheChangeThreadWasQuietAndTheNextChangeTakesItAgain)
{
    OffThreadRunner runner;
    CompositionBuffers buffers;
    // A wait of 1000 ms: after 50 ms the canvas is still held, and after 1550 ms in all it has
    // been given back.
    CanvasGiveBack giveBack(buffers, &runner, nullptr, 1000ms);

    runner.run([&] { composeWallpaperInto(buffers, oneMonitor(), picture(), kNoSecond); });
    // A copy of the first canvas, compared with the one the next change composes.
    const Bitmap first = buffers.canvas;
    ASSERT_EQ(first.width(), 320);
    handleEventsFor(50ms);
    EXPECT_EQ(buffers.canvas.byteSize(), 320u * 200 * 3) << "kept between changes that follow closely";
    handleEventsFor(1500ms);
    EXPECT_TRUE(buffers.canvas.isEmpty()) << "given back after the quiet spell";
    EXPECT_EQ(buffers.canvas.byteSize(), 0u);

    runner.run([&] { composeWallpaperInto(buffers, oneMonitor(), picture(), kNoSecond); });
    EXPECT_TRUE(buffers.canvas == first) << "the next change composes on a canvas of its own";
}

TEST(CanvasGiveBack, KeepsTheCanvasWhileAJobRunsAndWaitsAnewAfterIt)
{
    OffThreadRunner runner;
    CompositionBuffers buffers;
    // A short wait of 100 ms, so a job lasting about 500 ms runs well past it.
    CanvasGiveBack giveBack(buffers, &runner, nullptr, 100ms);
    runner.run([&] { composeWallpaperInto(buffers, oneMonitor(), picture(), kNoSecond); });

    // A job that starts at once holds the canvas well past the wait.
    std::atomic<bool> sawCanvas = true;
    // Started from the event loop, the job runs 50 steps of 10 ms and checks at each step that the
    // canvas is still there.
    QTimer::singleShot(0, [&] {
        runner.run([&] {
            for (int i = 0; i < 50; ++i) {
                std::this_thread::sleep_for(10ms);
                if (buffers.canvas.isEmpty())
                    sawCanvas = false;
            }
        });
    });
    handleEventsFor(50ms);
    EXPECT_TRUE(sawCanvas) << "the canvas was taken from a running job";
    // The job is expected to have ended by the time the 50 ms of event handling return.
    EXPECT_FALSE(runner.busy());
    // The wait begins again at the end of the job, so the canvas is given back within the
    // following second.
    handleEventsFor(1000ms);
    EXPECT_TRUE(buffers.canvas.isEmpty()) << "the job's end started the wait again";
}
