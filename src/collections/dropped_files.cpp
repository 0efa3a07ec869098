#include "collections/dropped_files.h"

#include "collections/collection_number.h"
#include "collections/folder_scan.h"
#include "collections/picture_file_name.h"
#include "collections/picture_sequence.h"
#include "core/bounded_file.h"
#include "core/io_error.h"
#include "core/stored_text.h"
#include "core/write_all.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unordered_set>

namespace tolvan {

namespace {

std::string lowerCased(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The names in the images folder, lower-cased: stored files are found without regard
// to case.
std::unordered_set<std::string> storedNames(const std::string &imagesFolder)
{
    std::unordered_set<std::string> names;
    if (DIR *dir = ::opendir(imagesFolder.c_str())) {
        while (const dirent *entry = ::readdir(dir))
            names.insert(lowerCased(entry->d_name));
        ::closedir(dir);
    }
    return names;
}

// Copies the regular file `from` to the new file `to`. The copy is made under a
// temporary name and gets its own name only when complete, so nobody ever sees half a
// picture under it. False, and no file `to` left behind, when `from` is not a readable
// regular file (a named pipe is refused without waiting for a writer), is larger than
// any picture file may be, `to` already exists or the copy fails.
bool copyPictureFile(const std::string &from, const std::string &finalName)
{
    std::optional<RegularFile> in;
    try {
        in = RegularFile::open(from);
    } catch (const IoError &) {
        return false;
    }
    if (!in || in->size() > FileCap::Picture)
        return false;
    const std::string to = finalName + ".part";
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0)
        return false;
    bool ok = true;
    std::size_t copied = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in->descriptor(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        copied += static_cast<std::size_t>(got);
        // A file that grows while it is copied stops at the cap as one that was too large.
        if (copied > FileCap::Picture
            || writeAll(out, std::string_view(buffer, static_cast<std::size_t>(got))) != 0) {
            ok = false;
            break;
        }
    }
    if (::close(out) != 0)
        ok = false;
    if (ok && ::renameat2(AT_FDCWD, to.c_str(), AT_FDCWD, finalName.c_str(), RENAME_NOREPLACE) != 0)
        ok = false;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

} // namespace

DropResult addDroppedFiles(const ProgramFolder &folder, const DropInput &input, Table &images)
{
    DropResult result;
    if (requireCollectionNumber(input.number) < kFirstDragDropNumber) {
        result.refusedCollection = true;
        return result;
    }

    const std::string imagesFolder = folder.path(FileName::ImagesFolder);
    ::mkdir(imagesFolder.c_str(), 0755);
    auto stored = storedNames(imagesFolder);
    // An id is taken by a stored file of any of the three kinds, and by a row of the
    // images table (a picture whose file has gone missing keeps its id).
    std::unordered_set<std::string> rowIds;
    for (const auto &row : images.rows())
        rowIds.insert(row[ImageColumn::Id]);
    const auto taken = [&](const std::string &id) {
        const std::string lower = lowerCased(id);
        return rowIds.count(id) > 0 || stored.count(lower + ".jpg") > 0 || stored.count(lower + ".png") > 0 ||
               stored.count(lower + ".bmp") > 0;
    };
    PictureSequence sequence(input.today, input.number, taken);

    for (const auto &file : input.files) {
        const std::string name(baseNameOf(file));
        const std::string extension = lowerCasedExtension(name);
        if (!isPictureExtension(extension)) {
            ++result.refusedTypes;
            continue;
        }
        if (!isStorableText(name)) {
            result.unstorableNames.push_back(file);
            continue;
        }
        const auto id = sequence.nextId();
        if (!id) {
            result.exhausted = true;
            return result;
        }
        const std::string storedName = *id + extension;
        if (!copyPictureFile(file, imagesFolder + storedName)) {
            result.unreadable.push_back(file);
            continue;
        }
        stored.insert(lowerCased(storedName));
        rowIds.insert(*id);
        appendImageRow(images, {*id, input.number, titleOfFileName(name), input.owner, "", "1"});
        ++result.added;
    }
    return result;
}

} // namespace tolvan
