#include "change/canvas_give_back.h"

#include "change/off_thread_runner.h"
#include "wallpaper/composition.h"

#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tolvan {

CanvasGiveBack::CanvasGiveBack(CompositionBuffers &buffers, OffThreadRunner *runner, QObject *parent,
                               std::chrono::milliseconds after)
    : QObject(parent), buffers_(buffers), runner_(runner), wait_(new QTimer(this))
{
    wait_->setSingleShot(true);
    wait_->setInterval(after);
    connect(wait_, &QTimer::timeout, this, [this] { giveBack(); });
    connect(runner_, &OffThreadRunner::idle, wait_, qOverload<>(&QTimer::start));
}

void CanvasGiveBack::giveBack()
{
    // A job under way uses the buffers; its end starts the wait again.
    if (runner_->busy())
        return;
    buffers_ = CompositionBuffers{};
#ifdef __GLIBC__
    // The allocator keeps freed memory for reuse; the point here is to hand it back.
    malloc_trim(0);
#endif
}

} // namespace tolvan
