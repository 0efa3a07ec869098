#pragma once

#include "platform/desktop/tool_runner.h"

#include <QString>

namespace tolvan {

// The messages that tell the user why the desktop does not show the wallpaper and what to do.
// desktop: the desktop's own name ("GNOME", "KDE Plasma", ...).

// A program the desktop's setting is changed with is not installed; package holds it.
QString missingProgramText(const QString &desktop, const QString &program, const QString &package);

// What a desktop tool's failed run means for the user: the program is missing, did not answer
// in time, or refused (its first error line says why).
QString toolProblemText(const QString &desktop, const ToolCommand &command, const ToolResult &result,
                        const QString &package);

// The desktop's settings schema is not installed; package holds it.
QString missingSettingsText(const QString &desktop, const QString &schema, const QString &package);

// GSettings keeps its values nowhere but in this program: the dconf store's module is missing.
QString missingSettingsStoreText(const QString &desktop);

// The administrator locked the desktop's setting `key`.
QString lockedSettingText(const QString &desktop, const QString &key);

// The settings store's service (dconf) cannot be reached over D-Bus; reason: D-Bus's own words.
QString unreachableSettingsStoreText(const QString &desktop, const QString &reason);

// The settings store did not confirm the change in time.
QString unansweredSettingsText(const QString &desktop);

// The desktop's settings service on D-Bus (service: its name, as "xfconfd") refused a call or
// could not be reached; reason: D-Bus's own words.
QString settingsServiceProblemText(const QString &desktop, const QString &service, const QString &reason,
                                   const QString &package);

// Plasma refuses to change the wallpaper while its widgets are locked.
QString plasmaWidgetsLockedText();

// Plasma's shell knows no screen where the monitors stand.
QString plasmaScreensUnknownText();

// A desktop Tolvan has no way to reach; bitmapPath: the wallpaper file it keeps up to date.
QString unknownDesktopText(const QString &desktop, const QString &bitmapPath);

} // namespace tolvan
