#include "wallpaper/picture_failure.h"

#include "wallpaper/picture_decoder.h"

#include <cerrno>
#include <cstring>

namespace tolvan {

namespace {

std::string subject(const std::string &name)
{
    return name.empty() ? std::string("Het beeldbestand") : "Het bestand \"" + name + "\"";
}

} // namespace

void throwUnreadablePicture(const std::string &name, const std::string &reason)
{
    throw PictureError(subject(name) + " kan niet worden gelezen: " + reason + ".");
}

void throwInvalidPicture(const std::string &name, const std::string &detail)
{
    throw PictureError(subject(name) + " is geen geldige afbeelding: " + detail + ".");
}

void throwPictureTooLarge(const std::string &name, std::int64_t width, std::int64_t height)
{
    throw PictureError(subject(name) + " is te groot: de afbeelding meet " + std::to_string(width) + " x "
                       + std::to_string(height) + " beeldpunten (hoogstens " + std::to_string(kMaxPictureSide)
                       + " breed en hoog, en hoogstens 1 GiB aan beeldpunten).");
}

void checkPictureSize(const std::string &name, std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        throwInvalidPicture(name, "de breedte of hoogte is 0");
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height * 3 > kMaxPictureBytes)
        throwPictureTooLarge(name, width, height);
}

std::string describeSystemError(int error)
{
    switch (error) {
    case ENOENT:
        return "het bestand of de map bestaat niet";
    case EACCES:
    case EPERM:
        return "geen toegang";
    case EISDIR:
        return "het is een map";
    case ENOSPC:
    case EDQUOT:
        return "de schijf is vol";
    case EROFS:
        return "de schijf is alleen-lezen";
    case EIO:
        return "invoer-/uitvoerfout";
    case ENOMEM:
        return "onvoldoende geheugen";
    default:
        return "systeemfout " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

} // namespace tolvan
