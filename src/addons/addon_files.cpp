/*
 * Finds an add-on's files by case-blind lookup in its real folder and reads its preview with a
 * size cap.
 */
#include "addons/addon_files.h"

#include "core/bounded_file.h"
#include "core/file_lookup.h"

namespace tolvan {

std::optional<std::string> addonFile(const std::string &realFolder, const std::string &name)
{
    return findFileIgnoringCase(realFolder + "/" + name);
}

std::optional<std::string> readAddonThumb(const std::string &realFolder)
{
    const auto thumb = addonFile(realFolder, "thumb.png");
    // No preview gives nothing; read failures propagate.
    return thumb ? readBoundedFile(*thumb, FileCap::AddonThumb) : std::nullopt;
}

} // namespace tolvan
