#pragma once

#include <QPainter>
#include <QRectF>

// The program's mascot, a friendly dog's head, drawn to fit any square.

namespace tolvan {

// Draws the head inside box (square); `simple` leaves out details too small to see.
void drawDogHead(QPainter &painter, const QRectF &box, bool simple);

} // namespace tolvan
