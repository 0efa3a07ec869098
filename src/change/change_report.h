#pragma once

#include "texts/message.h"
#include "wallpaper/bitmap.h"

#include <string>

namespace tolvan {

// What a wallpaper change tells the window. The window shows it and does nothing else of the
// change's work.
class ChangeReport {
public:
    virtual ~ChangeReport() = default;

    // The preview of the picture just read (never empty).
    virtual void showPreview(const Bitmap &thumbnail) = 0;
    // The picture becomes the one shown on the "Collecties" page: its id, source, title and
    // collection; its title becomes the current title.
    virtual void showPictureInfo(const std::string &imageId) = 0;
    // A picture's file is gone: the pictures whose files are gone are marked, the lists follow.
    virtual void picturesMissing() = 0;
    // An error the user must read, to be put in the user's language.
    virtual void message(const Message &text) = 0;
    // The desktop shows the new wallpaper, titled `title` (bytes of the images table).
    virtual void wallpaperShown(const std::string &title) = 0;
    // The change command made its change: the countdown to the next one starts anew.
    virtual void changeMade() = 0;
};

} // namespace tolvan
