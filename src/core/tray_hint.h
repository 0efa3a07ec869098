#pragma once

#include <QString>

#include <string>

namespace tolvan {

// The tray icon's tooltip: "Tolvan ", the version, " - Vorne-Software", a line feed
// and the title of the current picture.
QString trayHintText(const std::string &version, const std::string &title);

} // namespace tolvan
