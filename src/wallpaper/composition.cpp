#include "wallpaper/composition.h"

#include "wallpaper/calendar.h"
#include "wallpaper/canvas_copy.h"
#include "wallpaper/picture_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace tolvan {

namespace {

bool hasArea(const Size &size) { return size.width > 0 && size.height > 0; }

// Resizes `picture` as the plan says and copies the plan's rectangles onto the canvas.
void applyPlan(const PlacementPlan &plan, const Bitmap &picture, Bitmap &canvas, Bitmap &resized,
               const Resizer &resize)
{
    if (!hasArea(plan.resized))
        return;
    if (static_cast<long long>(plan.resized.width) * plan.resized.height > kMaxResizedPixels)
        return;
    // The usual single placement: only the rows that reach the canvas are resized, straight
    // onto it, so the picture never exists whole at its placed size.
    const auto *function = resize.target<void (*)(const Bitmap &, Bitmap &)>();
    const bool oneToOne = plan.source.width() == plan.target.width() && plan.source.height() == plan.target.height();
    if (function && *function == SmoothResize && !plan.duplicate && oneToOne) {
        const ClippedCopy copy = clipOneToOne(plan.resized, plan.source, {canvas.width(), canvas.height()}, plan.target);
        if (copy.isEmpty())
            return;
        const std::size_t offset = static_cast<std::size_t>(copy.left) * 3;
        const std::size_t bytes = static_cast<std::size_t>(copy.right - copy.left) * 3;
        SmoothResizeRows(picture, plan.resized, copy.top, copy.bottom, [&](int y, const std::uint8_t *row) {
            std::memcpy(canvas.row(y + copy.dy) + static_cast<std::size_t>(copy.left + copy.dx) * 3, row + offset,
                        bytes);
        });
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

void composeWallpaperInto(CompositionBuffers &buffers, const CompositionInput &input, const Bitmap &picture,
                          const PictureLoader &loadSecond, const Resizer &resize)
{
    Bitmap &canvas = buffers.canvas;
    const Size size = canvasSize(input.monitors);
    if (!hasArea(size) || !hasArea(input.monitors[0])) {
        canvas.resizeForOverwrite(0, 0);
        return;
    }
    canvas.resizeForOverwrite(size.width, size.height);
    canvas.fill(kWallpaperBackground.red, kWallpaperBackground.green, kWallpaperBackground.blue);

    const Size first = input.monitors[0];
    const bool twoMonitors = input.monitors.size() == 2;
    const Size second = twoMonitors ? input.monitors[1] : Size{};

    if (!picture.isEmpty()) {
        const SizeClass sizeClass = classifyPicture(picture.width(), picture.height());
        if (sizeClass == SizeClass::Tile) {
            placeTiles(picture, canvas);
        } else if (sizeClass == SizeClass::Panorama && twoMonitors) {
            applyPlan(planPanorama(picture.width(), picture.height(), size.width, size.height), picture, canvas,
                      buffers.resized, resize);
        } else {
            const bool duplicate = twoMonitors && input.sameOnBothScreens;
            applyPlan(planOnMonitor(input.placement, picture.width(), picture.height(), first.width, first.height, 0,
                                    duplicate ? std::optional<int>(second.width) : std::nullopt),
                      picture, canvas, buffers.resized, resize);

            if (sizeClass == SizeClass::Normal && twoMonitors && !input.sameOnBothScreens &&
                hasArea(second)) {
                if (const auto other = findSecondPicture(input.rotation, input.currentId, loadSecond))
                    applyPlan(planOnMonitor(input.placement, other->picture.width(), other->picture.height(),
                                            second.width, second.height, first.width),
                              other->picture, canvas, buffers.resized, resize);
            }
        }
    }

    if (input.calendar.show)
        drawCalendar(canvas, first.width, input.today, input.calendar);
}

} // namespace tolvan
