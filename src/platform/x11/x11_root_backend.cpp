/*
 * Makes blue-green-red pixels the X11 root window's background. The pixels are uploaded into a
 * server pixmap on a connection of their own, and that pixmap is then published. makeScreenPixmap
 * opens the connection, checks the visual and creates the pixmap. The pixmap has the canvas size,
 * or the whole screen's size when the monitors stand elsewhere. getReady runs makeScreenPixmap
 * ahead of time on another thread, and uploadPicture takes that result through takeReadyPixmap
 * when the canvas and monitors still match. The pixels go by shared memory or, failing that, in
 * request-sized bands. A PreparedRootPicture then owns the connection; its show() sets the
 * properties and background and leaves the pixmap to the server on close.
 */
#include "platform/x11/x11_root_backend.h"

#include "platform/desktop/bgr_pixels.h"
#include "platform/screen_layout.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_pixel_layout.h"
#include "platform/x11/x11_shm_upload.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace tolvan {
namespace {

constexpr int kMaxSide = 32767;               // X coordinates are 16-bit signed
constexpr std::size_t kMaxBandBytes = 8 << 20; // bound the conversion buffer

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Empty for visuals other than TrueColor or DirectColor, or when no pixmap format matches the
// default depth: bitsPerPixel then stays 0, which isSupported rejects.
std::optional<X11PixelLayout> rootLayout(Display *display, int screen)
{
    const Visual *visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor && visual->c_class != DirectColor)
        return std::nullopt;

    int count = 0;
    XPixmapFormatValues *formats = XListPixmapFormats(display, &count);
    if (!formats)
        return std::nullopt;
    X11PixelLayout layout;
    layout.bitsPerPixel = 0;
    // The last format listed for the default depth sets the bits per pixel; a depth-24 format with
    // 32 bits per pixel gives 32.
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth)
            layout.bitsPerPixel = formats[i].bits_per_pixel;
    }
    XFree(formats);
    layout.redMask = static_cast<std::uint32_t>(visual->red_mask);
    layout.greenMask = static_cast<std::uint32_t>(visual->green_mask);
    layout.blueMask = static_cast<std::uint32_t>(visual->blue_mask);
    if (!layout.isSupported())
        return std::nullopt;
    return layout;
}

// Largest request the server takes, in bytes.
std::size_t maxRequestBytes(Display *display)
{
    // Both sizes count 4-byte units; the extended size is 0 when the server lacks big requests,
    // and the basic size is used instead.
    long units = XExtendedMaxRequestSize(display);
    if (units <= 0)
        units = XMaxRequestSize(display);
    return static_cast<std::size_t>(units) * 4;
}

// Writes the picture into the pixmap in horizontal bands, each small enough for one request.
void putPicture(Display *display, Pixmap pixmap, int depth, const X11PixelLayout &layout,
                const std::uint8_t *bgr, int width, int height)
{
    // Rows are padded to 32 bits to match bitmap_pad: at 2 bytes a pixel, 1001 pixels take 2002
    // bytes, padded to 2004.
    const std::size_t bytesPerLine = ((static_cast<std::size_t>(width) * layout.bytesPerPixel()) + 3)
                                     & ~std::size_t{3};
    const std::size_t requestRoom = maxRequestBytes(display) - 64; // PutImage header
    const std::size_t bandBytes = std::min(requestRoom, kMaxBandBytes);
    // At least one row per band and never more than the picture: 3840-pixel rows of 15360 bytes
    // and an 8 MB band give 546 rows, when the server allows that much.
    const int bandRows = static_cast<int>(
        std::clamp<std::size_t>(bandBytes / bytesPerLine, 1, static_cast<std::size_t>(height)));
    std::vector<std::uint8_t> band(bytesPerLine * static_cast<std::size_t>(bandRows));

    // One XImage describes the band buffer for every band; a short last band sends fewer rows from
    // the same buffer.
    XImage image{};
    image.width = width;
    image.height = bandRows;
    image.xoffset = 0;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char *>(band.data());
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = static_cast<int>(bytesPerLine);
    image.bits_per_pixel = layout.bitsPerPixel;
    image.red_mask = layout.redMask;
    image.green_mask = layout.greenMask;
    image.blue_mask = layout.blueMask;
    XInitImage(&image);

    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    const std::size_t srcStride = static_cast<std::size_t>(width) * 3;
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        for (int r = 0; r < rows; ++r) {
            packPixels(bgr + static_cast<std::size_t>(top + r) * srcStride,
                       static_cast<std::size_t>(width), layout,
                       band.data() + static_cast<std::size_t>(r) * bytesPerLine);
        }
        XPutImage(display, pixmap, gc, &image, 0, 0, 0, top, static_cast<unsigned>(width),
                  static_cast<unsigned>(rows));
    }
    XFreeGC(display, gc);
}

std::optional<Pixmap> pixmapProperty(Display *display, Window root, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type,
                                          &format, &items, &after, &data);
    std::optional<Pixmap> result;
    // Only a single 32-bit XA_PIXMAP item counts as a pixmap id; anything else leaves the result
    // empty.
    if (status == Success && type == XA_PIXMAP && format == 32 && items == 1 && data)
        result = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    return result;
}

} // namespace

X11RootBackend::X11RootBackend(std::string displayName)
    : displayName_(std::move(displayName))
{
}

X11RootBackend::~X11RootBackend()
{
    // Waits for any pending getReady work, so its thread does not outlive the backend, and closes
    // that work's connection.
    dropReady();
}

bool X11RootBackend::apply(const std::string &bitmapPath, const WallpaperValues &)
{
    const std::optional<BgrPixels> pixels = readBmp24(bitmapPath);
    if (!pixels)
        return false;
    return applyPixels(pixels->bgr.data(), pixels->width, pixels->height);
}

bool X11RootBackend::apply(const std::string &, const WallpaperValues &, const std::uint8_t *bgr, int width,
                           int height)
{
    return applyPixels(bgr, width, height);
}

namespace {

// The picture uploaded into a pixmap of a connection of its own, not yet the background.
class PreparedRootPicture : public PreparedWallpaper {
public:
    PreparedRootPicture(DisplayPtr display, Pixmap pixmap) : display_(std::move(display)), pixmap_(pixmap) {}
    bool show() override;

private:
    DisplayPtr display_; // closing it without having shown the picture frees the pixmap
    Pixmap pixmap_;
};

} // namespace

// A pixmap for the picture of a canvas, on a connection of its own.
struct X11RootBackend::ScreenPixmap {
    QSize canvas;                        // the canvas it is for
    std::vector<MonitorOutput> monitors; // and the monitors
    DisplayPtr display;
    Pixmap pixmap = None;
    int depth = 0;
    X11PixelLayout layout;
    QRect screen;          // the root window
    bool laidOut = false;  // the pixmap is the whole screen, each monitor's part at its place
};

std::unique_ptr<X11RootBackend::ScreenPixmap> X11RootBackend::makeScreenPixmap(const std::string &displayName,
                                                                               QSize canvas,
                                                                               const std::vector<MonitorOutput> &monitors,
                                                                               bool touch)
{
    if (canvas.isEmpty() || canvas.width() > kMaxSide || canvas.height() > kMaxSide)
        return nullptr;
    auto made = std::make_unique<ScreenPixmap>();
    made->canvas = canvas;
    made->monitors = monitors;
    made->display.reset(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!made->display)
        return nullptr;
    Display *dpy = made->display.get();
    // Errors of the requests below are collected and checked in one sync at the end, instead of
    // ending the process.
    X11ErrorTrap trap(dpy);

    const int screen = DefaultScreen(dpy);
    // The server tiles the pixmap from the root window's origin. Unless the monitors stand just
    // as their parts lie on the canvas, the pixmap is the whole screen with each part at its
    // monitor's place.
    made->screen = QRect(0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen));
    made->laidOut = !monitors.empty() && !made->screen.isEmpty() && !canvasIsScreen(canvas, monitors, made->screen);
    const QSize size = made->laidOut ? made->screen.size() : canvas;
    made->depth = DefaultDepth(dpy, screen);
    const std::optional<X11PixelLayout> layout = rootLayout(dpy, screen);
    // Returning here, or after the failed sync, closes the connection through DisplayPtr, and with
    // it the pixmap.
    if (!layout)
        return nullptr;
    made->layout = *layout;
    const Window root = RootWindow(dpy, screen);
    made->pixmap = XCreatePixmap(dpy, root, static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height()),
                                 static_cast<unsigned>(made->depth));
    if (touch) {
        // The server puts the pixmap's memory in place now rather than page by page while the
        // picture arrives; on some machines that costs as much as decoding the picture.
        GC gc = XCreateGC(dpy, made->pixmap, 0, nullptr);
        XFillRectangle(dpy, made->pixmap, gc, 0, 0, static_cast<unsigned>(size.width()),
                       static_cast<unsigned>(size.height()));
        XFreeGC(dpy, gc);
    }
    if (!trap.syncAndCheck())
        return nullptr;
    return made;
}

std::unique_ptr<PreparedWallpaper> X11RootBackend::uploadPicture(const std::uint8_t *bgr, int width, int height)
{
    // Taken first, so any getReady thread has finished and its future is empty, even when the
    // pixmap goes unused below.
    std::unique_ptr<ScreenPixmap> target = takeReadyPixmap();
    if (!bgr)
        return nullptr;
    const QSize canvas(width, height);
    // A ready pixmap counts only for the same canvas size and monitor list. Otherwise it is
    // dropped, closing its connection, and a new one is made without the fill.
    if (!target || target->canvas != canvas || target->monitors != monitors_)
        target = makeScreenPixmap(displayName_, canvas, monitors_, false);
    if (!target)
        return nullptr;
    Display *dpy = target->display.get();
    X11ErrorTrap trap(dpy);
    if (target->laidOut) {
        // Rebuilds the picture at the screen's size into screenBgr_, with each monitor's part at
        // its place; the upload then reads from that copy.
        layOutScreen(CanvasPixels{bgr, width, height}, monitors_, target->screen, screenBgr_);
        bgr = screenBgr_.data();
        width = target->screen.width();
        height = target->screen.height();
    }
    // Shared memory first; when the server lacks the shared-memory extension or the segment cannot
    // be made, the bands go as ordinary requests.
    if (!putPictureShared(dpy, target->pixmap, target->depth, target->layout, bgr, width, height))
        putPicture(dpy, target->pixmap, target->depth, target->layout, bgr, width, height);
    screenBgr_ = {}; // a screen's worth of memory is not kept between changes
    // On failure the target's connection closes as it goes out of scope, freeing the pixmap.
    if (!trap.syncAndCheck())
        return nullptr;
    // The connection moves into the prepared picture, so the pixmap lives until show() or the
    // picture's destruction.
    return std::make_unique<PreparedRootPicture>(std::move(target->display), target->pixmap);
}

void X11RootBackend::getReady(int width, int height)
{
    // Waits for and discards an earlier request, so at most one pixmap is being readied at a time.
    dropReady();
    // The lambda copies the name, size and monitors, so later setMonitors calls do not reach the
    // running thread.
    readying_ = std::async(std::launch::async, [displayName = displayName_, canvas = QSize(width, height),
                                                monitors = monitors_]() -> std::unique_ptr<ScreenPixmap> {
        try {
            return makeScreenPixmap(displayName, canvas, monitors, true);
        } catch (const std::exception &) {
            return nullptr; // out of memory: the upload makes its own pixmap
        }
    });
}

void X11RootBackend::dropReady()
{
    takeReadyPixmap();
}

std::unique_ptr<X11RootBackend::ScreenPixmap> X11RootBackend::takeReadyPixmap()
{
    if (!readying_.valid())
        return nullptr;
    return readying_.get();
}

namespace {

bool PreparedRootPicture::show()
{
    Display *dpy = display_.get();
    X11ErrorTrap trap(dpy);
    const Window root = DefaultRootWindow(dpy);

    // A pixmap named by both properties belongs to a retained setter connection: end it so
    // its resources go. The client may already be gone; that error is harmless.
    const Atom rootPmap = XInternAtom(dpy, "_XROOTPMAP_ID", False);
    const Atom esetrootPmap = XInternAtom(dpy, "ESETROOT_PMAP_ID", False);
    const std::optional<Pixmap> previous = pixmapProperty(dpy, root, rootPmap);
    const std::optional<Pixmap> previousEsetroot = pixmapProperty(dpy, root, esetrootPmap);
    // Matching non-zero ids in both properties mark a pixmap left by a RetainPermanent setter;
    // XKillClient on that id frees every resource of its client.
    if (previous && previousEsetroot && *previous == *previousEsetroot && *previous != None) {
        XKillClient(dpy, *previous);
        // Drops the error that killing a client that is already gone may raise, so the checks
        // below see only the new settings' errors.
        trap.clear();
    }

    // Xlib reads format-32 property data as long, so the id goes through an unsigned long.
    unsigned long id = pixmap_;
    XChangeProperty(dpy, root, rootPmap, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&id), 1);
    XChangeProperty(dpy, root, esetrootPmap, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&id), 1);
    XSetWindowBackgroundPixmap(dpy, root, pixmap_);
    XClearWindow(dpy, root);
    if (!trap.syncAndCheck())
        return false;
    // Set only once the background took, so a failure still closes the connection and frees the
    // pixmap; from here on the pixmap outlives the connection.
    XSetCloseDownMode(dpy, RetainPermanent);
    return trap.syncAndCheck();
}

} // namespace

std::unique_ptr<PreparedWallpaper> X11RootBackend::prepare(const std::string &, const WallpaperValues &,
                                                           const std::uint8_t *bgr, int width, int height)
{
    return uploadPicture(bgr, width, height);
}

bool X11RootBackend::applyPixels(const std::uint8_t *bgr, int width, int height)
{
    const std::unique_ptr<PreparedWallpaper> picture = uploadPicture(bgr, width, height);
    // The prepared picture and its connection end when this returns; after a successful show() the
    // pixmap stays through RetainPermanent.
    return picture && picture->show();
}

} // namespace tolvan
