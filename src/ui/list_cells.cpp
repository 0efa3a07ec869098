/*
 * Paints single cells for the lists: text on white, an icon on black, or a dotted focus frame over
 * either. The text and frame helpers save and restore the painter, so their font, pen and clip
 * don't carry over to the caller.
 */
#include "ui/list_cells.h"

#include <QPainter>
#include <QPixmap>

namespace tolvan {

void paintCellText(QPainter &painter, const QRect &cell, const QString &text, const QColor &colour,
                   const QFont &font)
{
    painter.save();
    painter.fillRect(cell, Qt::white);
    // The clip keeps text that is too long for the cell from spilling into its neighbours.
    painter.setClipRect(cell);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

void paintCellIcon(QPainter &painter, const QRect &cell, const QPixmap &icon)
{
    painter.fillRect(cell, Qt::black);
    painter.drawPixmap(cell, icon);
}

void paintFocusFrame(QPainter &painter, const QRect &cell)
{
    painter.save();
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // The -1 keeps the right and bottom lines inside the cell, since the outline of a rect covers
    // one pixel beyond its width and height.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace tolvan
