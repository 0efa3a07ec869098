/*
 * Accepts every wallpaper and does nothing, so apply() always reports success.
 */
#include "platform/desktop/dummy_backend.h"

namespace tolvan {

bool DummyBackend::apply(const std::string &, const WallpaperValues &)
{
    return true;
}

} // namespace tolvan
