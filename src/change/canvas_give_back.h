#pragma once

#include <QObject>

#include <chrono>

class QTimer;

namespace tolvan {

class OffThreadRunner;
struct CompositionBuffers;

// Gives the canvas kept from one change to the next back to the system once the change thread
// has had nothing to do for a while: in the tray between changes the program then holds no
// monitor-sized buffer. The next change takes the memory anew (CompositionBuffers regrow).
// Nothing is given back while a job runs; every job that ends starts the wait again.
class CanvasGiveBack : public QObject {
public:
    static constexpr std::chrono::milliseconds kAfter{60000};

    // `buffers` and `runner` must outlive this object.
    CanvasGiveBack(CompositionBuffers &buffers, OffThreadRunner *runner, QObject *parent,
                   std::chrono::milliseconds after = kAfter);

private:
    void giveBack();

    CompositionBuffers &buffers_;
    OffThreadRunner *runner_;
    QTimer *wait_;
};

} // namespace tolvan
