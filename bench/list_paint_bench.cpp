// Repaint of the two lists of the "Collecties" page at 10,000 rows, scrolled: the
// time the user waits after a scroll step or a change of the current row.

#include "core/table.h"
#include "ui/collection_list.h"
#include "ui/picture_list_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times offscreen painting of the picture list and the collection list, each filled with 10,000
// generated rows, and times refilling the picture list. One QApplication serves all three
// benchmarks. Each benchmark fills its view from a table built here; paintScrolled then moves the
// vertical scroll bar a fixed step per iteration and renders the whole view into an image.
constexpr int kRows = 10000;

QApplication &application()
{
    // Static because the application keeps using argc and argv after it is constructed.
    static int argc = 1;
    static char name[] = "list_paint_bench";
    static char *argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        // Set before the application is made, so it needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

tolvan::Table pictureRows()
{
    tolvan::Table table = tolvan::makeImagesTable();
    table.setRowCount(kRows);
    const char *states[] = {"0", "1", "2", "3", "4", "5"};
    for (int row = 0; row < kRows; ++row) {
        // Four digits with leading zeros: row 42 gives 10042, then 0042.
        const std::string sequence = std::to_string(10000 + row).substr(1);
        table.row(row) = {"241215901" + sequence, "901", "Vakantiefoto nummer " + sequence, "Gebruiker", "",
                          states[row % 6]};
    }
    return table;
}

tolvan::Table collectionRows()
{
    tolvan::Table table = tolvan::makeCollectionsTable();
    table.setRowCount(kRows);
    for (int row = 0; row < kRows; ++row)
        table.row(row) = {row % 3 ? "1" : "0", row % 2 ? "012" : "950", "Collectie " + std::to_string(row), "", ""};
    return table;
}

// Each iteration scrolls one page further and paints the whole list.
void paintScrolled(benchmark::State &state, tolvan::GridView &view)
{
    view.resize(345, 313);
    view.show();
    QImage target(view.size(), QImage::Format_RGB32);
    QScrollBar *bar = view.verticalScrollBar();
    // Starts halfway down the scroll range.
    int position = bar->maximum() / 2;
    for (auto _ : state) {
        // Wraps within 0 to maximum: with a maximum of 9990, position 9980 becomes 10000 % 9991 =
        // 9.
        position = (position + 20) % (bar->maximum() + 1);
        bar->setValue(position);
        // The painter is ended before the pixels are handed on, and the same image is reused every
        // iteration.
        QPainter painter(&target);
        view.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_PictureListRepaint(benchmark::State &state)
{
    application();
    tolvan::PictureListView view(nullptr);
    view.setColumnWidths({0, 14, 300, 0, 0, 0});
    view.refill(pictureRows());
    view.setCell(2, kRows / 2);
    paintScrolled(state, view);
}
BENCHMARK(BM_PictureListRepaint)->Unit(benchmark::kMillisecond);

void BM_CollectionListRepaint(benchmark::State &state)
{
    application();
    tolvan::Table collections = collectionRows();
    tolvan::CollectionList view(nullptr);
    view.showTable(collections);
    view.setColumnWidths({14, 14, 255, 0, 0});
    paintScrolled(state, view);
}
BENCHMARK(BM_CollectionListRepaint)->Unit(benchmark::kMillisecond);

// Refilling the picture list with 10,000 pictures (a click on a large collection).
void BM_PictureListRefill(benchmark::State &state)
{
    application();
    tolvan::PictureListView view(nullptr);
    view.setColumnWidths({0, 14, 300, 0, 0, 0});
    const tolvan::Table rows = pictureRows();
    for (auto _ : state) {
        // The same view is refilled every iteration, so after the first it replaces 10,000 rows it
        // already holds.
        view.refill(rows);
        benchmark::DoNotOptimize(view.model()->rowCount());
    }
}
BENCHMARK(BM_PictureListRefill)->Unit(benchmark::kMillisecond);

} // namespace
