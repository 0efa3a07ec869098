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

// Plasma refuses to change the wallpaper while its widgets are locked.
QString plasmaWidgetsLockedText();

// Plasma's shell knows no screen where the monitors stand.
QString plasmaScreensUnknownText();

// A desktop Tolvan has no way to reach; bitmapPath: the wallpaper file it keeps up to date.
QString unknownDesktopText(const QString &desktop, const QString &bitmapPath);

} // namespace tolvan
