// Names found without regard to letter case: the language files and their list, and
// the settings page's placement preview.

#include "core/language_files.h"
#include "core/language_texts.h"
#include "core/program_folder.h"
#include "ui/main_window.h"
#include "ui/settings_page.h"
#include "unit/temp_folder.h"
#include "wallpaper/bitmap.h"
#include "wallpaper/bmp_codec.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace tolvan;

namespace {

TEST(LetterCase, LanguageFilesAreListedAndReadInAnyCase)
{
    TempFolder folder;
    folder.write("Deutsch.LNG", "[MainForm]\r\nTab1=Sammlungen\r\n");
    folder.write("English.lng", "[MainForm]\r\nTab1=Collections\r\n");
    folder.write("notes.lngx", "");
    std::vector<std::string> names = languageFiles(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Deutsch", "English"}));
    EXPECT_EQ(LanguageTexts::load(folder.file("Deutsch.lng"))[Text::MainForm_Tab1], "Sammlungen");
    EXPECT_EQ(LanguageTexts::load(folder.file("deutsch.lng"))[Text::MainForm_Tab1], "Sammlungen");

    folder.write("config.ini", "[settings]\r\nminimized=0\r\n[taal]\r\ntaal=Deutsch\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    EXPECT_EQ(window.PageControl1->tabText(0), "Sammlungen");
}

TEST(LetterCase, PlacementPreviewBitmapsAreFoundInAnyCase)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_EQ(screen.width() * 3, screen.height() * 4) << "the offscreen screen is 4:3, the preview's class 2";
    TempFolder folder;
    ::mkdir(folder.file("graph").c_str(), 0700);
    Bitmap picture(80, 71);
    picture.fill(200, 40, 40);
    for (const char *name : {"graph/MONITOR2-2.BMP", "graph/Monitor2-3.bmp", "graph/monitor2-4.BMP"})
        writeBitmapFile(picture, folder.file(name));
    folder.write("config.ini", "[settings]\r\nminimized=0\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    for (QAbstractButton *placement : {window.TabSheet2->RadioButton2, window.TabSheet2->RadioButton3,
                                       window.TabSheet2->RadioButton4}) {
        window.TabSheet2->Image11->clear();
        placement->click();
        const QPixmap preview = window.TabSheet2->Image11->pixmap();
        ASSERT_FALSE(preview.isNull()) << placement->objectName().toStdString();
        EXPECT_EQ(preview.size(), QSize(80, 71));
        EXPECT_EQ(preview.toImage().pixelColor(40, 30), QColor(200, 40, 40));
    }
}

} // namespace
