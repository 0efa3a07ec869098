/*
 * Writes the settings-page placement previews and two pop-up icons into one folder, creating the
 * folder first. Each preview comes from paintMonitorPreview for one screen shape and placement.
 * The icons are painted here on transparent 32-pixel squares, and savePicture stores every image
 * under its fixed file name.
 */
#include "graph_pictures.h"

#include "ui/polygon_path.h"

#include "mascot.h"
#include "monitor_preview.h"
#include "picture_files.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tolvan {

namespace {

// ARGB32 filled transparent, so anything an icon does not paint stays see-through.
QImage transparentSquare(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A green disc with a white arrow pointing down into a tray.
QImage paintDownloadIcon()
{
    QImage image = transparentSquare(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient disc(0, 1, 0, 31);
    disc.setColorAt(0.0, QColor(0x4c, 0xc8, 0x6a));
    disc.setColorAt(1.0, QColor(0x1f, 0x8a, 0x3c));
    painter.setPen(QPen(QColor(0x17, 0x6b, 0x2e), 1.0));
    painter.setBrush(disc);
    // The 1.5 inset keeps the 1-pixel outline wholly inside the 32-pixel image.
    painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath arrow = polygonPath({{13.5, 6.5}, {18.5, 6.5}, {18.5, 14.5}, {23, 14.5}, {16, 21.5}, {9, 14.5},
        {13.5, 14.5}});
    painter.drawPath(arrow);
    // The tray is stroked, not filled: an open U with round caps below the arrow tip.
    painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(8.5, 20);
    tray.lineTo(8.5, 24.5);
    tray.lineTo(23.5, 24.5);
    tray.lineTo(23.5, 20);
    painter.drawPath(tray);
    painter.end();
    return image;
}

QImage paintDogIcon()
{
    QImage image = transparentSquare(32);
    QPainter painter(&image);
    // Full face (simple false), unlike the reduced face in the 14-pixel list icon.
    drawDogHead(painter, QRectF(0, 0, 32, 32), false);
    painter.end();
    return image;
}

} // namespace

void writeGraphPictures(const QString &graphFolder)
{
    QDir folder(graphFolder);
    // mkpath of "." creates the folder and any missing parents.
    folder.mkpath(QStringLiteral("."));
    // Screen classes 1, 2 and 3: 5:4, 4:3 and 16:10.
    const double shapes[3][2] = {{5.0, 4.0}, {4.0, 3.0}, {16.0, 10.0}};
    for (int screenClass = 1; screenClass <= 3; ++screenClass) {
        // Placements 2 to 4 for each of the three classes make nine files; monitor2-3.bmp, for
        // instance, is 4:3 with placement 3.
        for (int placement = 2; placement <= 4; ++placement) {
            const QString name = QStringLiteral("monitor%1-%2.bmp").arg(screenClass).arg(placement);
            const auto &shape = shapes[screenClass - 1];
            savePicture(paintMonitorPreview(shape[0], shape[1], placement), folder.filePath(name));
        }
    }
    savePicture(paintDownloadIcon(), folder.filePath(QStringLiteral("download.png")));
    savePicture(paintDogIcon(), folder.filePath(QStringLiteral("Dog32.png")));
}

} // namespace tolvan
