#pragma once

// A separate X connection that looks at what the program left on the server: the root
// window's wallpaper properties and pixmaps, and the top-level windows.
//
// Include this header last: Xlib's macros (None, Status, Bool) clash with names in Qt
// and GoogleTest headers.

#include "integration/bmp_picture.h"
#include "platform/x11/x11_error_trap.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tolvan {

class XObserver {
public:
    explicit XObserver(const std::string &display) : display_(XOpenDisplay(display.c_str())) { ignoreVanishedWindows(); }
    ~XObserver()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XObserver(const XObserver &) = delete;
    XObserver &operator=(const XObserver &) = delete;

    // The program's windows come and go while an observer walks them; a window gone in between
    // is no fault of the test. Installs an Xlib error handler for the whole process that
    // ignores such errors instead of ending it; every observer does so when it is made.
    static void ignoreVanishedWindows()
    {
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    }

    bool isOpen() const { return display_ != nullptr; }
    Display *display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    int depth() const { return DefaultDepth(display_, DefaultScreen(display_)); }

    std::optional<Pixmap> pixmapProperty(const char *name) const
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        std::optional<Pixmap> result;
        if (XGetWindowProperty(display_, root(), XInternAtom(display_, name, False), 0, 1, False, XA_PIXMAP, &type,
                               &format, &items, &after, &data)
                == Success
            && type == XA_PIXMAP && format == 32 && items == 1)
            result = *reinterpret_cast<unsigned long *>(data);
        if (data)
            XFree(data);
        return result;
    }

    std::optional<Pixmap> rootPixmap() const { return pixmapProperty("_XROOTPMAP_ID"); }

    void setPixmapProperty(const char *name, Pixmap pixmap) const
    {
        unsigned long id = pixmap;
        XChangeProperty(display_, root(), XInternAtom(display_, name, False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&id), 1);
        XSync(display_, False);
    }

    // Whether a pixmap of that id exists in the server.
    bool pixmapExists(Pixmap pixmap) const
    {
        X11ErrorTrap trap(display_);
        Window rootReturn = 0;
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        XGetGeometry(display_, pixmap, &rootReturn, &x, &y, &width, &height, &border, &depth);
        return trap.syncAndCheck();
    }

    // A top-level window's place on the screen.
    struct Place {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The title a window shows: its _NET_WM_NAME (UTF-8), else its WM_NAME (Qt's menus have
    // only the former).
    std::string windowTitle(Window window) const
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        std::string title;
        if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(display_, "UTF8_STRING", False), &type, &format, &items, &after, &data)
                == Success
            && data && format == 8)
            title.assign(reinterpret_cast<const char *>(data), items);
        if (data)
            XFree(data);
        char *name = nullptr;
        if (title.empty() && XFetchName(display_, window, &name) && name)
            title = name;
        if (name)
            XFree(name);
        return title;
    }

    // The top-level windows with this title that are mapped and viewable, in stacking order
    // (bottom first).
    std::vector<Place> shownWindows(const std::string &title) const
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        std::vector<Place> places;
        if (!XQueryTree(display_, root(), &rootReturn, &parent, &children, &count))
            return places;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (windowTitle(children[i]) == title && XGetWindowAttributes(display_, children[i], &attributes)
                && attributes.map_state == IsViewable)
                places.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
        }
        if (children)
            XFree(children);
        return places;
    }

    // The sizes of the top-level windows with this title that are mapped and viewable.
    std::vector<std::pair<int, int>> shownWindowSizes(const std::string &title) const
    {
        std::vector<std::pair<int, int>> sizes;
        for (const Place &place : shownWindows(title))
            sizes.emplace_back(place.width, place.height);
        return sizes;
    }

    bool windowShown(const std::string &title) const { return !shownWindowSizes(title).empty(); }

    // Empty when the root window's wallpaper is exactly the bitmap file, else what differs.
    std::string rootShows(const std::string &bmpPath) const
    {
        std::string problem;
        const std::optional<BmpPicture> wallpaper = readBmp(bmpPath, &problem);
        const std::optional<Pixmap> pixmap = rootPixmap();
        if (!wallpaper || !pixmap)
            return "no wallpaper: " + problem;
        return compare(*pixmap, *wallpaper);
    }

    // Compares the drawable with the picture pixel for pixel; empty when equal.
    // Compares the top-left corner of a drawable, as large as the picture, with the picture, and
    // the rest of the drawable with the colour `beyond` (0xRRGGBB); empty when they match.
    std::string compareTopLeft(Drawable drawable, const BmpPicture &picture, std::uint32_t beyond) const
    {
        Window rootReturn = 0;
        int x0 = 0;
        int y0 = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        if (!XGetGeometry(display_, drawable, &rootReturn, &x0, &y0, &width, &height, &border, &depth))
            return "the drawable does not exist";
        if (static_cast<int>(width) < picture.width || static_cast<int>(height) < picture.height)
            return "the drawable is only " + std::to_string(width) + "x" + std::to_string(height);
        XImage *image = XGetImage(display_, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return "XGetImage failed";
        std::string difference;
        for (int y = 0; y < static_cast<int>(height) && difference.empty(); ++y) {
            for (int x = 0; x < static_cast<int>(width); ++x) {
                const auto actual = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff);
                const std::uint32_t expected = x < picture.width && y < picture.height ? picture.rgb(x, y) : beyond;
                if (actual != expected) {
                    difference = "pixel " + std::to_string(x) + "," + std::to_string(y) + ": expected "
                                 + std::to_string(expected) + ", got " + std::to_string(actual);
                    break;
                }
            }
        }
        XDestroyImage(image);
        return difference;
    }

    std::string compare(Drawable drawable, const BmpPicture &picture) const
    {
        Window rootReturn = 0;
        int x0 = 0;
        int y0 = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        if (!XGetGeometry(display_, drawable, &rootReturn, &x0, &y0, &width, &height, &border, &depth))
            return "the root pixmap does not exist";
        if (static_cast<int>(width) != picture.width || static_cast<int>(height) != picture.height)
            return "root pixmap is " + std::to_string(width) + "x" + std::to_string(height);
        XImage *image = XGetImage(display_, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return "XGetImage failed";
        std::string difference;
        long differing = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const auto actual = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff);
                if (actual == picture.rgb(x, y))
                    continue;
                if (differing++ == 0)
                    difference = "pixel " + std::to_string(x) + "," + std::to_string(y) + ": file "
                                 + std::to_string(picture.rgb(x, y)) + ", root " + std::to_string(actual);
            }
        }
        XDestroyImage(image);
        return differing == 0 ? std::string() : difference + " (" + std::to_string(differing) + " pixels differ)";
    }

private:
    Display *display_;
};

} // namespace tolvan
