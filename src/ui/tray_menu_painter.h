#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QPainter;
class QPixmap;
class QRect;

namespace tolvan {

// Draws the tray menu by hand: a grey banner on the left with the program's name and
// version written upward, and each item's picture and caption in their own columns.
// Coordinates are those of the menu's inside (its frame excluded).
class TrayMenuPainter {
public:
    static constexpr int kBannerWidth = 20;
    static constexpr int kBannerHeight = 170; // whatever the menu's height
    static constexpr int kItemLeft = 22;      // the first pixels of every row are the banner's
    static constexpr int kPictureLeft = 24;
    static constexpr int kTextLeft = 45;
    static constexpr int kPictureSize = 16;

    TrayMenuPainter(QPainter &painter, const QPalette &palette) : painter_(painter), palette_(palette) {}

    // One item: its row from x = 22 on the highlight colour when selected, else on the
    // menu colour; the caption from x = 45 in the item's colour; the picture at x = 24.
    void drawItem(const QRect &row, const QString &caption, const QColor &textColour, const QPixmap &picture,
                  bool selected);
    // A separator row.
    void drawSeparator(const QRect &row);
    // The caption from `left`: one line, vertically centred in the row, not clipped.
    void DrawMenuText(int left, const QString &caption, const QRect &row);
    // The grey 20 x 170 banner with "Tolvan " and the version running upward in white.
    void DrawMenuBanner(const QString &version);

private:
    QPainter &painter_;
    QPalette palette_;
};

} // namespace tolvan
