#pragma once

#include "integration/bmp_test_file.h"

#include "platform/desktop/desktop_backend_factory.h"
#include "platform/desktop/wallpaper_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
