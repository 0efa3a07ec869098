#pragma once

#include <QString>

namespace tolvan {

// Opens a web or mail address with the desktop's browser or mail program. Only http,
// https and mailto addresses are handed over; anything else (a file, a program) is not.
class LinkOpener {
public:
    static bool isOpenable(const QString &address);
    // False, doing nothing, for an address that may not be opened or when xdg-open
    // cannot be started.
    static bool open(const QString &address);
};

} // namespace tolvan
