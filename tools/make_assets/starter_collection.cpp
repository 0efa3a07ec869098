/*
 * Writes the shipped starter pictures, and the tables that describe them, into a program folder.
 * Two static tables drive it: the collection table gives the rows of the collection list, and each
 * picture entry carries its collection, sequence, title, file type, size and paint function. For
 * each picture an id is formed from a fixed prefix, the collection number and the sequence; a
 * table row is added and the painted image is saved under images with that id as its file name.
 * The two tables and the empty marker file are written only after every picture has been saved.
 */
#include "starter_collection.h"

#include "picture_files.h"
#include "scenes_abstract.h"
#include "scenes_nature.h"

#include <QDir>

#include <functional>
#include <string>
#include <vector>

namespace tolvan {

namespace {

// Day the shipped pictures were added, as "yymmdd" at the start of every id.
constexpr const char *kAddedOn = "251214";

struct Collection {
    std::string number;
    std::string name;
};

// One shipped picture; paint is called with width and height to produce the image, and extension
// becomes the saved file's suffix.
struct Picture {
    std::string collection;
    std::string sequence;
    std::string title;
    std::string extension;
    int width;
    int height;
    std::function<QImage(int, int)> paint;
};

// Package collections (000-099) ship JPEG pictures; own drag-and-drop
// collections (901-999) keep the dropped file's own type.
const std::vector<Collection> &collections()
{
    // Function-local statics build each table once, on first use.
    static const std::vector<Collection> list = {
        {"001", "Natuur"},
        {"002", "Abstract"},
        {"901", "Eigen foto's"},
    };
    return list;
}

const std::vector<Picture> &pictures()
{
    static const std::vector<Picture> list = {
        {"001", "0001", "Bergen bij zonsondergang", ".jpg", 1920, 1080, paintMountainSunset},
        {"001", "0002", "Zee bij avondlicht", ".jpg", 1600, 1200, paintSeaEvening},
        {"001", "0003", "Noorderlicht", ".jpg", 1080, 1440, paintAurora},
        {"001", "0004", "Heuvels bij dageraad", ".jpg", 3600, 1200, paintDawnHills},
        {"001", "0005", "Sterrennacht bij het meer", ".jpg", 1920, 1200, paintStarryLake},
        {"002", "0001", "Golven", ".jpg", 1920, 1080, paintWaves},
        {"002", "0002", "Lichtcirkels", ".jpg", 1200, 1200, paintLightCircles},
        {"901", "0001", "Facetten", ".png", 1280, 1024, paintFacets},
        {"901", "0002", "Tegels", ".bmp", 240, 180, paintTile},
    };
    return list;
}

bool isOwn(const std::string &collection)
{
    // Only numbers above 800 count as own, so "901" is own while "001" and "002" are package
    // collections.
    return std::stoi(collection) > 800;
}

} // namespace

void writeStarterCollection(const QString &programFolder)
{
    const QDir folder(programFolder);
    // The images folder must exist before savePicture writes into it.
    folder.mkpath(QStringLiteral("images"));

    std::vector<std::string> collectionLines;
    for (const Collection &collection : collections())
        collectionLines.push_back(tableRow({"1", collection.number, collection.name, ""}));

    std::vector<std::string> imageLines;
    for (const Picture &picture : pictures()) {
        // The id is the prefix followed by collection and sequence, so collection "001" with
        // sequence "0002" ends in "0010002" and is saved as that id plus ".jpg".
        const std::string id = kAddedOn + picture.collection + picture.sequence;
        const std::string source = isOwn(picture.collection) ? "Gebruiker" : "Tolvan";
        // Own collections are marked as user-sourced and the rest as the program's; the fifth
        // field is left empty.
        imageLines.push_back(tableRow({id, picture.collection, picture.title, source, "", "1"}));
        // Each picture is painted at its listed size, so the wide hills picture renders at 3600 by
        // 1200.
        const QImage image = picture.paint(picture.width, picture.height);
        savePicture(image, folder.filePath(QStringLiteral("images/") + QString::fromStdString(id + picture.extension)));
    }

    writeLines(folder.filePath(QStringLiteral("NEWcollecties.ini")), collectionLines);
    writeLines(folder.filePath(QStringLiteral("NEWimages.ini")), imageLines);
    // The marker is written with an empty line list.
    writeLines(folder.filePath(QStringLiteral("firstrun.ini")), {});
}

} // namespace tolvan
