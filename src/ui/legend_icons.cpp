/*
 * Draws the nine legend pictures with QPainter on a black 56 x 56 image, using coordinates from 0
 * to 14 scaled up four times, then shrinks each smoothly to 14 x 14 pixels. The drawing helpers
 * all share that 14-unit space, and drawIcon chooses which of them to call for each enum value.
 * The balls for missing files are drawn first and then have a cross painted over them. legendIcon
 * fills a static array with all nine pictures on its first call and registers a post routine that
 * frees them when the application object goes.
 */
#include "ui/legend_icons.h"

#include "ui/polygon_path.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <memory>

namespace tolvan {

namespace {

constexpr int kSize = 14;
// Drawn at four times the size and reduced smoothly: round shapes stay clean at 14 pixels.
constexpr int kScale = 4;
// Must match the number of LegendIcon values: legendIcon casts each of 0..8 to the enum and
// indexes the array by the enum's value.
constexpr int kIconCount = 9;

// The three stops of the ball's radial gradient: highlight at the centre, body at 0.45, rim at the
// edge.
struct BallColours {
    QColor highlight;
    QColor body;
    QColor rim;
};

const BallColours kBrightGreen{QColor(200, 255, 190), QColor(30, 210, 40), QColor(0, 80, 10)};
const BallColours kBrightRed{QColor(255, 200, 190), QColor(230, 30, 30), QColor(100, 0, 0)};
const BallColours kDarkGreen{QColor(120, 175, 115), QColor(20, 110, 25), QColor(0, 40, 5)};
const BallColours kDarkRed{QColor(185, 110, 105), QColor(125, 15, 15), QColor(45, 0, 0)};

void drawBall(QPainter &painter, const BallColours &colours)
{
    // The centre (5.2, 4.8) and focal point (4.6, 4.2) sit up and left of the ball's centre (7,
    // 7). The light stops therefore fall on the upper left, and the rim colour falls on the lower
    // right edge.
    QRadialGradient shade(QPointF(5.2, 4.8), 8.5, QPointF(4.6, 4.2));
    shade.setColorAt(0.0, colours.highlight);
    shade.setColorAt(0.45, colours.body);
    shade.setColorAt(1.0, colours.rim);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    // A radius of 6.2 around (7, 7) leaves 0.8 units between the ball and each edge of the 14-unit
    // square.
    painter.drawEllipse(QPointF(7, 7), 6.2, 6.2);
    // The gloss spot.
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.drawEllipse(QPointF(5.0, 4.4), 1.5, 1.1);
}

void drawCross(QPainter &painter)
{
    // Each line is drawn twice, first with the wide dark pen and then with the narrow yellow one.
    // This leaves (2.5 - 1.4) / 2 = 0.55 units of dark edge on both sides of the yellow.
    QPen outline(QColor(70, 45, 0), 2.5, Qt::SolidLine, Qt::RoundCap);
    QPen cross(QColor(255, 230, 0), 1.4, Qt::SolidLine, Qt::RoundCap);
    for (const QPen &pen : {outline, cross}) {
        painter.setPen(pen);
        painter.drawLine(QPointF(4.2, 4.2), QPointF(9.8, 9.8));
        painter.drawLine(QPointF(9.8, 4.2), QPointF(4.2, 9.8));
    }
}

// A small bear's face: round ears, a light muzzle, dark eyes and nose.
void drawAnimalFace(QPainter &painter)
{
    const QColor fur(196, 128, 58);
    const QColor furDark(120, 70, 25);
    const QColor muzzle(240, 205, 150);
    // The ears come first, so the head painted after them partly covers them.
    painter.setPen(QPen(furDark, 0.6));
    painter.setBrush(fur);
    painter.drawEllipse(QPointF(3.2, 3.4), 2.2, 2.2);
    painter.drawEllipse(QPointF(10.8, 3.4), 2.2, 2.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(furDark);
    painter.drawEllipse(QPointF(3.2, 3.4), 1.0, 1.0);
    painter.drawEllipse(QPointF(10.8, 3.4), 1.0, 1.0);
    // The gradient centre (6, 6) lies above and left of the head's centre (7, 7.8), which lightens
    // the upper left.
    QRadialGradient head(QPointF(6.0, 6.0), 7.0);
    head.setColorAt(0.0, fur.lighter(120));
    head.setColorAt(1.0, fur.darker(125));
    painter.setPen(QPen(furDark, 0.6));
    painter.setBrush(head);
    painter.drawEllipse(QPointF(7, 7.8), 5.3, 5.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(muzzle);
    // Muzzle, eyes, nose and catch-lights follow in this order, because each is painted over the
    // one before.
    painter.drawEllipse(QPointF(7, 10.0), 2.7, 2.1);
    painter.setBrush(QColor(20, 10, 5));
    painter.drawEllipse(QPointF(5.0, 7.0), 0.85, 0.95);
    painter.drawEllipse(QPointF(9.0, 7.0), 0.85, 0.95);
    painter.drawEllipse(QPointF(7, 9.2), 1.15, 0.8);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(5.25, 6.7), 0.3, 0.3);
    painter.drawEllipse(QPointF(9.25, 6.7), 0.3, 0.3);
}

// A person: head and shoulders.
void drawPerson(QPainter &painter)
{
    // The gradient runs from y 8 to 14, about the span of the shoulders' path (y 8.4 to 14).
    QLinearGradient shirt(QPointF(0, 8), QPointF(0, 14));
    shirt.setColorAt(0.0, QColor(90, 150, 255));
    shirt.setColorAt(1.0, QColor(25, 60, 170));
    QPainterPath body;
    body.moveTo(1.2, 14.0);
    body.cubicTo(1.2, 9.4, 3.8, 8.4, 7.0, 8.4);
    body.cubicTo(10.2, 8.4, 12.8, 9.4, 12.8, 14.0);
    // Joins (12.8, 14) back to (1.2, 14), so the body has a flat bottom on the icon's lower edge.
    body.closeSubpath();
    painter.setPen(QPen(QColor(15, 35, 110), 0.6));
    painter.setBrush(shirt);
    painter.drawPath(body);
    QRadialGradient face(QPointF(6.2, 3.6), 3.8);
    face.setColorAt(0.0, QColor(255, 226, 196));
    face.setColorAt(1.0, QColor(214, 160, 118));
    painter.setPen(QPen(QColor(130, 85, 50), 0.6));
    painter.setBrush(face);
    painter.drawEllipse(QPointF(7, 4.6), 3.1, 3.3);
    // Hair.
    QPainterPath hair;
    // An upper curve over the head and a lower curve back to the start enclose a band of hair on
    // top of the face.
    hair.moveTo(3.9, 4.4);
    hair.cubicTo(3.6, 0.6, 10.4, 0.6, 10.1, 4.4);
    hair.cubicTo(8.8, 2.9, 5.6, 2.7, 3.9, 4.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(95, 55, 20));
    painter.drawPath(hair);
    painter.setBrush(QColor(40, 25, 15));
    painter.drawEllipse(QPointF(5.8, 5.0), 0.45, 0.55);
    painter.drawEllipse(QPointF(8.2, 5.0), 0.45, 0.55);
}

// A yellow folder with a small shortcut arrow in its lower left corner.
void drawLinkedFolder(QPainter &painter)
{
    const QColor edge(150, 105, 0);
    QPainterPath back = polygonPath({{0.8, 3.0}, {5.0, 3.0}, {6.2, 4.3}, {13.2, 4.3}, {13.2, 12.4}, {0.8, 12.4}});
    painter.setPen(QPen(edge, 0.6));
    painter.setBrush(QColor(225, 170, 30));
    painter.drawPath(back);
    QLinearGradient front(QPointF(0, 5.5), QPointF(0, 12.4));
    front.setColorAt(0.0, QColor(255, 235, 130));
    front.setColorAt(1.0, QColor(245, 190, 40));
    painter.setBrush(front);
    // The front panel starts at y 5.6 and covers most of the back. Only the back's top strip and
    // tab stay visible.
    painter.drawRect(QRectF(0.8, 5.6, 12.4, 6.8));

    // The link: a white tile with a blue bent arrow.
    painter.setPen(QPen(QColor(60, 60, 60), 0.5));
    painter.setBrush(Qt::white);
    // A 5.4-unit tile in the lower left corner, reaching down to y 13.7.
    painter.drawRect(QRectF(0.5, 8.3, 5.4, 5.4));
    QPainterPath shaft;
    shaft.moveTo(1.8, 12.6);
    shaft.cubicTo(1.8, 10.6, 2.6, 10.0, 3.6, 10.0);
    painter.setPen(QPen(QColor(0, 60, 210), 1.1, Qt::SolidLine, Qt::RoundCap));
    // No brush, so the open curve is stroked only and not filled.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shaft);
    QPainterPath head;
    // The tip at (5.3, 10) points right, away from the shaft's end at (3.6, 10).
    head.moveTo(5.3, 10.0);
    head.lineTo(3.4, 8.6);
    head.lineTo(3.4, 11.4);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 60, 210));
    painter.drawPath(head);
}

void drawIcon(QPainter &painter, LegendIcon icon)
{
    // There is no default branch: a value without a case draws nothing and leaves a plain black
    // icon.
    switch (icon) {
    case LegendIcon::Active:
        drawBall(painter, kBrightGreen);
        break;
    case LegendIcon::Inactive:
        drawBall(painter, kBrightRed);
        break;
    case LegendIcon::ActiveCollectionOff:
        drawBall(painter, kDarkGreen);
        break;
    case LegendIcon::InactiveCollectionOff:
        drawBall(painter, kDarkRed);
        break;
    case LegendIcon::MissingActive:
        drawBall(painter, kBrightGreen);
        drawCross(painter);
        break;
    case LegendIcon::MissingInactive:
        drawBall(painter, kDarkRed);
        drawCross(painter);
        break;
    case LegendIcon::PackageCollection:
        drawAnimalFace(painter);
        break;
    case LegendIcon::DragDropCollection:
        drawPerson(painter);
        break;
    case LegendIcon::LinkedCollection:
        drawLinkedFolder(painter);
        break;
    }
}

QPixmap makeIcon(LegendIcon icon)
{
    // 14 * 4 = 56 pixels square. RGB32 has no alpha, so the black fill becomes the icon's
    // background.
    QImage large(kSize * kScale, kSize * kScale, QImage::Format_RGB32);
    large.fill(Qt::black);
    {
        // The painter lives in its own block so that it is destroyed, and painting finished,
        // before the image is scaled.
        QPainter painter(&large);
        painter.setRenderHint(QPainter::Antialiasing);
        // The scale lets every drawing helper use coordinates from 0 to 14.
        painter.scale(kScale, kScale);
        drawIcon(painter, icon);
    }
    // Smooth scaling averages each 4 x 4 block into one pixel, which softens the edges. The
    // conversion gives 24-bit colour.
    const QImage small = large.scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
    return QPixmap::fromImage(small);
}

std::unique_ptr<std::array<QPixmap, kIconCount>> &iconStore()
{
    // Function-local static: it is created on the first call and stays empty until legendIcon
    // fills it.
    static std::unique_ptr<std::array<QPixmap, kIconCount>> store;
    return store;
}

// Pixmaps must go before the application object does.
void releaseIcons() { iconStore().reset(); }

} // namespace

const QPixmap &legendIcon(LegendIcon icon)
{
    auto &store = iconStore();
    // The first call draws all nine icons. Later calls return references into the same array, and
    // those references stay valid until releaseIcons runs.
    if (!store) {
        store = std::make_unique<std::array<QPixmap, kIconCount>>();
        for (int i = 0; i < kIconCount; ++i)
            (*store)[static_cast<std::size_t>(i)] = makeIcon(static_cast<LegendIcon>(i));
        // The post routine runs while QCoreApplication is destroyed. After that, the references
        // handed out earlier no longer point to pixmaps.
        qAddPostRoutine(releaseIcons);
    }
    // The index is the enum's value, for example LinkedCollection gives 8.
    return (*store)[static_cast<std::size_t>(icon)];
}

} // namespace tolvan
