/*
 * These tests cover importPackages. It scans the program folder's import folder, copies each
 * package's picture to images/<id>.jpg, adds image and collection rows and removes the package.
 * ImportFixture holds a temporary program folder with an import folder and the two tables; each
 * scan() runs against whatever the tables and folder hold at that moment. The tests cover new and
 * existing collections, duplicates that cancel the save, refused ids and values, packages without
 * a picture, a picture that cannot be written and is kept for a retry, a package that cannot be
 * removed, and headers longer than the first read.
 */
#include "core/program_folder.h"
#include "core/table.h"
#include "packages/package_import.h"
#include "package_test_support.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolvan;
namespace fs = std::filesystem;

namespace {

// A message as the Dutch user reads it.
std::string dutch(const Message &message)
{
    return dutchMessage(message).toStdString();
}

// An absent message gives an empty string, so failing assertions still print.
std::string dutch(const std::optional<Message> &message)
{
    return message ? dutch(*message) : std::string();
}

// A program folder with an import folder, the two tables and the scan.
struct ImportFixture {
    TempFolder folder;
    Table collections = makeCollectionsTable();
    // A fresh images table holds one empty row that the first imported picture fills, and the
    // collections tests likewise assign row(0) before adding to it.
    Table images = makeImagesTable();

    ImportFixture() { fs::create_directory(folder.file("import")); }

    void addPackage(const std::string &fileName, const std::string &bytes) const
    {
        folder.write("import/" + fileName, bytes);
    }
    std::string addPackageFor(const std::string &id, const std::string &title = "Titel", const std::string &collection = "Nieuw") const
    {
        // The picture seed comes from the id's hash, so packages with different ids usually carry
        // different bytes.
        const std::string picture = package_test::pictureBytes(static_cast<int>(std::hash<std::string>{}(id) % 1000));
        // The file name is the first 13 characters of the id plus ".tvp"; a shorter id is used
        // whole.
        addPackage(id.substr(0, 13) + ".tvp", package_test::package(title, "Bron " + id, collection, id, picture));
        return picture;
    }
    PackageImportResult scan() { return importPackages(ProgramFolder(folder.path()), collections, images); }

    std::vector<std::string> importFolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder.file("import")))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Every file below the program folder, relative to it.
    std::set<std::string> allFiles() const
    {
        std::set<std::string> files;
        for (const auto &entry : fs::recursive_directory_iterator(folder.path()))
            files.insert(fs::relative(entry.path(), folder.path()).string());
        return files;
    }
    int rowsWithId(const std::string &id) const
    {
        // Counts rows with this exact id, which shows whether a duplicate row was added.
        return static_cast<int>(std::count_if(images.rows().begin(), images.rows().end(),
                                              [&](const Table::Row &row) { return row[ImageColumn::Id] == id; }));
    }
};

Table::Row imageRow(const std::string &id, const std::string &number, const std::string &title, const std::string &source)
{
    // The number column gets the collection number; the last two cells are fixed for every row
    // built here.
    return {id, number, title, source, "", "1"};
}

} // namespace

TEST(PackageImport, NewCollectionGetsOneRowAndItsPicturesFillTheEmptyTable)
{
    ImportFixture f;
    f.collections.row(0) = {"1", "005", "Bestaand", "", ""};
    // Both ids give collection 004 but name different collections; 004 does not exist yet.
    const std::string first = f.addPackageFor("0912140040001", "Tulpen", "Bloemen");
    const std::string second = f.addPackageFor("0912140040002", "Rozen", "Andere naam");

    const PackageImportResult result = f.scan();

    ASSERT_TRUE(result.completed) << dutch(result.failure);
    EXPECT_TRUE(result.saveDue());
    EXPECT_TRUE(result.refusals.empty());
    EXPECT_TRUE(result.deletionErrors.empty());
    ASSERT_EQ(result.importedIds.size(), 2u);
    ASSERT_TRUE(result.lastImageId.has_value());
    EXPECT_EQ(*result.lastImageId, result.importedIds.back());
    // Directory order is not fixed, so the expected title follows whichever package was imported
    // last.
    EXPECT_EQ(result.lastTitle, *result.lastImageId == "0912140040001" ? "Tulpen" : "Rozen");

    ASSERT_EQ(f.collections.rowCount(), 2) << "one row for the new collection, whatever its packages name it";
    EXPECT_EQ(f.collections.row(0), (Table::Row{"1", "005", "Bestaand", "", ""}));
    // The new collection's name comes from the package imported first; the second package adds no
    // row.
    const std::string expectedName = result.importedIds.front() == "0912140040001" ? "Bloemen" : "Andere naam";
    EXPECT_EQ(f.collections.row(1), (Table::Row{"1", "004", expectedName, "", ""}));

    ASSERT_EQ(f.images.rowCount(), 2) << "the first picture fills the empty row";
    EXPECT_EQ(f.images.row(f.images.cell(0, 0) == "0912140040001" ? 0 : 1),
              imageRow("0912140040001", "004", "Tulpen", "Bron 0912140040001"));
    EXPECT_EQ(f.images.row(f.images.cell(0, 0) == "0912140040002" ? 0 : 1),
              imageRow("0912140040002", "004", "Rozen", "Bron 0912140040002"));

    EXPECT_EQ(f.folder.read("images/0912140040001.jpg"), first) << "picture bytes copied unchanged";
    EXPECT_EQ(f.folder.read("images/0912140040002.jpg"), second);
    EXPECT_TRUE(f.importFolderEntries().empty());
    EXPECT_EQ(f.allFiles(), (std::set<std::string>{"import", "images", "images/0912140040001.jpg",
                                                   "images/0912140040002.jpg"}))
        << "no temporary file is left";
}

// Collection 004 already exists, so its name and flag stay as they are even though the package
// names another collection, and the new picture's row is appended after the existing one.
TEST(PackageImport, ExistingCollectionKeepsItsNameAndRowsAreAppended)
{
    ImportFixture f;
    f.collections.row(0) = {"0", "004", "Bloemen", "", ""};
    f.images.row(0) = imageRow("0912130040009", "004", "Oud", "Maker");
    f.addPackageFor("0912140040001", "Tulpen", "Tulpen en meer");

    const PackageImportResult result = f.scan();

    ASSERT_TRUE(result.saveDue());
    ASSERT_EQ(f.collections.rowCount(), 1);
    EXPECT_EQ(f.collections.row(0), (Table::Row{"0", "004", "Bloemen", "", ""}));
    ASSERT_EQ(f.images.rowCount(), 2);
    EXPECT_EQ(f.images.row(0), imageRow("0912130040009", "004", "Oud", "Maker"));
    EXPECT_EQ(f.images.row(1), imageRow("0912140040001", "004", "Tulpen", "Bron 0912140040001"));
}

TEST(PackageImport, DuplicatesAreRemovedWithoutPictureOrRowAndStopTheSave)
{
    ImportFixture f;
    f.collections.row(0) = {"1", "004", "Bloemen", "", ""};
    f.images.row(0) = imageRow("0912140040001", "004", "Oud", "Maker");
    // The table holds two ids before the scan: one exact and one lower-case.
    f.images.insertRow(1, imageRow("091214004abcd", "004", "Klein", "Maker"));
    // The existing picture must survive the duplicate's scan byte for byte.
    fs::create_directory(f.folder.file("images"));
    f.folder.write("images/0912140040001.jpg", "the picture already there");
    const auto add = [&](const std::string &name, const std::string &id) {
        f.addPackage(name, package_test::package("Nieuw", "B", "C", id, package_test::pictureBytes(3)));
    };
    add("dup.tvp", "0912140040001");
    add("new.tvp", "0912140040002");
    // This differs from an existing id only in case, so it is imported. The longer id below is
    // also new, because ids are not prefix-matched.
    add("upper.tvp", "091214004ABCD");
    add("longer.tvp", "0912140040001A");

    const PackageImportResult result = f.scan();

    ASSERT_TRUE(result.completed) << dutch(result.failure);
    EXPECT_FALSE(result.noDuplicate);
    EXPECT_FALSE(result.saveDue()) << "a duplicate skips the save";
    EXPECT_EQ(std::set<std::string>(result.importedIds.begin(), result.importedIds.end()),
              (std::set<std::string>{"0912140040002", "091214004ABCD", "0912140040001A"}))
        << "ids are compared exactly and case-sensitively, each package by itself";
    EXPECT_EQ(f.folder.read("images/0912140040001.jpg"), "the picture already there");
    EXPECT_EQ(f.rowsWithId("0912140040001"), 1);
    EXPECT_EQ(f.images.cell(0, ImageColumn::Title), "Oud");
    // Five rows: two existing plus three imported.
    EXPECT_EQ(f.images.rowCount(), 5);
    EXPECT_EQ(f.collections.rowCount(), 1);
    EXPECT_TRUE(f.importFolderEntries().empty()) << "the duplicate's package is removed too";
}

// A duplicate is not imported, but its header still sets lastImageId and lastTitle, so it can be
// shown.
TEST(PackageImport, LastPackageIsRememberedEvenWhenItIsADuplicate)
{
    ImportFixture f;
    f.images.row(0) = imageRow("0912140040001", "004", "Oud", "Maker");
    f.addPackageFor("0912140040001", "Nieuwe titel");

    const PackageImportResult result = f.scan();

    EXPECT_TRUE(result.importedIds.empty());
    ASSERT_TRUE(result.lastImageId.has_value());
    EXPECT_EQ(*result.lastImageId, "0912140040001");
    EXPECT_EQ(result.lastTitle, "Nieuwe titel");
    EXPECT_FALSE(result.saveDue());
}

TEST(PackageImport, NamesOfEveryLengthAreOpenedAndRemoved)
{
    ImportFixture f;
    const std::pair<std::string, std::string> files[] = {
        {"abcdefghijklm.tvp", "0912140040001"},              // 17, as importer writes it
        {"abcdefghijkl.tvp", "0912140040002"},               // 16
        {"x.TVP", "0912140040003"},                          // extension in capitals
        {"a-very-long-package-name.tvp", "0912140040004"},  // cannot come from importer
        {"Vakantie foto's 2009 (1).tvp", "0912140040005"},
    };
    for (const auto &[name, id] : files)
        f.addPackage(name, package_test::package("T", "S", "C", id, package_test::pictureBytes(1)));
    f.folder.write("import/not-a-package.jpg", "keep me");
    // A folder whose name ends in ".tvp" and a file of another type are left alone.
    fs::create_directory(f.folder.file("import/folder.tvp"));

    const PackageImportResult result = f.scan();

    ASSERT_TRUE(result.completed) << dutch(result.failure);
    EXPECT_EQ(result.importedIds.size(), 5u);
    for (const auto &[name, id] : files)
        EXPECT_TRUE(f.folder.exists("images/" + id + ".jpg")) << name;
    auto left = f.importFolderEntries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"folder.tvp", "not-a-package.jpg"}));

    // A second scan finds nothing to import and no duplicate, so it is due to save.
    EXPECT_TRUE(f.scan().saveDue()) << "nothing is left that a later scan trips over";
}

TEST(PackageImport, UnsafeIdsAndUnstorableValuesAreRefusedAndRemoved)
{
    struct Case {
        std::string id, title, source, collection, reason;
    };
    // ".." gets the length reason although its characters are bad too, so length is checked first.
    // A CR in the title gets the same message as a semicolon.
    const Case cases[] = {
        {"../../../0912140040001", "T", "S", "C", "alleen letters"},
        {"../import/evil000", "T", "S", "C", "alleen letters"},
        {"..", "T", "S", "C", "korter dan 9"},
        {"091214004/0001", "T", "S", "C", "alleen letters"},
        {std::string("09121400\0" "40001", 14), "T", "S", "C", "alleen letters"},
        {"0912140\t040001", "T", "S", "C", "alleen letters"},
        {"0912140040001.jpg", "T", "S", "C", "alleen letters"},
        {"0912 140040001", "T", "S", "C", "alleen letters"},
        {"0912140\xC3\xA9" "40001", "T", "S", "C", "alleen letters"},
        {"09121400", "T", "S", "C", "korter dan 9"},
        {"", "T", "S", "C", "korter dan 9"},
        {"0912140060001", "Titel; met puntkomma", "S", "C", "De titel mag geen puntkomma"},
        {"0912140060002", "T", "Bron;", "C", "De bron mag geen puntkomma"},
        {"0912140060003", "T", "S", "Naam;2", "De collectienaam mag geen puntkomma"},
        {"0912140060004", "T\r", "S", "C", "De titel mag geen puntkomma"},
    };
    int number = 0;
    for (const auto &c : cases) {
        ImportFixture f;
        // config.ini lets allFiles prove that only it and the import folder remain: no images
        // folder and no picture.
        f.folder.write("config.ini", "x");
        // The counter gives each package its own file name.
        f.addPackage("p" + std::to_string(number++) + ".tvp",
                     package_test::package(c.title, c.source, c.collection, c.id, package_test::pictureBytes(5)));

        const PackageImportResult result = f.scan();

        ASSERT_TRUE(result.completed) << dutch(result.failure);
        ASSERT_EQ(result.refusals.size(), 1u) << c.id;
        EXPECT_NE(dutch(result.refusals[0]).find(c.reason), std::string::npos) << dutch(result.refusals[0]);
        EXPECT_NE(dutch(result.refusals[0]).find("geweigerd"), std::string::npos);
        EXPECT_TRUE(result.importedIds.empty());
        EXPECT_FALSE(result.lastImageId.has_value()) << "a refused package is never shown";
        // A refusal does not cancel the save.
        EXPECT_TRUE(result.saveDue());
        EXPECT_EQ(f.images, makeImagesTable());
        EXPECT_EQ(f.collections, makeCollectionsTable());
        EXPECT_EQ(f.allFiles(), (std::set<std::string>{"config.ini", "import"})) << "nothing written for " << c.id;
        // An id that climbs out of the folder must not have written a picture two levels above it.
        EXPECT_FALSE(fs::exists(fs::path(f.folder.path()).parent_path().parent_path() / "0912140040001.jpg"));
    }
}

// Collection 006 exists, so the package's collection name is not stored and its semicolon is not
// refused.
TEST(PackageImport, SemicolonInTheNameOfAnExistingCollectionIsNotStoredSoNotRefused)
{
    ImportFixture f;
    f.collections.row(0) = {"1", "006", "Dieren", "", ""};
    f.addPackageFor("0912140060001", "Titel", "Naam; die niet wordt opgeslagen");

    const PackageImportResult result = f.scan();

    EXPECT_TRUE(result.refusals.empty());
    EXPECT_EQ(result.importedIds, (std::vector<std::string>{"0912140060001"}));
    EXPECT_EQ(f.collections.row(0), (Table::Row{"1", "006", "Dieren", "", ""}));
}

TEST(PackageImport, PackagesWithoutPictureDataAreRefusedAndRemoved)
{
    ImportFixture f;
    const std::string full = package_test::package("T", "S", "C", "0912140040001", package_test::pictureBytes(9));
    // Exactly 263 bytes is the header with no picture, so it is refused. The one-byte case below
    // is imported with that single byte as its picture.
    f.addPackage("exact.tvp", full.substr(0, 263));
    f.addPackage("tiny.tvp", "T*\r\nS*\r\nC*\r\n0912140040002*");
    f.addPackage("empty.tvp", "");
    f.addPackage("onebyte.tvp", package_test::header("T", "S", "C", "0912140040003") + "\xFF");

    const PackageImportResult result = f.scan();

    ASSERT_TRUE(result.completed) << dutch(result.failure);
    EXPECT_EQ(result.refusals.size(), 3u);
    for (const auto &refusal : result.refusals)
        EXPECT_NE(dutch(refusal).find("bevat geen afbeelding"), std::string::npos) << dutch(refusal);
    EXPECT_EQ(result.importedIds, (std::vector<std::string>{"0912140040003"}));
    EXPECT_EQ(f.folder.read("images/0912140040003.jpg"), "\xFF");
    EXPECT_FALSE(f.folder.exists("images/0912140040001.jpg"));
    EXPECT_FALSE(f.folder.exists("images/0912140040002.jpg"));
    // One row: the imported picture fills the empty starting row.
    EXPECT_EQ(f.images.rowCount(), 1);
    EXPECT_TRUE(f.importFolderEntries().empty());
}

TEST(PackageImport, TwoHundredPackagesInOneScanAreEachImportedOnce)
{
    ImportFixture f;
    f.collections.row(0) = {"1", "003", "Bestaand", "", ""};
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        char id[32];
        // For example, i=123 gives "0912140030123". The characters at index 7 and 8 are "0" and
        // i%10, so the collection numbers are "000" to "009". The four digits from index 9 give i
        // back.
        std::snprintf(id, sizeof id, "0912140%02d%04d", i % 10, i);
        ids.insert(id);
        f.addPackage("pkg" + std::to_string(i) + ".tvp",
                     package_test::package("Titel " + std::to_string(i), "S", "Collectie " + std::to_string(i % 10), id,
                                           package_test::pictureBytes(i, 3000)));
    }

    const PackageImportResult result = f.scan();

    ASSERT_TRUE(result.completed) << dutch(result.failure);
    EXPECT_TRUE(result.saveDue());
    EXPECT_EQ(result.importedIds.size(), 200u);
    EXPECT_EQ(std::set<std::string>(result.importedIds.begin(), result.importedIds.end()), ids);
    ASSERT_EQ(f.images.rowCount(), 200);
    for (const auto &id : ids) {
        ASSERT_EQ(f.rowsWithId(id), 1) << id;
        const int i = std::stoi(id.substr(9));
        EXPECT_EQ(f.folder.read("images/" + id + ".jpg"), package_test::pictureBytes(i, 3000)) << id;
    }
    // Ten numbers in all: 003 already existed, so only nine new rows are added.
    EXPECT_EQ(f.collections.rowCount(), 10) << "collection 003 existed; nine new ones";
    std::set<std::string> numbers;
    for (const auto &row : f.collections.rows())
        numbers.insert(row[CollectionColumn::Number]);
    EXPECT_EQ(numbers.size(), 10u);
    EXPECT_TRUE(f.importFolderEntries().empty());
}

TEST(PackageImport, MissingFoldersAndBrokenPictures)
{
    // A program folder without an import folder.
    TempFolder folder;
    Table collections = makeCollectionsTable();
    Table images = makeImagesTable();
    const PackageImportResult none = importPackages(ProgramFolder(folder.path()), collections, images);
    EXPECT_TRUE(none.completed);
    EXPECT_TRUE(none.saveDue()) << "an empty scan still saves";
    EXPECT_FALSE(none.lastImageId.has_value());
    EXPECT_FALSE(folder.exists("import")) << "the import folder is never created";

    ImportFixture f;
    f.addPackage("broken.tvp", package_test::package("T", "S", "C", "0912140040001", "this is no JPEG at all"));
    const PackageImportResult result = f.scan();
    ASSERT_TRUE(result.completed) << dutch(result.failure);
    // The images folder is created when needed, and the picture bytes are copied without any
    // check.
    EXPECT_EQ(f.folder.read("images/0912140040001.jpg"), "this is no JPEG at all")
        << "the images folder is made and the picture is not checked";
}

TEST(PackageImport, PictureThatCannotBeWrittenEndsTheScanAndKeepsThePackage)
{
    ImportFixture f;
    // A folder standing where the picture goes makes writing it fail.
    fs::create_directories(f.folder.file("images/0912140040001.jpg")); // a folder where the picture goes
    const std::string picture = f.addPackageFor("0912140040001");

    const PackageImportResult failed = f.scan();

    EXPECT_FALSE(failed.completed);
    EXPECT_FALSE(failed.saveDue());
    // The failure names the picture file that could not be written.
    EXPECT_NE(dutch(failed.failure).find("0912140040001.jpg"), std::string::npos) << dutch(failed.failure);
    EXPECT_EQ(f.images, makeImagesTable()) << "no row without its picture";
    EXPECT_EQ(f.collections, makeCollectionsTable());
    EXPECT_EQ(f.importFolderEntries(), (std::vector<std::string>{"0912140040001.tvp"}));
    // No temporary file is left beside the target after the failure.
    EXPECT_FALSE(f.folder.exists("images/0912140040001.jpg.tmp"));

    // Once the obstacle is gone, the kept package imports normally.
    fs::remove(f.folder.file("images/0912140040001.jpg"));
    const PackageImportResult retried = f.scan();
    ASSERT_TRUE(retried.completed) << dutch(retried.failure);
    EXPECT_EQ(retried.importedIds, (std::vector<std::string>{"0912140040001"}));
    EXPECT_EQ(f.folder.read("images/0912140040001.jpg"), picture);
}

namespace {

// Keeps a file from being deleted: the immutable flag for root (who ignores
// permissions), a read-only folder for anyone else. Undone when it goes.
class UndeletableFile {
public:
    // folder_ is built from path_, which works only because path_ is declared first.
    explicit UndeletableFile(std::string path) : path_(std::move(path)), folder_(fs::path(path_).parent_path().string())
    {
        // Without root, a read-only folder makes unlinking the file fail with EACCES.
        if (::geteuid() != 0) {
            expectedError_ = EACCES;
            held_ = ::chmod(folder_.c_str(), 0555) == 0;
            return;
        }
        // Root ignores folder permissions, so the file's immutable flag is used instead, and
        // deletion then fails with EPERM.
        expectedError_ = EPERM;
        held_ = setImmutable(true);
    }
    // Only undoes what the constructor managed to set.
    ~UndeletableFile()
    {
        if (!held_)
            return;
        if (::geteuid() != 0)
            ::chmod(folder_.c_str(), 0755);
        else
            setImmutable(false);
    }
    bool held() const { return held_; }
    int expectedError() const { return expectedError_; }

private:
    // Reads the inode flags, sets or clears the immutable bit and writes them back. It returns
    // false if the open or either ioctl fails, for example on a file system without these flags.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    std::string path_;
    std::string folder_;
    int expectedError_ = 0;
    bool held_ = false;
};

} // namespace

TEST(PackageImport, PackageThatCannotBeRemovedIsReportedAndCountsAsDuplicateLater)
{
    ImportFixture f;
    f.addPackageFor("0912140040001");
    const std::string package = f.folder.file("import/0912140040001.tvp");

    PackageImportResult first, second;
    int expectedError = 0;
    {
        // A skip here leaves the test body, and the guard's destructor still runs.
        const UndeletableFile guard(package);
        if (!guard.held())
            GTEST_SKIP() << "this file system cannot keep a file from being deleted";
        expectedError = guard.expectedError();
        // Both scans run while the package cannot be removed. The first imports it and reports the
        // error; the second finds its id already in the table.
        first = f.scan();
        second = f.scan();
    }

    ASSERT_EQ(first.deletionErrors.size(), 1u);
    EXPECT_EQ(dutch(first.deletionErrors[0]),
              package + " verwijderen niet gelukt (read only?), error=" + std::to_string(expectedError));
    EXPECT_EQ(first.importedIds, (std::vector<std::string>{"0912140040001"}));
    EXPECT_TRUE(first.completed);
    EXPECT_TRUE(first.saveDue());
    EXPECT_TRUE(second.importedIds.empty());
    EXPECT_FALSE(second.saveDue()) << "the package left behind is a duplicate now";
    EXPECT_EQ(second.deletionErrors.size(), 1u);

    // With the guard gone, the leftover package is removed as a duplicate, and its row stays
    // single.
    const PackageImportResult third = f.scan();
    EXPECT_TRUE(third.deletionErrors.empty());
    EXPECT_TRUE(f.importFolderEntries().empty()) << "removed once it can be";
    EXPECT_EQ(f.rowsWithId("0912140040001"), 1);
}

TEST(PackageImport, HeaderLinesRunningFarIntoThePictureAreReadWhole)
{
    // The header is read from the file's start only as far as needed; lines that run on
    // past the first reads must still be found whole, and the picture still starts at 263.
    ImportFixture f;
    const std::string longTitle(9000, 'T');
    std::string bytes = longTitle + "*\r\nBron*\r\nLang*\r\n0912140070001*";
    // The picture starts at offset 263 however long the header lines are, so here it is mostly
    // title characters.
    const std::string picture = bytes.substr(tolvan::PackagePictureOffset);
    f.addPackage("lang.tvp", bytes);

    const PackageImportResult result = f.scan();

    ASSERT_TRUE(result.completed) << dutch(result.failure);
    ASSERT_EQ(result.importedIds, (std::vector<std::string>{"0912140070001"}));
    // Collection number "007" comes from characters 7 and 8 of the id.
    EXPECT_EQ(f.images.row(0), imageRow("0912140070001", "007", longTitle, "Bron"));
    EXPECT_EQ(f.folder.read("images/0912140070001.jpg"), picture);
}
