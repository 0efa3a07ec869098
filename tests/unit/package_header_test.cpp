/*
 * These tests cover reading a package's four-line text header and the naming rules used by the
 * import folder. headerFieldValue and parsePackageHeader are checked against tables of raw lines
 * and bytes, including CR/LF mixes, missing lines and a fourth line that runs into the picture.
 * The package_test helpers build a package in the maker's layout, with the picture at
 * PackagePictureOffset. packageNameToOpen, isPackageFileName, imageIdProblem and
 * packageCollectionNumber are each checked with tables of inputs and expected results.
 */
#include "packages/package_header.h"
#include "packages/package_names.h"
#include "package_test_support.h"

#include <gtest/gtest.h>

using namespace tolvan;

namespace {

// One header line and the field value expected from it.
struct FieldCase {
    std::string line;
    std::string value;
};

// A named byte string and the four fields parsePackageHeader should find in it.
struct HeaderCase {
    const char *name;
    std::string bytes;
    PackageHeader expected;
};

} // namespace

// The value ends at the last "*" whose preceding character is not a star. For example, "a**b*c**"
// ends at the star after "c", giving "a**b*c". A line without such a star, such as "*****", gives
// an empty value.
TEST(PackageHeader, FieldIsTextBeforeLastStarThatFollowsAnotherCharacter)
{
    const FieldCase cases[] = {
        {"Sunset*****", "Sunset"},
        {"A*B****", "A*B"},
        {"*****", ""},
        {"**", ""},
        {"*", ""},
        {"", ""},
        {"no terminator", ""},
        {"trailing*", "trailing"},
        {"*lead*", "*lead"},
        {"a**b*c**", "a**b*c"},
        {"x*y", "x"},
        {"Bron: ANP*foto**", "Bron: ANP*foto"},
        {std::string("bytes\xE9\x00\x01*", 9), std::string("bytes\xE9\x00\x01", 8)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(headerFieldValue(c.line), c.value) << "line: " << c.line;
}

// A CR is dropped only directly before an LF. In the fourth line, the terminator is looked for
// only within the first 32 characters: 40 letters with stars after them give an empty id.
TEST(PackageHeader, ReadsFourLinesWithLfOrCrLfAndCutsLineFourAt32Characters)
{
    const std::string id40(40, 'k');
    const HeaderCase cases[] = {
        {"crlf", "T*\r\nS*\r\nC*\r\n0912140040001*\r\n", {"T", "S", "C", "0912140040001"}},
        {"lf", "T*\nS*\nC*\n0912140040001*\n", {"T", "S", "C", "0912140040001"}},
        {"mixed", "T**\r\nS*\nC***\r\n0912140040001*\r\n", {"T", "S", "C", "0912140040001"}},
        {"cr inside a line stays", "T\r*\nS*\nC*\nid0000000*", {"T\r", "S", "C", "id0000000"}},
        {"line 4 runs into the picture",
         "Sunset*****\r\nMaker*\r\nBloemen*\r\n0912140040001*******************\xFF\xD8\xFF\xE0*\nrest",
         {"Sunset", "Maker", "Bloemen", "0912140040001"}},
        {"terminator beyond 32 characters", "T*\nS*\nC*\n" + id40 + "*****", {"T", "S", "C", ""}},
        {"31 characters and the terminator", "T*\nS*\nC*\n" + std::string(31, 'q') + "*" + std::string(20, 'q'),
         {"T", "S", "C", std::string(31, 'q')}},
        {"star filler cut at 32 keeps the earlier terminator",
         "T*\nS*\nC*\n" + std::string(20, 'q') + "*" + std::string(11, '*') + "Z*",
         {"T", "S", "C", std::string(20, 'q')}},
        {"missing lines give empty fields", "only title*\r\n", {"only title", "", "", ""}},
        {"no line ends at all", "T*S*C*", {"T*S*C", "", "", ""}},
        {"empty", "", {"", "", "", ""}},
    };
    for (const auto &c : cases) {
        const PackageHeader header = parsePackageHeader(c.bytes);
        EXPECT_EQ(header.title, c.expected.title) << c.name;
        EXPECT_EQ(header.source, c.expected.source) << c.name;
        EXPECT_EQ(header.collectionName, c.expected.collectionName) << c.name;
        EXPECT_EQ(header.imageId, c.expected.imageId) << c.name;
    }
}

// The maker's header fills PackagePictureOffset bytes with star padding, so the picture begins
// right after it. The id line's stars run straight into the picture bytes.
TEST(PackageHeader, MakersLayoutFillsExactly263BytesBeforeThePicture)
{
    const std::string picture = package_test::pictureBytes(7);
    const std::string bytes = package_test::package("Sunset", "Maker", "Bloemen", "0912140040001", picture);
    ASSERT_EQ(bytes.size(), PackagePictureOffset + picture.size());
    const PackageHeader header = parsePackageHeader(bytes);
    EXPECT_EQ(header.title, "Sunset");
    EXPECT_EQ(header.source, "Maker");
    EXPECT_EQ(header.collectionName, "Bloemen");
    EXPECT_EQ(header.imageId, "0912140040001") << "the id line runs into the picture";
}

TEST(PackageNames, NameRuleOfTheImportFolder)
{
    // Only the 17-character name with a capital extension is changed, to a lowercase ".tvp"; every
    // other name shown is opened as found.
    const std::pair<std::string, std::string> cases[] = {
        {"abcdefghijklm.tvp", "abcdefghijklm.tvp"},       // 17: as importer writes it
        {"abcdefghijklm.TVP", "abcdefghijklm.tvp"},       // 17: the rule's extension
        {"abcdefghijkl.tvp", "abcdefghijkl.tvp"},         // 16: as found
        {"a.tvp", "a.tvp"},
        {"a-very-long-package-name.tvp", "a-very-long-package-name.tvp"}, // not from importer
        {"abcdefghijklmn.tvp", "abcdefghijklmn.tvp"},     // 18
    };
    for (const auto &[found, opened] : cases)
        EXPECT_EQ(packageNameToOpen(found), opened) << found;

    // The ".tvp" suffix is matched case-insensitively and may be the whole name, but a name
    // without the dot does not count.
    EXPECT_TRUE(isPackageFileName("x.tvp"));
    EXPECT_TRUE(isPackageFileName("X.TvP"));
    EXPECT_TRUE(isPackageFileName(".tvp"));
    EXPECT_FALSE(isPackageFileName("x.tvp.part"));
    EXPECT_FALSE(isPackageFileName("x.jpg"));
    EXPECT_FALSE(isPackageFileName("tvp"));
}

TEST(PackageNames, ImageIdMustNameAFileInsideTheImagesFolder)
{
    // Ids of 9 to 31 characters made of letters, digits, "-" and "_" are accepted.
    const char *good[] = {"091214004", "0912140040001", "ABC-def_0912", "0912140040001abcdefghijklmnopqr"};
    for (const char *id : good)
        EXPECT_FALSE(imageIdProblem(id).has_value()) << id;

    const std::pair<std::string, std::string> bad[] = {
        {"", "korter dan 9"},
        {"09121400", "korter dan 9"},
        {std::string(32, '1'), "langer dan 31"},
        {"../../0912140040001", "alleen letters"},
        {"0912140/040001", "alleen letters"},
        {"..0912140040", "alleen letters"},
        {"0912140040001.jpg", "alleen letters"},
        {std::string("09121400\0" "4001", 13), "alleen letters"},
        {"09121400\x01" "4001", "alleen letters"},
        {"0912140 04001", "alleen letters"},
        {"0912140\\04001", "alleen letters"},
        {"0912140\xC3\xA9" "04001", "alleen letters"},
        {"0912140;04001", "alleen letters"},
    };
    for (const auto &[id, reason] : bad) {
        const auto message = imageIdProblem(id);
        ASSERT_TRUE(message.has_value()) << id;
        const std::string problem = dutchMessage(*message).toStdString();
        EXPECT_NE(problem.find(reason), std::string::npos) << problem;
        // The message about an id must not echo its control bytes to the user.
        EXPECT_EQ(problem.find('\0'), std::string::npos) << "control characters are not shown";
        EXPECT_EQ(problem.find('\x01'), std::string::npos);
    }
}

// The number is "0" followed by the id's characters at index 7 and 8. For example, "0912140040001"
// has "0" and "4" there, giving "004".
TEST(PackageNames, CollectionNumberIsZeroAndCharactersEightAndNine)
{
    EXPECT_EQ(packageCollectionNumber("0912140040001"), "004");
    EXPECT_EQ(packageCollectionNumber("091214x97"), "097");
    EXPECT_EQ(packageCollectionNumber("091214012abc"), "012");
}
