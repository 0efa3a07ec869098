#pragma once

#include "platform/desktop/tool_runner.h"
#include "texts/message.h"

#include <QString>

namespace tolvan {

// The messages that tell the user why the desktop does not show the wallpaper and what to do.
// They are put in the user's language by the window.
// desktop: the desktop's own name ("GNOME", "KDE Plasma", ...).

// A program the desktop's setting is changed with is not installed; package holds it.
Message missingProgramText(const QString &desktop, const QString &program, const QString &package);

// What a desktop tool's failed run means for the user: the program is missing, did not answer
// in time, or refused (its first error line says why).
Message toolProblemText(const QString &desktop, const ToolCommand &command, const ToolResult &result,
                        const QString &package);

// The desktop's settings schema is not installed; package holds it.
Message missingSettingsText(const QString &desktop, const QString &schema, const QString &package);

// GSettings keeps its values nowhere but in this program: the dconf store's module is missing.
Message missingSettingsStoreText(const QString &desktop);

// The administrator locked the desktop's setting `key`.
Message lockedSettingText(const QString &desktop, const QString &key);

// The settings store's service (dconf) cannot be reached over D-Bus; reason: D-Bus's own words.
Message unreachableSettingsStoreText(const QString &desktop, const QString &reason);

// The settings store did not confirm the change in time.
Message unansweredSettingsText(const QString &desktop);

// The desktop's settings service on D-Bus (service: its name, as "xfconfd") refused a call or
// could not be reached; reason: D-Bus's own words.
Message settingsServiceProblemText(const QString &desktop, const QString &service, const QString &reason,
                                   const QString &package);

// Plasma refuses to change the wallpaper while its widgets are locked.
Message plasmaWidgetsLockedText();

// Plasma's shell knows no screen where the monitors stand.
Message plasmaScreensUnknownText();

// A desktop Tolvan has no way to reach; bitmapPath: the wallpaper file it keeps up to date.
Message unknownDesktopText(const QString &desktop, const QString &bitmapPath);

// A wlroots session (sway, ...) without its background program `swaybg`.
Message missingSwaybgText();

} // namespace tolvan
