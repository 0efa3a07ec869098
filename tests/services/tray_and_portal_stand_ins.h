#pragma once

// A tray watcher and a hot-key portal that accepts, on the test's session bus, for the program
// in a Wayland desktop whose own tray is out of the picture: with them it starts hidden in its
// tray and asks nothing, so no window or message box stands over the background (a Wayland
// window cannot be taken away from outside). Ended with the object.

#include "services/bus_service_process.h"

class TrayAndPortalStandIns {
public:
    // The stand-ins write what registers with them into `folder`.
    explicit TrayAndPortalStandIns(const QString &folder)
        : tray_(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral(TOLVAN_WATCHER_STAND_IN),
                {folder + QStringLiteral("/items.txt")})
        , portal_(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral(TOLVAN_PORTAL_STAND_IN),
                  {QStringLiteral("accept"), folder + QStringLiteral("/bound.txt")})
    {
    }

    ::testing::AssertionResult start()
    {
        if (::testing::AssertionResult tray = tray_.start(); !tray)
            return tray;
        return portal_.start();
    }

private:
    BusServiceProcess tray_;
    BusServiceProcess portal_;
};
