/*
 * Builds a collections table and an images table around a temporary folder, runs
 * markMissingImageStates and compares the state column of every image row, then runs it again on
 * the same tables. The expected states follow the row comments: a gone file turns 1 into 5 and 0
 * into 4, a found file turns 5 into 1 and 4 into 0, and rows of a collection whose first column is
 * "0" keep their state.
 */
#include "collections/missing_images.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tolvan;

TEST(MissingImages, MarksAndClearsByFileAndKind)
{
    TempFolder folder;
    ::mkdir(folder.file("images").c_str(), 0700);
    ::mkdir(folder.file("linked").c_str(), 0700);
    folder.write("images/a.jpg", "x");
    folder.write("images/c.BMP", "x");     // found without regard to case
    folder.write("linked/Strand.JPG", "x"); // stored as "Strand.jpg"

    Table collections = makeCollectionsTable();
    collections.setRowCount(3);
    collections.row(0) = {"1", "001", "Pakket", "", ""};
    // Collection 801 names its own folder, so its rows are looked for by their fifth column in
    // linked/, where Strand.JPG answers for Strand.jpg.
    collections.row(1) = {"1", "801", "Map", folder.path() + "linked", ""};
    collections.row(2) = {"0", "002", "Uit", "", ""};

    Table images = makeImagesTable();
    const std::vector<Table::Row> rows = {
        {"a", "001", "A", "", "", "5"},          // found again: back to 1
        {"b", "001", "B", "", "", "1"},          // gone: 5
        {"c", "001", "C", "", "", "0"},          // present: stays 0
        {"d", "001", "D", "", "", "0"},          // gone: 4
        {"s", "801", "S", "", "Strand.jpg", "4"}, // found: 0
        {"t", "801", "T", "", "Zee.jpg", "1"},   // gone: 5
        {"u", "002", "U", "", "", "3"},          // collection off: never marked
        {"v", "002", "V", "", "", "2"},
    };
    images.setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        images.row(i) = rows[static_cast<std::size_t>(i)];

    EXPECT_TRUE(markMissingImageStates(ProgramFolder(folder.path()), collections, images));
    std::vector<std::string> states;
    for (const auto &row : images.rows())
        states.push_back(row[ImageColumn::State]);
    EXPECT_EQ(states, (std::vector<std::string>{"1", "5", "0", "4", "0", "5", "3", "2"}));
    // The first run changed states and returned true; with the states settled, the same inputs
    // give false.
    EXPECT_FALSE(markMissingImageStates(ProgramFolder(folder.path()), collections, images)) << "stable";
}
