/*
 * Runs a picture package import end to end against a temporary program folder. The folder gets the
 * ini files, the import and images folders, and a package holding a generated JPEG. FormCreate
 * must start the window before the import controller's Button3Click runs the scan. The checks
 * cover the copied picture, the removed package, the appended ini rows, the wallpaper, the tray
 * hint and the schedule. The saver's full save must then name the imported picture for the next
 * start.
 */
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "ui/main_window.h"
#include "ui/package_import_controller.h"
#include "ui/program_saver.h"
#include "ui/tray_icon_controller.h"
#include "unit/package_test_support.h"
#include "unit/temp_folder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tolvan;

namespace {

// Encodes a solid-colour image as JPEG at quality 90 in memory. The same bytes go into the package
// and are the expected content of the copied file.
std::string jpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(10, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes.toStdString();
}

} // namespace

TEST(PackageImport, ScanImportsSavesAndShowsTheLastPicture)
{
    TempFolder folder;
    ::mkdir(folder.file("import").c_str(), 0700);
    ::mkdir(folder.file("images").c_str(), 0700);
    folder.write("collecties.ini", "1;001;Natuur;;\r\n");
    folder.write("images.ini", "");
    // The next date is set far ahead, so any change to it shows that the import re-armed the
    // schedule.
    folder.write("config.ini", "[settings]\r\ndownload=1\r\n[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2100\r\n");
    const std::string picture = jpegBytes(640, 480);
    folder.write("import/Zee.tvp", package_test::package("Zee", "Maker", "Water", "0912140050001", picture));

    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    window.packageImport().Button3Click();

    EXPECT_EQ(folder.read("images/0912140050001.jpg"), picture) << "the picture bytes are copied unchanged";
    EXPECT_FALSE(folder.exists("import/Zee.tvp"));
    EXPECT_EQ(folder.read("collecties.ini"), "1;001;Natuur;;\r\n1;005;Water;;\r\n") << "saved after the scan";
    EXPECT_EQ(folder.read("images.ini"), "0912140050001;005;Zee;Maker;;1;\r\n");
    EXPECT_TRUE(folder.exists("Tolvan.bmp")) << "\"Download instellen als achtergrond\" shows it at once";
    EXPECT_EQ(window.tray().trayHint(), QString("Tolvan 1.0.0 - Vorne-Software\nZee"));
    EXPECT_NE(IniFile::load(folder.file("config.ini")).readString("next", "datum", ""), "01-01-2100")
        << "the schedule was re-armed";

    // The imported picture is the current one: the full save names it for the next start.
    ASSERT_TRUE(window.saver().UpdCollecties());
    const IniFile config = IniFile::load(folder.file("config.ini"));
    EXPECT_EQ(config.readString("settings", "imgnum", ""), "0912140050001");
    EXPECT_EQ(config.readString("settings", "image", ""), "0");
}
