/*
 * Runs the import scan. It lists the package files of the import folder, then handles each package
 * in turn: open it, parse its header, and refuse or accept it. An accepted package adds a picture
 * file and table rows; a duplicate adds nothing. In every case except a thrown IoError, the
 * package is then deleted. Every step records into one PackageImportResult. An IoError ends the
 * scan at the current package and is turned into `failure`.
 */
#include "packages/package_import.h"

#include "core/file_lookup.h"
#include "core/io_error.h"
#include "core/stored_text.h"
#include "packages/package_file.h"
#include "packages/package_header.h"
#include "packages/package_names.h"
#include "texts/text_codec.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

bool isRegularFile(const std::string &path)
{
    // stat follows symbolic links, so a link to a regular file counts as a file.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The package files of the import folder in the order of the directory listing.
// Entries that are not files (a folder named "x.tvp") are passed over. A missing
// folder has no packages.
std::vector<std::string> packageFilesIn(const std::string &importFolder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(importFolder.c_str());
    if (!dir) {
        // A folder that does not exist, or a path that names something other than a folder, gives
        // an empty list rather than an error.
        if (errno == ENOENT || errno == ENOTDIR)
            return names;
        throw ioErrorFromErrno(FileAction::Read, importFolder, errno);
    }
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must end in ".tvp" and name a regular file; other entries, including "." and
        // "..", are skipped.
        if (isPackageFileName(name) && isRegularFile(importFolder + name))
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool hasImageId(const Table &images, const std::string &id)
{
    for (const auto &row : images.rows()) {
        if (row[ImageColumn::Id] == id)
            return true;
    }
    return false;
}

bool hasCollection(const Table &collections, const std::string &number)
{
    for (const auto &row : collections.rows()) {
        if (row[CollectionColumn::Number] == number)
            return true;
    }
    return false;
}

// Why a package cannot be imported, or nothing. The image id names a file and the
// header values go into tables that have no escaping.
std::optional<Message> refusalReason(std::size_t packageSize, const PackageHeader &header, const Table &collections)
{
    // A package of 263 bytes or less has no byte left after the header for the picture.
    if (packageSize <= PackagePictureOffset)
        return Message(Text::Pakketten_GeenAfbeelding);
    if (auto problem = imageIdProblem(header.imageId))
        return problem;
    if (!isStorableText(header.title))
        return unstorableText(StoredField::Title);
    if (!isStorableText(header.source))
        return unstorableText(StoredField::Source);
    // The collection name is checked only when its collection is new, because only then is it
    // written to a table.
    if (!hasCollection(collections, packageCollectionNumber(header.imageId)) && !isStorableText(header.collectionName))
        return unstorableText(StoredField::CollectionName);
    return std::nullopt;
}

void ensureFolder(const std::string &path)
{
    // An already existing folder is accepted, so repeated imports succeed.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        throw ioErrorFromErrno(FileAction::Create, path, errno);
}

void addCollectionRow(Table &collections, const std::string &number, const std::string &name)
{
    Table::Row row(static_cast<std::size_t>(collections.columnCount()));
    // A new collection starts active, with the package's collection name.
    row[CollectionColumn::Active] = "1";
    row[CollectionColumn::Number] = number;
    row[CollectionColumn::Name] = name;
    collections.insertRow(collections.rowCount(), std::move(row));
}

void addImageRow(Table &images, const PackageHeader &header, const std::string &number)
{
    Table::Row row(static_cast<std::size_t>(images.columnCount()));
    row[ImageColumn::Id] = header.imageId;
    row[ImageColumn::Collection] = number;
    row[ImageColumn::Title] = header.title;
    row[ImageColumn::Source] = header.source;
    row[ImageColumn::State] = "1";
    // When the first row's id is empty, that row is overwritten instead of a row being appended.
    if (images.cell(0, ImageColumn::Id).empty())
        images.row(0) = std::move(row);
    else
        images.insertRow(images.rowCount(), std::move(row));
}

void removePackage(const std::string &path, PackageImportResult &result)
{
    // A failed removal is recorded and the scan continues; the package then remains in the folder.
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        result.deletionErrors.push_back(
            Message(Text::Pakketten_VerwijderenMislukt, {Message::plain(displayText(path)), Message::number(error)}));
    }
}

// One package: read, check, picture, collection row, picture row, removal.
void importPackage(const ProgramFolder &folder, const std::string &foundName, Table &collections, Table &images,
                   PackageImportResult &result)
{
    // The found name may be shortened by packageNameToOpen, and the file is then looked up
    // ignoring letter case. When nothing matches, an IoError ends the scan.
    const std::string wanted = folder.path(FileName::ImportFolder) + packageNameToOpen(foundName);
    const auto path = findFileIgnoringCase(wanted);
    if (!path)
        throw ioErrorFromErrno(FileAction::Read, wanted, ENOENT);
    const PackageFile package(*path);
    const PackageHeader header = parsePackageHeader(package.headerBytes());

    // A refused package is reported and deleted at once. It gets no picture or rows and is not
    // remembered as the last package.
    if (auto reason = refusalReason(package.size(), header, collections)) {
        const Message shownPath = Message::plain(displayText(printableForMessage(*path)));
        result.refusals.push_back(Message(Text::Pakketten_Geweigerd, {shownPath, std::move(*reason)}));
        removePackage(*path, result);
        return;
    }

    // Set before the duplicate check, so a duplicate also becomes the last package read.
    result.lastImageId = header.imageId;
    result.lastTitle = header.title;

    if (hasImageId(images, header.imageId)) {
        result.noDuplicate = false;
    } else {
        const std::string imagesFolder = folder.path(FileName::ImagesFolder);
        // The picture is copied before any rows are added, so a copy that throws leaves the tables
        // untouched for this package.
        ensureFolder(imagesFolder);
        package.copyTailTo(PackagePictureOffset, imagesFolder + header.imageId + ".jpg");

        // Computed only after imageIdProblem has passed, which guarantees the at least 9
        // characters that the collection number needs.
        const std::string number = packageCollectionNumber(header.imageId);
        if (!hasCollection(collections, number))
            addCollectionRow(collections, number, header.collectionName);
        addImageRow(images, header, number);
        result.importedIds.push_back(header.imageId);
    }
    // Reached for both imported packages and duplicates.
    removePackage(*path, result);
}

} // namespace

PackageImportResult importPackages(const ProgramFolder &folder, Table &collections, Table &images)
{
    PackageImportResult result;
    // Packages handled before a failure keep their rows and pictures; `completed` turns false and
    // saveDue then asks for no save.
    try {
        for (const auto &name : packageFilesIn(folder.path(FileName::ImportFolder)))
            importPackage(folder, name, collections, images, result);
    } catch (const IoError &error) {
        result.completed = false;
        result.failure = error.message();
    }
    return result;
}

} // namespace tolvan
