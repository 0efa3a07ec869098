#pragma once

#include <QPainter>
#include <QPointF>
#include <QString>

// A tiny geometric stroke font for the few words drawn into the window
// pictures. Drawing needs no installed font, so every machine renders the
// same pixels. Units: capital height 10, x-height 7, baseline at 10.

namespace tolvan {

// Width of the text in font units at spacing 2 between letters.
double strokeTextWidth(const QString &text);

// Draws text with its top-left at origin, `scale` pixels per font unit, using the painter's pen.
void drawStrokeText(QPainter &painter, const QPointF &origin, double scale, const QString &text);

} // namespace tolvan
