/*
 * Keeps the load graph as a 32-bit RGB image that is changed in place through raw scan-line
 * pointers. The constructor paints the background and the grey frame once. Each addSample then
 * shifts the plot one pixel left and paints the newest column, so older bars move left and drop
 * off at column 1. The threshold line is a separate one-row image, placed by a row offset that
 * uses the same halving and rounding as the bar height.
 */
#include "schedule/load_graph.h"

#include "core/arithmetic.h"
#include "schedule/load_guard.h"

#include <cstring>

namespace tolvan {

namespace {

// Rows are read and written as QRgb arrays, which only holds for Format_RGB32 images like the ones
// made here.
QRgb *pixels(QImage &image, int row)
{
    return reinterpret_cast<QRgb *>(image.scanLine(row));
}

} // namespace

LoadGraph::LoadGraph() : image_(kWidth, kHeight, QImage::Format_RGB32)
{
    image_.fill(kBackground);
    // The frame: the polyline (0,0) (0,51) (120,51) (120,0) (0,0).
    const int right = kNewestColumn + 1;
    const int bottom = kBottomRow + 1;
    for (int x = 0; x <= right; ++x) {
        pixels(image_, 0)[x] = kFrame;
        pixels(image_, bottom)[x] = kFrame;
    }
    for (int y = 0; y <= bottom; ++y) {
        pixels(image_, y)[0] = kFrame;
        pixels(image_, y)[right] = kFrame;
    }
}

int LoadGraph::barHeight(long double percent)
{
    // A load of 75 % gives 37.5, which bankersRound makes 38 pixels; clampLoad first limits the
    // load to 0..100, so heights stay within 0..50.
    return static_cast<int>(bankersRound(clampLoad(percent) / 2));
}

void LoadGraph::addSample(long double percent)
{
    scroll();
    drawBar(barHeight(percent));
}

void LoadGraph::scroll()
{
    // Columns 2..119 of rows 1..50 move to columns 1..118.
    const std::size_t bytes = static_cast<std::size_t>(kNewestColumn - 1) * sizeof(QRgb);
    for (int y = 1; y <= kBottomRow; ++y) {
        QRgb *row = pixels(image_, y);
        std::memmove(row + 1, row + 2, bytes);
    }
}

void LoadGraph::drawBar(int height)
{
    // The whole plot column is cleared, so that neither the frame above it nor the
    // foot of the previous bar stays behind.
    for (int y = 1; y <= kBottomRow; ++y)
        pixels(image_, y)[kNewestColumn] = y > kBottomRow - height ? kBar : kBackground;
}

QImage makeThresholdLine()
{
    QImage line(LoadGraph::kWidth, 1, QImage::Format_RGB32);
    line.fill(LoadGraph::kBackground);
    QRgb *row = reinterpret_cast<QRgb *>(line.scanLine(0));
    for (int x = 0; x < LoadGraph::kNewestColumn; ++x)
        row[x] = 0xFFFF0000;
    return line;
}

ThresholdLinePlacement placeThresholdLine(int graphTop, int threshold, bool lineShown)
{
    const auto half = bankersRound(static_cast<long double>(threshold) / 2);
    // Threshold 75 gives half 38 and top graphTop + 12; the threshold itself is not clamped here.
    return {graphTop + LoadGraph::kBottomRow - static_cast<int>(half), lineShown};
}

} // namespace tolvan
