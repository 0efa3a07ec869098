#pragma once

namespace tolvan {

// The maker's site and contact addresses. The update check appends "tolvan/" and
// "tolvan/check.dat" to the site address.
inline constexpr const char *kMakerSite = "https://www.vorne-software.nl/";
inline constexpr const char *kMakerContact = "info@vorne-software.nl";
inline constexpr const char *kMakerName = " - Vorne-Software";

} // namespace tolvan
