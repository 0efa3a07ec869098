/*
 * Tests FirstRun on a program folder holding the firstrun.ini marker: the shipped
 * NEWcollecties.ini and NEWimages.ini are merged into the user's collecties.ini and images.ini,
 * and then the marker, temp.ini and both NEW files are removed. On a fresh install the NEW files
 * are taken as they are, and a missing NEW file changes nothing. A collection line is new unless
 * it matches apart from its first field, and only the first shipped line counts. An image line is
 * added when the user has no line exactly like it.
 */
#include "core/first_run.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace tolvan;

namespace {

void runFirstRun(const TempFolder &folder)
{
    // The empty marker is written before each run; building the FirstRun object does the work.
    folder.write("firstrun.ini", "");
    FirstRun(ProgramFolder(folder.path()));
}

void expectCleanedUp(const TempFolder &folder)
{
    // All four files must be gone after every run, also when no NEW files were there.
    for (const char *name : {"firstrun.ini", "temp.ini", "NEWcollecties.ini", "NEWimages.ini"})
        EXPECT_FALSE(folder.exists(name)) << name;
}

} // namespace

TEST(FirstRun, FreshInstallationTakesTheNewFiles)
{
    TempFolder folder;
    folder.write("NEWcollecties.ini", "1;001;Natuur;;\r\n1;002;Abstract;;\r\n");
    folder.write("NEWimages.ini", "a;001;A;T;;1;\r\n");
    runFirstRun(folder);
    EXPECT_EQ(folder.read("collecties.ini"), "1;001;Natuur;;\r\n1;002;Abstract;;\r\n");
    EXPECT_EQ(folder.read("images.ini"), "a;001;A;T;;1;\r\n");
    expectCleanedUp(folder);
}

TEST(FirstRun, CollectionKeyIgnoresOnlyTheActiveFlag)
{
    const struct {
        const char *shipped;
        const char *expected;
    } cases[] = {
        {"1;004;Bloemen;;\r\n", "0;004;Bloemen;;\r\n"},                       // present, stays switched off
        {"1;005;Dieren;;\r\n", "0;004;Bloemen;;\r\n1;005;Dieren;;\r\n"},     // new: appended
        {"1;004;bloemen;;\r\n", "0;004;Bloemen;;\r\n1;004;bloemen;;\r\n"},   // letter case counts
        {"1;006;Zee;;\r\n1;007;Lucht;;\r\n1;008;Bos;;\r\n", "0;004;Bloemen;;\r\n1;006;Zee;;\r\n"}, // first line only
    };
    for (const auto &c : cases) {
        TempFolder folder;
        folder.write("collecties.ini", "0;004;Bloemen;;\r\n");
        folder.write("NEWcollecties.ini", c.shipped);
        runFirstRun(folder);
        EXPECT_EQ(folder.read("collecties.ini"), c.expected) << c.shipped;
        expectCleanedUp(folder);
    }
}

TEST(FirstRun, ImagesAddOnlyLinesTheUserLacks)
{
    TempFolder folder;
    folder.write("images.ini", "b;001;B;T;;1;\r\nd;001;D;T;;0;\r\n");
    folder.write("NEWimages.ini", "a;001;A;T;;1;\r\nb;001;B;T;;1;\r\nc;001;C;T;;1;\r\n"
                                  "d;001;D;T;;1;\r\nc;001;C;T;;1;\r\n");
    runFirstRun(folder);
    // d differs in its state, so it is another picture; c occurs twice and is added twice.
    EXPECT_EQ(folder.read("images.ini"), "b;001;B;T;;1;\r\nd;001;D;T;;0;\r\n"
                                         "a;001;A;T;;1;\r\nc;001;C;T;;1;\r\nd;001;D;T;;1;\r\nc;001;C;T;;1;\r\n");
    expectCleanedUp(folder);

    // A second merge of the same files adds nothing.
    folder.write("NEWimages.ini", "a;001;A;T;;1;\r\n");
    runFirstRun(folder);
    // Each line is 13 characters plus \r\n, so 15; the six lines give 90, and the shipped a line
    // is already present, so the size stays the same.
    EXPECT_EQ(folder.read("images.ini").size(), 6u * 15u);
}

TEST(FirstRun, MissingNewFilesChangeNothing)
{
    TempFolder folder;
    folder.write("collecties.ini", "1;001;A;;\r\n");
    folder.write("images.ini", "x;001;X;T;;1;");
    runFirstRun(folder);
    EXPECT_EQ(folder.read("collecties.ini"), "1;001;A;;\r\n");
    EXPECT_EQ(folder.read("images.ini"), "x;001;X;T;;1;");
    expectCleanedUp(folder);
}

TEST(FirstRun, LastLineWithoutBreakIsNotJoined)
{
    TempFolder folder;
    folder.write("images.ini", "x;001;X;T;;1;");
    folder.write("NEWimages.ini", "y;001;Y;T;;1;\r\n");
    runFirstRun(folder);
    // A final line without a break gets one before the new line is added, so x and y stay two
    // lines.
    EXPECT_EQ(folder.read("images.ini"), "x;001;X;T;;1;\r\ny;001;Y;T;;1;\r\n");
}
