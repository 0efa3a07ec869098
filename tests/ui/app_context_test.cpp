// The program data announces what changed: once per command, when the outermost one ends.

#include "core/program_folder.h"
#include "ui/app_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tolvan;

namespace {

// Keeps every dataChanged announcement in order, duplicates included, so a test can compare the
// whole sequence with an expected list.
struct Recorder {
    explicit Recorder(AppContext &data)
    {
        // The connection has no receiver object, so it lives as long as data does; the Recorder
        // must not be destroyed while data can still announce.
        QObject::connect(&data, &AppContext::dataChanged, [this](DataParts parts) { announced.push_back(parts); });
    }
    std::vector<DataParts> announced;
};

// One scenario: a label shown on failure, the actions run on a fresh context, and the exact
// announcements those actions must produce, in order.
struct Case {
    const char *what;
    std::function<void(AppContext &)> run;
    std::vector<DataParts> announced;
};

} // namespace

TEST(AppContext, ChangesAreAnnouncedOncePerOutermostCommand)
{
    // The command guards announce when their scope ends; in the third case the inner guard ends
    // first but stays silent because the outer one is still open, so one announcement of Images |
    // CurrentPicture follows when the outer guard goes.
    const Case cases[] = {
        {"outside a command each change is announced at once",
         [](AppContext &data) {
             data.changed(DataPart::Images);
             data.changed(DataPart::Settings);
         },
         {DataPart::Images, DataPart::Settings}},
        {"a command announces the union of its changes when it ends",
         [](AppContext &data) {
             // The guard lives to the end of the lambda; the second Collections change merges into
             // the first, giving one announcement of Collections | Images.
             const auto command = data.command();
             data.changed(DataPart::Collections);
             data.changed(DataPart::Images);
             data.changed(DataPart::Collections);
         },
         {DataPart::Collections | DataPart::Images}},
        {"commands run inside a command announce with it",
         [](AppContext &data) {
             const auto outer = data.command();
             {
                 const auto inner = data.command();
                 data.changed(DataPart::Images);
             }
             data.changed(DataPart::CurrentPicture);
         },
         {DataPart::Images | DataPart::CurrentPicture}},
        {"a command that changes nothing announces nothing",
         [](AppContext &data) { const auto command = data.command(); },
         {}},
        {"two commands one after the other announce twice",
         [](AppContext &data) {
             {
                 const auto first = data.command();
                 data.changed(DataPart::Images);
             }
             const auto second = data.command();
             data.changed(DataPart::Images);
         },
         {DataPart::Images, DataPart::Images}},
    };
    for (const Case &c : cases) {
        // Each case gets its own context and recorder, so the expected list covers only that
        // case's run.
        AppContext data{ProgramFolder("/nonexistent")};
        Recorder recorder(data);
        c.run(data);
        EXPECT_EQ(recorder.announced, c.announced) << c.what;
    }
}

TEST(AppContext, AListenerThatChangesTheDataIsAnnouncedAgainAfterwards)
{
    AppContext data{ProgramFolder("/nonexistent")};
    std::vector<DataParts> announced;
    // The listener changes the data while it handles an announcement; the test expects that change
    // to be announced separately afterwards, neither lost nor merged into the first.
    QObject::connect(&data, &AppContext::dataChanged, [&](DataParts parts) {
        announced.push_back(parts);
        if (parts & DataPart::Images)
            data.changed(DataPart::Settings);
    });
    {
        const auto command = data.command();
        data.changed(DataPart::Images);
    }
    EXPECT_EQ(announced, (std::vector<DataParts>{DataPart::Images, DataPart::Settings}));
}

TEST(AppContext, TheShownPictureBecomesTheCurrentOne)
{
    AppContext data{ProgramFolder("/nonexistent")};
    Recorder recorder(data);
    // Two picture rows are put in the images table so that StringGrid3 has two pictures to place.
    data.images.insertRow(0, {"2612160010001", "001", "Een", "", "", "1"});
    data.images.insertRow(1, {"2612160010002", "001", "Twee", "", "", "1"});
    data.StringGrid3.Imagelist(data.images);
    ASSERT_EQ(data.StringGrid3.pictureCount(), 2);
    // The position is looked up rather than assumed, since StringGrid3 may order the pictures
    // differently from the table; Edit1 must hold that position as text.
    const int place = data.StringGrid3.id(0) == "2612160010002" ? 0 : 1;

    // Remembering the shown picture stores its id in Edit5 and its position in Edit1, and makes
    // one CurrentPicture announcement.
    data.rememberShownPicture("2612160010002");
    EXPECT_EQ(data.settings.Edit5, "2612160010002");
    EXPECT_EQ(data.settings.Edit1, std::to_string(place));
    EXPECT_EQ(recorder.announced, std::vector<DataParts>{DataPart::CurrentPicture});
}
