#pragma once

// A real tray host (trayer, an XEmbed tray) on a private X server, and the program's icon in it.
// Include this header last (after x_observer.h): it uses Xlib.

#include "integration/x_observer.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tolvan {

// The root-relative centre of the program's tray icon: the only small window that the tray
// holds inside one of its own (trayer's panel, its socket, then the icon).
inline std::optional<std::pair<int, int>> trayIconCentre(const XObserver &observer)
{
    std::optional<std::pair<int, int>> found;
    std::function<void(Window, int)> walk = [&](Window window, int depth) {
        Window rootReturn = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(observer.display(), window, &rootReturn, &parent, &children, &count))
            return;
        XWindowAttributes attributes{};
        if (depth >= 3 && count == 0 && XGetWindowAttributes(observer.display(), window, &attributes)
            && attributes.map_state == IsViewable && attributes.width > 8 && attributes.width <= 32
            && attributes.height > 8 && attributes.height <= 32) {
            int x = 0;
            int y = 0;
            Window child = 0;
            XTranslateCoordinates(observer.display(), window, observer.root(), attributes.width / 2,
                                  attributes.height / 2, &x, &y, &child);
            found = std::make_pair(x, y);
        }
        for (unsigned i = 0; i < count && !found; ++i)
            walk(children[i], depth + 1);
        if (children)
            XFree(children);
    };
    walk(observer.root(), 0);
    return found;
}

// trayer in the top right corner (the program's window starts at 0,0).
class TrayHost {
public:
    explicit TrayHost(const std::string &display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        process_.setProcessEnvironment(environment);
        process_.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "60",
                                  "--heighttype", "pixel", "--height", "26", "--SetDockType", "false"});
    }
    ~TrayHost()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }
    TrayHost(const TrayHost &) = delete;
    TrayHost &operator=(const TrayHost &) = delete;

    bool started() { return process_.waitForStarted(10000); }

    // Whether the tray has been taken (so that Qt sees a tray).
    static bool isTaken(const XObserver &observer)
    {
        const Atom selection = XInternAtom(observer.display(), "_NET_SYSTEM_TRAY_S0", False);
        return XGetSelectionOwner(observer.display(), selection) != 0;
    }

private:
    QProcess process_;
};

} // namespace tolvan
