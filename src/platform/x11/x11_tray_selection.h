#pragma once

namespace tolvan {

// Whether an XEmbed tray runs on this X display: some client owns the selection
// "_NET_SYSTEM_TRAY_S<screen>" of the default screen. False off X11.
bool xembedTrayPresent();

} // namespace tolvan
