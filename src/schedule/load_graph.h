#pragma once

#include <QImage>

namespace tolvan {

// The scrolling bar graph of the processor load (Image14): a grey frame around a
// plot area of columns 1 to 119 and rows 1 to 50; each sample scrolls the plot one
// pixel to the left and draws its bar in column 119, standing on row 50.
class LoadGraph {
public:
    static constexpr int kWidth = 122;
    static constexpr int kHeight = 52;
    static constexpr int kBottomRow = 50;
    static constexpr int kNewestColumn = 119;

    static constexpr QRgb kFrame = 0xFF808080;
    static constexpr QRgb kBackground = 0xFFFFFFFF;
    static constexpr QRgb kBar = 0xFF0000FF;

    LoadGraph();

    const QImage &image() const { return image_; }

    // Scrolls the plot and draws the bar of a load in percent: round(L / 2) pixels.
    void addSample(long double percent);
    // Bar height in pixels for a load in percent.
    static int barHeight(long double percent);

private:
    void scroll();
    void drawBar(int height);

    QImage image_;
};

// The threshold line (Image15): a 122 x 1 bitmap, red from column 0 up to column 119.
QImage makeThresholdLine();

// Where the threshold line lies over the graph: on the row a bar of the threshold's
// height reaches, that is graph top + 50 - round(threshold / 2); shown only while
// "Skip wissel bij belasting boven" is ticked.
struct ThresholdLinePlacement {
    int top = 0;
    bool visible = false;
};
ThresholdLinePlacement placeThresholdLine(int graphTop, int threshold, bool lineShown);

} // namespace tolvan
