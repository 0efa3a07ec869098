/*
 * Builds the user-facing PictureError messages: each throw wraps a subject (the file name, or a
 * generic wording when the name is empty) together with a reason, a detail or the numbers of a
 * size.
 */
#include "wallpaper/picture_failure.h"

#include "texts/text_codec.h"
#include "wallpaper/picture_decoder.h"

namespace tolvan {

Message pictureSubject(const std::string &name)
{
    if (name.empty())
        return Message(Text::Afbeeldingen_HetBeeldbestand);
    return Message(Text::Afbeeldingen_HetBestand, {Message::plain(displayText(name))});
}

void throwUnreadablePicture(const std::string &name, Message reason)
{
    throw PictureError(Message(Text::Afbeeldingen_NietTeLezen, {pictureSubject(name), std::move(reason)}));
}

void throwInvalidPicture(const std::string &name, Message detail)
{
    throw PictureError(Message(Text::Afbeeldingen_GeenGeldigeAfbeelding, {pictureSubject(name), std::move(detail)}));
}

void throwPictureTooLarge(const std::string &name, std::int64_t width, std::int64_t height)
{
    throw PictureError(Message(Text::Afbeeldingen_TeVeelBeeldpunten,
                               {pictureSubject(name), Message::number(width), Message::number(height),
                                Message::number(kMaxPictureSide)}));
}

void checkPictureSize(const std::string &name, std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        throwInvalidPicture(name, Text::Afbeeldingen_BreedteOfHoogteNul);
    // The product cannot overflow: || tests it only when both sides are at most 65535, so it stays
    // below 2^34; for example 65535 x 65535 x 3 is about 1.29e10, far above the 2^30 limit.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height * 3 > kMaxPictureBytes)
        throwPictureTooLarge(name, width, height);
}

} // namespace tolvan
