// Names found without regard to letter case: the language files and their list, and
// the settings page's placement preview pictures.

#include "core/language_files.h"
#include "core/language_texts.h"
#include "core/placement_preview.h"
#include "core/program_folder.h"
#include "ui/main_window.h"
#include "unit/temp_folder.h"
#include "wallpaper/bitmap.h"
#include "wallpaper/bmp_codec.h"

#include <QImage>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace tolvan;

namespace {

// One file ends in ".LNG" and one in ".lng", and both are listed without their extension.
// "notes.lngx" is left out because its extension only starts with lng. The names are sorted
// because the listing order is not fixed.
TEST(LetterCase, LanguageFilesAreListedAndReadInAnyCase)
{
    TempFolder folder;
    folder.write("Deutsch.LNG", "[MainForm]\r\nTab1=Sammlungen\r\n");
    folder.write("English.lng", "[MainForm]\r\nTab1=Collections\r\n");
    folder.write("notes.lngx", "");
    std::vector<std::string> names = languageFiles(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Deutsch", "English"}));
    // Both spellings of the name load the file stored as "Deutsch.LNG".
    EXPECT_EQ(LanguageTexts::load(folder.file("Deutsch.lng"))[Text::MainForm_Tab1], "Sammlungen");
    EXPECT_EQ(LanguageTexts::load(folder.file("deutsch.lng"))[Text::MainForm_Tab1], "Sammlungen");

    // The window must find the language from the config even though the file's extension differs
    // in case from the one it looks for.
    folder.write("config.ini", "[settings]\r\nminimized=0\r\n[taal]\r\ntaal=Deutsch\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    EXPECT_EQ(window.PageControl1->tabText(0), "Sammlungen");
}

// Three preview files are written, each with a different mix of upper and lower case.
TEST(LetterCase, PlacementPreviewBitmapsAreFoundInAnyCase)
{
    TempFolder folder;
    ::mkdir(folder.file("graph").c_str(), 0700);
    // The fill colour is checked at pixel (40, 30), so the file found must really be the one
    // written here.
    Bitmap picture(80, 71);
    picture.fill(200, 40, 40);
    for (const char *name : {"graph/MONITOR2-2.BMP", "graph/Monitor2-3.bmp", "graph/monitor2-4.BMP"})
        writeBitmapFile(picture, folder.file(name));
    // For 1024 by 768, Centreren, Vullend and Overlappend find MONITOR2-2, Monitor2-3 and
    // monitor2-4, and the path returned keeps the name as stored on disk.
    const std::pair<Placement, const char *> found[] = {{Placement::Centreren, "graph/MONITOR2-2.BMP"},
                                                        {Placement::Vullend, "graph/Monitor2-3.bmp"},
                                                        {Placement::Overlappend, "graph/monitor2-4.BMP"}};
    for (const auto &[placement, name] : found) {
        const auto path = placementPreviewPath(folder.path(), 1024, 768, placement);
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, folder.file(name));
        QImage image;
        EXPECT_TRUE(image.load(QString::fromStdString(*path), "BMP"));
        EXPECT_EQ(image.pixelColor(40, 30), QColor(200, 40, 40));
    }
    // Missing: the path as named, for the load's message; another shape has none.
    EXPECT_EQ(placementPreviewPath(folder.path(), 1280, 1024, Placement::Vullend), folder.file("graph/monitor1-3.bmp"));
    // For 1920 by 1080 no path is returned at all.
    EXPECT_FALSE(placementPreviewPath(folder.path(), 1920, 1080, Placement::Vullend));
}

} // namespace
