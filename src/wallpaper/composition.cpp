#include "wallpaper/composition.h"

#include "wallpaper/calendar.h"
#include "wallpaper/canvas_copy.h"
#include "wallpaper/picture_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

namespace tolvan {

namespace {

bool hasArea(const Size &size) { return size.width > 0 && size.height > 0; }

// The usual single placement: the picture copied one to one, once. Only the rows that
// reach the canvas are then resized, straight onto it, so the picture never exists whole at
// its placed size.
bool isSinglePlacement(const PlacementPlan &plan)
{
    return !plan.duplicate && plan.source.width() == plan.target.width() &&
           plan.source.height() == plan.target.height();
}

// A plan whose resize is made at all: not empty, and not absurdly large.
bool isResizable(const PlacementPlan &plan)
{
    return hasArea(plan.resized) &&
           static_cast<long long>(plan.resized.width) * plan.resized.height <= kMaxResizedPixels;
}

// The rows [copy.top, copy.bottom) of the resized picture that a single placement puts on the
// canvas, and the sink that copies each onto it.
struct CanvasRows {
    ClippedCopy copy;
    ResizedRow sink;
};

CanvasRows canvasRows(const PlacementPlan &plan, Bitmap &canvas)
{
    const ClippedCopy copy = clipOneToOne(plan.resized, plan.source, {canvas.width(), canvas.height()}, plan.target);
    const std::size_t offset = static_cast<std::size_t>(copy.left) * 3;
    const std::size_t bytes = static_cast<std::size_t>(copy.right - copy.left) * 3;
    Bitmap *to = &canvas;
    return {copy, [to, copy, offset, bytes](int y, const std::uint8_t *row) {
                std::memcpy(to->row(y + copy.dy) + static_cast<std::size_t>(copy.left + copy.dx) * 3, row + offset,
                            bytes);
            }};
}

// Resizes `picture` as the plan says and copies the plan's rectangles onto the canvas.
void applyPlan(const PlacementPlan &plan, const Bitmap &picture, Bitmap &canvas, Bitmap &resized,
               const Resizer &resize)
{
    if (!isResizable(plan))
        return;
    const auto *function = resize.target<void (*)(const Bitmap &, Bitmap &)>();
    if (function && *function == SmoothResize && isSinglePlacement(plan)) {
        const CanvasRows rows = canvasRows(plan, canvas);
        if (!rows.copy.isEmpty())
            SmoothResizeRows(picture, plan.resized, rows.copy.top, rows.copy.bottom, rows.sink);
        return;
    }
    resized.resizeForOverwrite(plan.resized.width, plan.resized.height);
    resize(picture, resized);
    copyRect(resized, plan.source, canvas, plan.target);
    if (plan.duplicate)
        copyRect(resized, plan.source, canvas, *plan.duplicate);
}

void placeTiles(const Bitmap &picture, Bitmap &canvas)
{
    const TileCounts counts = tileCounts(canvas.width(), canvas.height(), picture.width(), picture.height());
    for (int r = 0; r <= counts.rows; ++r)
        for (int c = 0; c <= counts.columns; ++c)
            copyWhole(picture, canvas, c * picture.width(), r * picture.height());
}

} // namespace

Size canvasSize(const std::vector<Size> &monitors)
{
    if (monitors.empty())
        return {};
    if (monitors.size() == 1)
        return monitors[0];
    Size size;
    for (const Size &monitor : monitors) {
        size.width += monitor.width;
        size.height = std::max(size.height, monitor.height);
    }
    return size;
}

std::optional<SecondPicture> findSecondPicture(const std::vector<std::string> &rotation,
                                               const std::string &currentId, const PictureLoader &load)
{
    return findNextPicture(rotation, currentId, {currentId}, load);
}

std::optional<SecondPicture> findNextPicture(const std::vector<std::string> &rotation, const std::string &afterId,
                                             const std::vector<std::string> &taken, const PictureLoader &load)
{
    const auto after = std::find(rotation.begin(), rotation.end(), afterId);
    const std::size_t count = rotation.size();
    const std::size_t start = after != rotation.end() ? static_cast<std::size_t>(after - rotation.begin()) + 1 : 0;

    for (std::size_t i = 0; i < count; ++i) {
        const std::string &id = rotation[(start + i) % count];
        if (std::find(taken.begin(), taken.end(), id) != taken.end())
            continue;
        std::optional<Bitmap> candidate = load(id);
        if (candidate && qualifiesAsSecondPicture(candidate->width(), candidate->height()))
            return SecondPicture{id, std::move(*candidate)};
    }
    return std::nullopt;
}

Bitmap composeWallpaper(const CompositionInput &input, const Bitmap &picture, const PictureLoader &loadSecond,
                        const Resizer &resize)
{
    CompositionBuffers buffers;
    composeWallpaperInto(buffers, input, picture, loadSecond, resize);
    return std::move(buffers.canvas);
}

namespace {

// The canvas of the monitors filled with the background, but for where `written` puts pixels
// (the caller writes all of them); false (and an empty canvas) when there is nothing to compose on.
bool prepareCanvas(Bitmap &canvas, const CompositionInput &input, const ClippedCopy &written = {})
{
    const Size size = canvasSize(input.monitors);
    if (!hasArea(size) || !hasArea(input.monitors[0])) {
        canvas.resizeForOverwrite(0, 0);
        return false;
    }
    canvas.resizeForOverwrite(size.width, size.height);
    const Rgb &background = kWallpaperBackground;
    if (written.isEmpty())
        canvas.fill(background.red, background.green, background.blue);
    else
        canvas.fillAround(background.red, background.green, background.blue, written.left + written.dx,
                          written.top + written.dy, written.right + written.dx, written.bottom + written.dy);
    return true;
}

bool hasTwoMonitors(const CompositionInput &input) { return input.monitors.size() == 2; }
bool hasFurtherMonitors(const CompositionInput &input) { return input.monitors.size() > 1; }

// The plan of the picture itself, for every size class but tiles. With three or more monitors
// it is the plan of the first monitor; the others follow in finishCanvas().
PlacementPlan picturePlan(const CompositionInput &input, SizeClass sizeClass, Size picture)
{
    const Size size = canvasSize(input.monitors);
    if (sizeClass == SizeClass::Panorama && hasFurtherMonitors(input))
        return planPanorama(picture.width, picture.height, size.width, size.height);
    const Size first = input.monitors[0];
    const bool duplicate = hasTwoMonitors(input) && input.sameOnBothScreens;
    return planOnMonitor(input.placement, picture.width, picture.height, first.width, first.height, 0,
                         duplicate ? std::optional<int>(input.monitors[1].width) : std::nullopt);
}

// The left edge of each monitor on the canvas: side by side, in the list's order.
std::vector<int> monitorLefts(const std::vector<Size> &monitors)
{
    std::vector<int> lefts;
    int left = 0;
    for (const Size &monitor : monitors) {
        lefts.push_back(left);
        left += monitor.width;
    }
    return lefts;
}

// With three or more monitors and "2 x dezelfde", a monitor of another size than the first
// gets the picture composed anew for its own size, so the whole picture is needed.
bool needsWholePicture(const CompositionInput &input, SizeClass sizeClass)
{
    if (input.monitors.size() < 3 || !input.sameOnBothScreens || sizeClass != SizeClass::Normal)
        return false;
    return std::any_of(input.monitors.begin() + 1, input.monitors.end(),
                       [&](const Size &monitor) { return monitor != input.monitors[0]; });
}

// Three or more monitors with "2 x dezelfde": every further monitor shows what the first shows,
// composed for its own size. A monitor of the first one's size gets a copy of its part.
void repeatOnFurtherMonitors(CompositionBuffers &buffers, const CompositionInput &input, const Bitmap *picture,
                             const Resizer &resize)
{
    const Size first = input.monitors[0];
    const std::vector<int> lefts = monitorLefts(input.monitors);
    for (std::size_t k = 1; k < input.monitors.size(); ++k) {
        const Size monitor = input.monitors[k];
        if (!hasArea(monitor))
            continue;
        if (monitor == first) {
            copyRect(buffers.canvas, {0, 0, first.width, first.height}, buffers.canvas,
                     {lefts[k], 0, lefts[k] + first.width, first.height});
        } else if (picture) {
            applyPlan(planOnMonitor(input.placement, picture->width(), picture->height(), monitor.width,
                                    monitor.height, lefts[k]),
                      *picture, buffers.canvas, buffers.resized, resize);
        }
    }
}

// "Verschillende": each further monitor gets the next suitable picture of the rotation list
// after the one before it, each picture once.
void placeFurtherPictures(CompositionBuffers &buffers, const CompositionInput &input, const PictureLoader &loadSecond,
                          const Resizer &resize)
{
    const std::vector<int> lefts = monitorLefts(input.monitors);
    std::vector<std::string> taken{input.currentId};
    for (std::size_t k = 1; k < input.monitors.size(); ++k) {
        const Size monitor = input.monitors[k];
        if (!hasArea(monitor))
            continue;
        const auto other = findNextPicture(input.rotation, taken.back(), taken, loadSecond);
        if (!other)
            return;
        applyPlan(planOnMonitor(input.placement, other->picture.width(), other->picture.height(), monitor.width,
                                monitor.height, lefts[k]),
                  other->picture, buffers.canvas, buffers.resized, resize);
        taken.push_back(other->id);
    }
}

// What follows the picture itself: the further monitors' own pictures, then the calendar.
// `picture` is the whole picture, or null when it was read row by row.
void finishCanvas(CompositionBuffers &buffers, const CompositionInput &input, SizeClass sizeClass,
                  const Bitmap *picture, const PictureLoader &loadSecond, const Resizer &resize)
{
    const Size first = input.monitors[0];
    if (sizeClass == SizeClass::Normal && hasFurtherMonitors(input)) {
        if (!input.sameOnBothScreens)
            placeFurtherPictures(buffers, input, loadSecond, resize);
        else if (!hasTwoMonitors(input))
            repeatOnFurtherMonitors(buffers, input, picture, resize);
    }
    if (input.calendar.show)
        drawCalendar(buffers.canvas, first.width, input.today, input.calendar);
}

} // namespace

void composeWallpaperInto(CompositionBuffers &buffers, const CompositionInput &input, const Bitmap &picture,
                          const PictureLoader &loadSecond, const Resizer &resize)
{
    if (!prepareCanvas(buffers.canvas, input))
        return;
    if (picture.isEmpty()) {
        if (input.calendar.show)
            drawCalendar(buffers.canvas, input.monitors[0].width, input.today, input.calendar);
        return;
    }
    const SizeClass sizeClass = classifyPicture(picture.width(), picture.height());
    if (sizeClass == SizeClass::Tile)
        placeTiles(picture, buffers.canvas);
    else
        applyPlan(picturePlan(input, sizeClass, {picture.width(), picture.height()}), picture, buffers.canvas,
                  buffers.resized, resize);
    finishCanvas(buffers, input, sizeClass, &picture, loadSecond, resize);
}

bool composeWallpaperStreamed(CompositionBuffers &buffers, const CompositionInput &input, PictureRows &picture,
                              const PictureLoader &loadSecond, const std::vector<StreamedTarget> &alongside)
{
    const Size size = picture.size();
    const Size canvas = canvasSize(input.monitors);
    if (!hasArea(size) || !hasArea(canvas) || !hasArea(input.monitors[0]))
        return false;
    const SizeClass sizeClass = classifyPicture(size.width, size.height);
    if (sizeClass == SizeClass::Tile || needsWholePicture(input, sizeClass))
        return false;
    const PlacementPlan plan = picturePlan(input, sizeClass, size);
    const bool resizable = isResizable(plan);
    if (resizable && !picture.canStream(plan.resized))
        return false;

    std::vector<StreamedTarget> targets = alongside;
    const bool single = isSinglePlacement(plan);
    ClippedCopy copy;
    if (resizable && single)
        copy = clipOneToOne(plan.resized, plan.source, canvas, plan.target);
    // The picture's rows cover their part of the canvas whole: the background goes only around it.
    prepareCanvas(buffers.canvas, input, copy);
    if (resizable && single) {
        if (!copy.isEmpty())
            targets.push_back({plan.resized, copy, &buffers.canvas});
    } else if (resizable) {
        // Placed twice (the duplicate on the second monitor): the picture at its placed size,
        // then copied as applyPlan() copies it.
        buffers.resized.resizeForOverwrite(plan.resized.width, plan.resized.height);
        targets.push_back(wholeBitmapTarget(buffers.resized));
    }
    picture.feed(targets);
    if (resizable && !single) {
        copyRect(buffers.resized, plan.source, buffers.canvas, plan.target);
        if (plan.duplicate)
            copyRect(buffers.resized, plan.source, buffers.canvas, *plan.duplicate);
    }
    finishCanvas(buffers, input, sizeClass, nullptr, loadSecond, Resizer(SmoothResize));
    return true;
}

} // namespace tolvan
