/*
 * Builds the second-picture loader over the composition's own copies of the tables and root.
 */
#include "change/change_composition.h"

#include "wallpaper/picture_source.h"

#include <exception>

namespace tolvan {

PictureLoader ChangeComposition::secondLoader() const
{
    // The loader captures this, so it must not outlive the ChangeComposition it came from.
    return [this](const std::string &id) -> std::optional<Bitmap> {
        try {
            return loadPictureOfId(id, collections, images, root);
        } catch (const std::exception &) {
            return std::nullopt;
        }
    };
}

} // namespace tolvan
