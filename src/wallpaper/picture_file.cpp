#include "wallpaper/picture_file.h"

#include "core/folder_index.h"
#include "texts/text_codec.h"

#include <array>

namespace tolvan {

namespace {

// Characters 7 to 9 of an id as a whole number, as a strict decimal conversion reads them.
int collectionNumberOfId(const std::string &imageId)
{
    const std::string digits = imageId.size() > 6 ? imageId.substr(6, 3) : std::string();
    const auto refuse = [&] {
        throw ImageIdError(Message(Text::Afbeeldingen_GeenGeheelGetal, {Message::plain(displayText(digits))}));
    };
    if (digits.empty())
        refuse();
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            refuse();
        value = value * 10 + (c - '0');
    }
    return value;
}

// The cell `column` of the last row of `table` whose `keyColumn` equals `key`; empty if none.
std::string lastMatchingCell(const Table &table, int keyColumn, const std::string &key, int column)
{
    std::string found;
    for (const auto &row : table.rows())
        if (row[static_cast<std::size_t>(keyColumn)] == key)
            found = row[static_cast<std::size_t>(column)];
    return found;
}

} // namespace

std::string pictureBasePath(const std::string &imageId, const Table &collections, const Table &images,
                            const std::string &programFolder)
{
    const int number = collectionNumberOfId(imageId);
    if (number > 800 && number < 900) {
        const std::string folder =
            lastMatchingCell(collections, CollectionColumn::Number, imageId.substr(6, 3), CollectionColumn::Folder);
        const std::string fileName = lastMatchingCell(images, ImageColumn::Id, imageId, ImageColumn::FileName);
        const std::string name = fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
        return folder + "/" + name;
    }
    return programFolder + "images/" + imageId;
}

std::optional<std::string> findPictureFile(const std::string &basePath)
{
    static constexpr std::array<const char *, 3> kExtensions{".jpg", ".png", ".bmp"};
    // The folder (a large one holds every stored picture) is listed at most once for the three.
    FolderIndexCache folder;
    std::optional<std::string> found;
    for (const char *extension : kExtensions)
        if (auto path = folder.find(basePath + extension))
            found = std::move(path);
    return found;
}

} // namespace tolvan
