#pragma once

#include "wallpaper/bitmap.h"
#include "core/settings_model.h"
#include "wallpaper/placement.h"
#include "wallpaper/smooth_resize.h"
#include "wallpaper/picture_rows.h"

#include <QDate>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// Calendar choices with the calendar switched off.
inline CalendarChoices withoutCalendar()
{
    CalendarChoices choices;
    choices.show = false;
    return choices;
}

// Everything a composition reads besides the pictures themselves.
struct CompositionInput {
    std::vector<Size> monitors;            // the system's monitor list, in its own order
    Placement placement = Placement::Centreren;
    bool sameOnBothScreens = true;         // "2 x dezelfde"; else "Verschillende"
    CalendarChoices calendar = withoutCalendar(); // drawn when calendar.show is set
    QDate today;                           // the calendar's date

    std::vector<std::string> rotation;     // the rotation list, for "Verschillende"
    std::string currentId;                 // the id of the picture being composed
};

// Loads the picture of an image id for the second monitor; empty when its file is missing.
// A file that exists but cannot be decoded is reported by throwing (PictureError).
using PictureLoader = std::function<std::optional<Bitmap>(const std::string &imageId)>;

// Fills `target`, already sized, with a smooth resize of `source`.
using Resizer = std::function<void(const Bitmap &source, Bitmap &target)>;

// A picture accepted for the second monitor.
struct SecondPicture {
    std::string id;
    Bitmap picture;
};

// The canvas' size: all monitors side by side, top edges aligned, in the list's order.
Size canvasSize(const std::vector<Size> &monitors);

// Searches the rotation list for the second monitor's picture: the entries after the row
// holding `currentId` (from row 0 when it is not in the list), wrapping round, each loaded
// with `load` and accepted when qualifiesAsSecondPicture() holds. The search makes at most
// one pass: it tries every other entry once and never the current picture itself, then
// gives up (empty result) so that the second monitor keeps the background.
std::optional<SecondPicture> findSecondPicture(const std::vector<std::string> &rotation,
                                               const std::string &currentId, const PictureLoader &load);

// The same search for any further monitor: the entries after the row holding `afterId` (from
// row 0 when it is not in the list), wrapping round, one pass, skipping every id in `taken`.
std::optional<SecondPicture> findNextPicture(const std::vector<std::string> &rotation, const std::string &afterId,
                                             const std::vector<std::string> &taken, const PictureLoader &load);

// Composes the desktop canvas from the decoded picture `picture`:
// the background colour 2C7275, the picture placed by its size class and the placement,
// with two monitors the duplicate or the second picture, then the calendar when it is on.
//
// Monitors: every monitor gets its part of the canvas, side by side. A panorama is spread
// across all of them (with one monitor it is placed like a normal picture). With three or more
// monitors, "2 x dezelfde" gives every further monitor the picture composed for its own size,
// and "Verschillende" gives each further monitor the next suitable picture after the previous
// monitor's. An empty monitor list gives an empty canvas. An empty picture leaves the background.
// A resize that would exceed kMaxResizedPixels is not made: that picture is not placed.
//
// `resize` is the smooth resize; tests may hand in another scaler. Drawing the calendar
// needs a QGuiApplication (see drawCalendar). Throws what `loadSecond` throws.
Bitmap composeWallpaper(const CompositionInput &input, const Bitmap &picture, const PictureLoader &loadSecond,
                        const Resizer &resize = Resizer(SmoothResize));

// The memory of a composition, kept from one change to the next so that the large
// buffers are not mapped and faulted in anew each time.
struct CompositionBuffers {
    Bitmap canvas;  // the composed desktop
    Bitmap resized; // work buffer: the picture at its placed size
};

// composeWallpaper() into `buffers.canvas`, reusing the memory the buffers already hold.
void composeWallpaperInto(CompositionBuffers &buffers, const CompositionInput &input, const Bitmap &picture,
                          const PictureLoader &loadSecond, const Resizer &resize = Resizer(SmoothResize));

// composeWallpaperInto() for a picture read row by row, the same canvas byte for byte, made
// while the rows are read: the whole picture never exists. A single placement is resized
// straight onto the canvas; a picture placed twice (the duplicate on the second monitor) into
// `buffers.resized` first. `alongside` (the thumbnail, for instance) is made from the same
// rows; each of its targets must stream. Tiles (the picture unscaled), a further monitor of
// another size that repeats the picture, and a resize whose position would leave 32 bits cannot
// be made so: then nothing is read or touched and the result is false, and the caller composes
// from the whole picture.
bool composeWallpaperStreamed(CompositionBuffers &buffers, const CompositionInput &input, PictureRows &picture,
                              const PictureLoader &loadSecond, const std::vector<StreamedTarget> &alongside = {});

// The largest resized picture, in pixels, a composition makes (about 200 MB). Only
// pictures of absurd side ratios reach it, e.g. 300 x 1 filling a monitor.
inline constexpr long long kMaxResizedPixels = 1LL << 26;

} // namespace tolvan
