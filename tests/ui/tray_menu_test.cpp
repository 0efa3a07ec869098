// The hand-drawn tray menu, checked in its pixels: the banner, the picture column, the
// text column, the item colours and the selected row.

#include "ui/tray_menu.h"
#include "ui/tray_menu_painter.h"

#include "core/language_texts.h"
#include "unit/temp_folder.h"

#include <QAction>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace tolvan;

namespace {

using P = TrayMenuPainter;

// The mid grey the banner is checked against, without alpha.
const QRgb kGrey = 0x808080;

// The menu as it shows, in the coordinates of its inside.
class MenuPicture {
public:
    // The menu is resized to its size hint before the grab so every item is drawn; insideOrigin is
    // kept to shift each lookup into the menu's inside.
    explicit MenuPicture(TrayMenu &menu) : menu_(menu)
    {
        menu.resize(menu.sizeHint());
        image_ = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
        origin_ = menu.insideOrigin();
    }
    // Masks off the alpha byte so pixels compare with plain 0xRRGGBB values.
    QRgb at(int x, int y) const { return image_.pixel(x + origin_.x(), y + origin_.y()) & 0xffffff; }
    // Takes the frame as equally thick on both sides, hence twice the origin.
    int insideWidth() const { return image_.width() - 2 * origin_.x(); }
    int insideHeight() const { return image_.height() - 2 * origin_.y(); }
    // actionGeometry is in widget coordinates; moving it by minus the origin puts the row in the
    // coordinates at() uses.
    QRect row(QAction *action) const { return menu_.actionGeometry(action).translated(-origin_); }
    QRgb background() const { return menu_.palette().color(QPalette::Window).rgb() & 0xffffff; }

private:
    TrayMenu &menu_;
    QImage image_;
    QPoint origin_;
};

// Pixels of a row's text: far from the row's background.
bool isInk(QRgb pixel, QRgb background)
{
    // Sum of the three channel differences, ink above 150. Black on 0xF0F0F0 gives 3 × 240 = 720;
    // an antialiased 0xA0A0A0 gives 3 × 80 = 240, still ink; a difference of 50 per channel,
    // exactly 150, is not.
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
               + std::abs(qBlue(pixel) - qBlue(background))
           > 150;
}

} // namespace

TEST(TrayMenu, BannerIsGreyTwentyBy170WithTheVersionWrittenUpwardInWhite)
{
    TrayMenu menu(nullptr);
    menu.setVersion(QStringLiteral("2.1.0"));
    const MenuPicture picture(menu);
    // The banner-height row checked below must exist, so the menu must reach past the banner.
    ASSERT_GT(picture.insideHeight(), P::kBannerHeight) << "the menu is taller than its banner";

    int white = 0;
    int top = P::kBannerHeight;
    int bottom = 0;
    for (int y = 0; y < P::kBannerHeight; ++y) {
        for (int x = 0; x < P::kBannerWidth; ++x) {
            const QRgb pixel = picture.at(x, y);
            // Letter edges blend white into grey, so any colour with equal channels from 0x80 up
            // passes.
            EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && qRed(pixel) >= 0x80)
                << "only grey and white (and the grey between, at the letters' edges) at " << x << "," << y;
            // top and bottom follow the rows holding pure white, giving the text's height on its
            // end.
            if (pixel == 0xffffff) {
                ++white;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GT(white, 100) << "the text is written";
    EXPECT_LE(bottom, 160) << "the text starts at y = 160 and runs upward";
    EXPECT_GT(bottom, 140);
    EXPECT_GT(bottom - top, 60) << "\"Tolvan 2.1.0\" is a long line standing on its end";
    // Below the text's start the banner is plain grey.
    EXPECT_EQ(picture.at(5, 165), kGrey);
    EXPECT_EQ(picture.at(0, 0), kGrey);
    EXPECT_EQ(picture.at(P::kBannerWidth - 1, P::kBannerHeight - 1), kGrey);
    // Every tenth row just right of the banner must not be banner grey.
    for (int y = 0; y < P::kBannerHeight; y += 10)
        EXPECT_NE(picture.at(P::kBannerWidth, y), kGrey) << "the banner is 20 pixels wide";
    for (int x = 0; x < P::kBannerWidth; ++x)
        EXPECT_NE(picture.at(x, P::kBannerHeight), kGrey) << "the banner is 170 pixels tall";
}

TEST(TrayMenu, PicturesAtX24AndCaptionsFromX45WithTheFirstItemInBlue)
{
    TrayMenu menu(nullptr);
    const MenuPicture picture(menu);
    const QRgb background = picture.background();
    const std::pair<QAction *, const char *> items[] = {
        {menu.Wisselachtergrond1, ":/ui/menu5-change.png"}, {menu.Configuratie1, ":/ui/menu0-albums.png"},
        {menu.Configuratie2, ":/ui/menu1-settings.png"},    {menu.Kalender1, ":/ui/menu8-calendar.png"},
        {menu.Addon1, ":/ui/menu4-addon.png"},              {menu.Info1, ":/ui/menu6-info.png"},
        {menu.Afsluiten1, ":/ui/menu2-exit.png"},           {menu.Kijkopdesitenaarnieuweafbeeldingen1, ":/ui/menu3-site.png"}};
    for (const auto &[action, file] : items) {
        SCOPED_TRACE(action->objectName().toStdString());
        const QRect row = picture.row(action);

        // The picture, pixel for pixel where it is opaque.
        const QImage expected = QImage(QString::fromLatin1(file)).convertToFormat(QImage::Format_ARGB32);
        // Every menu picture is kPictureSize square; the pixel offsets below rely on that.
        ASSERT_EQ(expected.size(), QSize(P::kPictureSize, P::kPictureSize));
        int compared = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                // Pixels with any transparency blend with the row, so only fully opaque ones are
                // compared.
                if (qAlpha(expected.pixel(x, y)) != 255)
                    continue;
                ++compared;
                // The picture sits at x = kPictureLeft, two pixels below the row's top.
                EXPECT_EQ(picture.at(P::kPictureLeft + x, row.top() + 2 + y), expected.pixel(x, y) & 0xffffff)
                    << "picture pixel " << x << "," << y;
            }
        }
        // Keeps a nearly transparent picture from passing with almost nothing compared.
        EXPECT_GT(compared, 20);

        // The text: nothing between the picture and x = 45, ink from x = 45 on.
        int leftmostInk = picture.insideWidth();
        int blueInk = 0;
        int ink = 0;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            // The kItemLeft column shows the plain background, so no row here is highlighted.
            EXPECT_EQ(picture.at(P::kItemLeft, y), background) << "row background at y " << y;
            // The scan starts right after the picture, so ink before kTextLeft would pull
            // leftmostInk below it.
            for (int x = P::kPictureLeft + P::kPictureSize; x < picture.insideWidth(); ++x) {
                const QRgb pixel = picture.at(x, y);
                if (!isInk(pixel, background))
                    continue;
                ++ink;
                leftmostInk = std::min(leftmostInk, x);
                // Blue ink has blue above both red and green by more than 60, so black text and
                // its grey edges never count.
                if (qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > qGreen(pixel) + 60)
                    ++blueInk;
            }
        }
        // Text begins at kTextLeft, with up to two pixels of slack.
        EXPECT_GE(leftmostInk, P::kTextLeft);
        EXPECT_LE(leftmostInk, P::kTextLeft + 2);
        EXPECT_GT(ink, 30);
        // More than half of the ink must be blue; antialiased edges are not blue enough to count.
        if (action == menu.Wisselachtergrond1)
            EXPECT_GT(blueInk, ink / 2) << "the first item is blue";
        else
            EXPECT_EQ(blueInk, 0) << "the other items are black";
    }
}

TEST(TrayMenu, SelectedItemIsOnTheHighlightColour)
{
    TrayMenu menu(nullptr);
    // Kalender1 is made the active item before the grab.
    menu.setActiveAction(menu.Kalender1);
    const MenuPicture picture(menu);
    const QRgb highlight = menu.palette().color(QPalette::Highlight).rgb() & 0xffffff;
    // Equal colours would make a selected row look like any other.
    ASSERT_NE(highlight, picture.background());
    const QRect selected = picture.row(menu.Kalender1);
    for (int y = selected.top(); y <= selected.bottom(); ++y) {
        // Both ends of the row, kItemLeft and the last inside column, carry the highlight.
        EXPECT_EQ(picture.at(P::kItemLeft, y), highlight);
        EXPECT_EQ(picture.at(picture.insideWidth() - 1, y), highlight);
    }
    EXPECT_NE(picture.at(P::kBannerWidth, selected.top()), highlight) << "the highlight starts at x = 22";
    // The next row keeps the plain background: only the active item is highlighted.
    EXPECT_EQ(picture.at(P::kItemLeft, picture.row(menu.Addon1).top()), picture.background());
}

TEST(TrayMenu, CaptionsComeFromTheLanguageFileAndTheMenuFitsThem)
{
    TempFolder folder;
    // Only three keys are given: Label1, Label6 and Label8 supply the first item, Info1 and the
    // site item.
    folder.write("English.lng", "[TaakBalkMenu]\r\nLabel1=Change wallpaper now, please [Ctrl+Shift+A]\r\n"
                                "Label6=Information\r\nLabel8=Go to the Tolvan site\r\n");
    TrayMenu menu(nullptr);
    // Width with the default captions, compared after applyTexts.
    const int dutchWidth = menu.sizeHint().width();
    menu.applyTexts(LanguageTexts::load(folder.file("English.lng")));
    EXPECT_EQ(menu.Wisselachtergrond1->text(), "Change wallpaper now, please [Ctrl+Shift+A]");
    EXPECT_EQ(menu.Info1->text(), "Information");
    EXPECT_EQ(menu.Kijkopdesitenaarnieuweafbeeldingen1->text(), "Go to the Tolvan site");
    EXPECT_EQ(menu.Afsluiten1->text(), "Afsluiten") << "a missing key keeps the Dutch default";
    // The longer English first caption must widen the menu.
    EXPECT_GT(menu.sizeHint().width(), dutchWidth);

    const MenuPicture picture(menu);
    const QRect row = picture.row(menu.Wisselachtergrond1);
    const QRgb background = picture.background();
    int rightmostInk = 0;
    // rightmostInk ends as the largest x holding ink anywhere in the row.
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = P::kTextLeft; x < picture.insideWidth(); ++x)
            if (isInk(picture.at(x, y), background))
                rightmostInk = x;
    // At least four pixels stay free between the caption's last ink and the inside's right edge.
    EXPECT_LT(rightmostInk, picture.insideWidth() - 4) << "the longest caption fits inside the menu";
}
