#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QFont;
class QPainter;
class QPixmap;

namespace tolvan {

// Cell painting shared by the collection list and the picture list.

// Fills the cell white and draws `text` 2 pixels right and down from its corner.
void paintCellText(QPainter &painter, const QRect &cell, const QString &text, const QColor &colour,
                   const QFont &font);

// Fills the cell black and stretches `icon` over it.
void paintCellIcon(QPainter &painter, const QRect &cell, const QPixmap &icon);

// The dotted frame of the focused cell.
void paintFocusFrame(QPainter &painter, const QRect &cell);

// Maroon, the colour of the picture list's current row.
inline const QColor kMaroon{0x80, 0x00, 0x00};

} // namespace tolvan
