#pragma once

// Header only: the asset generator (tools/make_assets) draws with it too.

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <initializer_list>

namespace tolvan {

// A closed outline through the points, in order: the shape of a glyph or an icon.
inline QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

} // namespace tolvan
