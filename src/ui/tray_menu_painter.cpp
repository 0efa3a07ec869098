/*
 * Paints the tray menu's parts onto a painter already moved inside the menu's frame. drawItem and
 * drawSeparator fill only from kItemLeft on, which leaves the banner column alone. DrawMenuBanner
 * paints the banner at a fixed size, with its text rotated.
 */
#include "ui/tray_menu_painter.h"

#include <QFontInfo>
#include <QPainter>
#include <QPixmap>
#include <QRect>

namespace tolvan {

void TrayMenuPainter::drawItem(const QRect &row, const QString &caption, const QColor &textColour,
                               const QPixmap &picture, bool selected)
{
    QRect area = row;
    area.setLeft(kItemLeft);
    painter_.fillRect(area, palette_.color(selected ? QPalette::Highlight : QPalette::Window));
    painter_.setPen(textColour);
    // The caption is at x = 45, clear of the 16-pixel picture at x = 24, which ends at 40.
    DrawMenuText(kTextLeft, caption, row);
    painter_.drawPixmap(kPictureLeft, row.top() + 2, picture);
}

void TrayMenuPainter::drawSeparator(const QRect &row)
{
    QRect area = row;
    area.setLeft(kItemLeft);
    painter_.fillRect(area, palette_.color(QPalette::Window));
    // A row at top 100 with height 8 gives y = 104. The Mid line at 104 and the Light line at 105
    // give an etched look.
    const int y = row.top() + row.height() / 2;
    painter_.setPen(palette_.color(QPalette::Mid));
    painter_.drawLine(kItemLeft + 2, y, row.right() - 2, y);
    painter_.setPen(palette_.color(QPalette::Light));
    painter_.drawLine(kItemLeft + 2, y + 1, row.right() - 2, y + 1);
}

void TrayMenuPainter::DrawMenuText(int left, const QString &caption, const QRect &row)
{
    // The width runs to the row's right edge inclusive: with left 45 and right 197 it is 153.
    const QRect line(left, row.top(), row.right() - left + 1, row.height());
    painter_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip
                                | Qt::TextShowMnemonic,
                      caption);
}

void TrayMenuPainter::DrawMenuBanner(const QString &version)
{
    painter_.fillRect(QRect(0, 0, kBannerWidth, kBannerHeight), QColor(0x80, 0x80, 0x80));
    // The menu's font, bold and two pixels taller, in the face standing in for Tahoma.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The actual pixel size of the painter's font, plus two: 11 px becomes 13 px.
    font.setPixelSize(QFontInfo(painter_.font()).pixelSize() + 2);
    // save and restore keep the font, pen and transform for whatever is drawn afterwards.
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(Qt::white);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    // The text's top-left corner at 2,160, its line running from there upward.
    painter_.translate(2, 160);
    // After the rotation the x axis points up. The 160-long rectangle runs from y = 160 to 0, and
    // its height of 18 spans x 2..20.
    painter_.rotate(-90);
    painter_.drawText(QRect(0, 0, 160, kBannerWidth - 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      QStringLiteral("Tolvan ") + version);
    painter_.restore();
}

} // namespace tolvan
