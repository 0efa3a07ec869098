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
    if (monitors.size() == 2)
        return {monitors[0].width + monitors[1].width, std::max(monitors[0].height, monitors[1].height)};
    return monitors[0];
}

std::optional<SecondPicture> findSecondPicture(const std::vector<std::string> &rotation,
                                               const std::string &currentId, const PictureLoader &load)
{
    const auto current = std::find(rotation.begin(), rotation.end(), currentId);
    const bool listed = current != rotation.end();
    const std::size_t count = rotation.size();
    const std::size_t start = listed ? static_cast<std::size_t>(current - rotation.begin()) + 1 : 0;
    const std::size_t tries = listed ? count - 1 : count;

    for (std::size_t i = 0; i < tries; ++i) {
        const std::string &id = rotation[(start + i) % count];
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

// The canvas of the monitors filled with the background; false (and an empty canvas) when
// there is nothing to compose on.
bool prepareCanvas(Bitmap &canvas, const CompositionInput &input)
{
    const Size size = canvasSize(input.monitors);
    if (!hasArea(size) || !hasArea(input.monitors[0])) {
        canvas.resizeForOverwrite(0, 0);
        return false;
    }
    canvas.resizeForOverwrite(size.width, size.height);
    canvas.fill(kWallpaperBackground.red, kWallpaperBackground.green, kWallpaperBackground.blue);
    return true;
}

bool hasTwoMonitors(const CompositionInput &input) { return input.monitors.size() == 2; }

// The plan of the picture itself, for every size class but tiles.
PlacementPlan picturePlan(const CompositionInput &input, SizeClass sizeClass, Size picture)
{
    const Size size = canvasSize(input.monitors);
    if (sizeClass == SizeClass::Panorama && hasTwoMonitors(input))
        return planPanorama(picture.width, picture.height, size.width, size.height);
    const Size first = input.monitors[0];
    const bool duplicate = hasTwoMonitors(input) && input.sameOnBothScreens;
    return planOnMonitor(input.placement, picture.width, picture.height, first.width, first.height, 0,
                         duplicate ? std::optional<int>(input.monitors[1].width) : std::nullopt);
}

// What follows the picture itself: the second monitor's own picture, then the calendar.
void finishCanvas(CompositionBuffers &buffers, const CompositionInput &input, SizeClass sizeClass,
                  const PictureLoader &loadSecond, const Resizer &resize)
{
    const Size first = input.monitors[0];
    const Size second = hasTwoMonitors(input) ? input.monitors[1] : Size{};
    if (sizeClass == SizeClass::Normal && hasTwoMonitors(input) && !input.sameOnBothScreens && hasArea(second)) {
        if (const auto other = findSecondPicture(input.rotation, input.currentId, loadSecond))
            applyPlan(planOnMonitor(input.placement, other->picture.width(), other->picture.height(), second.width,
                                    second.height, first.width),
                      other->picture, buffers.canvas, buffers.resized, resize);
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
    finishCanvas(buffers, input, sizeClass, loadSecond, resize);
}

bool composeWallpaperStreamed(CompositionBuffers &buffers, const CompositionInput &input, PictureRows &picture,
                              const PictureLoader &loadSecond, const std::vector<StreamedTarget> &alongside)
{
    const Size size = picture.size();
    const Size canvas = canvasSize(input.monitors);
    if (!hasArea(size) || !hasArea(canvas) || !hasArea(input.monitors[0]))
        return false;
    const SizeClass sizeClass = classifyPicture(size.width, size.height);
    if (sizeClass == SizeClass::Tile)
        return false;
    const PlacementPlan plan = picturePlan(input, sizeClass, size);
    const bool resizable = isResizable(plan);
    if (resizable && !picture.canStream(plan.resized))
        return false;

    prepareCanvas(buffers.canvas, input);
    std::vector<StreamedTarget> targets = alongside;
    const bool single = isSinglePlacement(plan);
    if (resizable && single) {
        const ClippedCopy copy = clipOneToOne(plan.resized, plan.source, canvas, plan.target);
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
    finishCanvas(buffers, input, sizeClass, loadSecond, Resizer(SmoothResize));
    return true;
}

} // namespace tolvan
