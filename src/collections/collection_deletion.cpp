#include "collections/collection_deletion.h"

#include "collections/stored_picture_file.h"
#include "core/atomic_file.h"
#include "core/file_lookup.h"
#include "core/io_error.h"
#include "core/table_files.h"

#include <cerrno>
#include <unistd.h>

namespace tolvan {

namespace {

// Both table files must exist before anything is deleted: the deletion rewrites them.
void requireTableFile(const std::string &path)
{
    if (::access(path.c_str(), F_OK) != 0)
        throw ioErrorFromErrno(FileAction::Read, path, errno);
}

// `table` without the rows of collection `number`; an empty table when none is left.
Table withoutCollection(const Table &table, int numberColumn, const std::string &number)
{
    Table kept(table.columnCount());
    int count = 0;
    for (const auto &row : table.rows()) {
        if (row[static_cast<std::size_t>(numberColumn)] == number)
            continue;
        kept.setRowCount(count + 1);
        kept.row(count) = row;
        ++count;
    }
    if (count == 0)
        return Table(table.columnCount());
    return kept;
}

} // namespace

void deleteStoredPictureFiles(const ProgramFolder &folder, const std::string &imageId)
{
    if (!isSafeStoredPictureName(imageId))
        return;
    const std::string base = folder.path(FileName::ImagesFolder) + imageId;
    for (const char *extension : {".jpg", ".png", ".bmp"}) {
        if (const auto path = findFileIgnoringCase(base + extension))
            ::unlink(path->c_str());
    }
}

void deleteCollection(const ProgramFolder &folder, Table &collections, Table &images, const std::string &number)
{
    const std::string collectionsPath = folder.path(FileName::Collections);
    const std::string imagesPath = folder.path(FileName::Images);
    requireTableFile(collectionsPath);
    requireTableFile(imagesPath);

    const Table keptCollections = withoutCollection(collections, CollectionColumn::Number, number);
    const Table keptImages = withoutCollection(images, ImageColumn::Collection, number);
    // An empty table would be written as a line of separators; nothing is written
    // for it instead, so that it loads back as the empty table.
    const auto fileText = [](const Table &table, int columns) {
        return table.rowCount() == 1 && table == Table(table.columnCount()) ? std::string()
                                                                             : tableFileText(table, columns);
    };
    writeFileAtomically(collectionsPath, fileText(keptCollections, CollectionColumn::Stored),
                        folder.path(FileName::CollectionsBackup));
    writeFileAtomically(imagesPath, fileText(keptImages, ImageColumn::Count), folder.path(FileName::ImagesBackup));

    // The table files no longer name the pictures: now their stored files go.
    for (const auto &row : images.rows())
        if (row[ImageColumn::Collection] == number)
            deleteStoredPictureFiles(folder, row[ImageColumn::Id]);

    Table loadedCollections = makeCollectionsTable();
    Table loadedImages = makeImagesTable();
    loadTables(folder, loadedCollections, loadedImages);
    collections = std::move(loadedCollections);
    images = std::move(loadedImages);
}

} // namespace tolvan
