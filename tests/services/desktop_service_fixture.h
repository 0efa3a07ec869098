#pragma once

#include "integration/bmp_test_file.h"
#include "unit/monitor_layouts.h"

#include "platform/desktop/desktop_backend_factory.h"
#include "platform/desktop/wallpaper_values.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable " + path.toUtf8() + ">");
}

// A desktop's backend with its program folder (a name that quoting could break) in a
// temporary folder.
class DesktopServiceFixture : public ::testing::Test {
protected:
    explicit DesktopServiceFixture(tolvan::DesktopFamily family)
        : family_(family)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        programFolder_ = folder_.path().toStdString() + "/Tolvan 'map' \"x\" #1/";
        bitmap_ = programFolder_ + "Tolvan.bmp";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(programFolder_)));
        backend_ = tolvan::makeDesktopBackend(family_, programFolder_ + "wallpaper/");
    }

    // Writes picture number `change` as the wallpaper and has the backend show it with the
    // placement code; whether that succeeded.
    ::testing::AssertionResult applyChange(int change, int placementCode)
    {
        if (!TestPicture::pattern(24, 16, change).writeBmp(bitmap_))
            return ::testing::AssertionFailure() << "cannot write " << bitmap_;
        if (!backend_->apply(bitmap_, tolvan::computeWallpaperValues(bitmap_, placementCode, 0, 0)))
            return ::testing::AssertionFailure() << backend_->name() << " backend failed";
        return ::testing::AssertionSuccess();
    }

    // Writes a canvas composed for the monitors (each pixel telling its place, the change in
    // its blue) and has the backend show it on them, tiled; the canvas, or a null one on failure.
    QImage applyLayout(int change, const std::vector<tolvan::MonitorOutput> &monitors)
    {
        QImage canvas = tolvan::placeCanvas(tolvan::canvasSize(monitors));
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x)
                canvas.setPixel(x, y, qRgb(x, y, change));
        }
        // The pixels as the program hands them over: blue-green-red, rows without padding.
        const QImage bgr = canvas.convertToFormat(QImage::Format_BGR888);
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < bgr.height(); ++y)
            pixels.insert(pixels.end(), bgr.constScanLine(y), bgr.constScanLine(y) + 3 * bgr.width());
        if (!canvas.save(QString::fromStdString(bitmap_), "BMP"))
            return {};
        backend_->setMonitors(monitors);
        if (!backend_->apply(bitmap_, tolvan::computeWallpaperValues(bitmap_, 0, 0, 0), pixels.data(), bgr.width(),
                             bgr.height()))
            return {};
        return canvas;
    }

    // Whether the picture file holds exactly the monitor's part of the canvas.
    static ::testing::AssertionResult holdsPart(const QString &path, const QImage &canvas, const QRect &part)
    {
        const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB888);
        if (picture.isNull())
            return ::testing::AssertionFailure() << "no picture at " << path.toStdString();
        if (picture != canvas.copy(part).convertToFormat(QImage::Format_RGB888))
            return ::testing::AssertionFailure() << path.toStdString() << " is not the part at " << part.x() << ","
                                                 << part.y() << " of size " << part.width() << "x" << part.height();
        return ::testing::AssertionSuccess();
    }

    // The fresh copy that change number `change` must have made, checked to hold the wallpaper.
    QString freshCopy(int change) const
    {
        const QString path = QString::fromStdString(programFolder_ + "wallpaper/Tolvan-" + std::to_string(change) + ".bmp");
        EXPECT_EQ(fileBytes(path), fileBytes(QString::fromStdString(bitmap_))) << path.toStdString();
        return path;
    }

    tolvan::DesktopFamily family_;
    QTemporaryDir folder_;
    std::string programFolder_;
    std::string bitmap_;
    std::unique_ptr<tolvan::DesktopWallpaperBackend> backend_;
};
