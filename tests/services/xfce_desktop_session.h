#pragma once

// The real XFCE desktop for a test: xfconfd on the test's private session bus and xfdesktop on
// a given X server, both with a private home, the desktop icons hidden so that the whole screen
// is the background. Started once and ended with the object.

#include "services/bus_service_process.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The xfconfd that a session bus would start on demand, as its service file names it.
inline QString xfconfDaemon()
{
    QFile service(QStringLiteral("/usr/share/dbus-1/services/org.xfce.Xfconf.service"));
    if (!service.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "xfconfd is missing: install xfconf (scripts/install-deps)";
        return {};
    }
    const QRegularExpressionMatch exec =
        QRegularExpression(QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(service.readAll()));
    return exec.hasMatch() ? exec.captured(1) : QString();
}

class XfceDesktopSession {
public:
    explicit XfceDesktopSession(std::string display)
        : display_(std::move(display))
    {
    }

    ~XfceDesktopSession()
    {
        if (xfdesktop_.state() != QProcess::NotRunning) {
            xfdesktop_.terminate();
            if (!xfdesktop_.waitForFinished(5000)) {
                xfdesktop_.kill();
                xfdesktop_.waitForFinished(5000);
            }
        }
    }

    XfceDesktopSession(const XfceDesktopSession &) = delete;
    XfceDesktopSession &operator=(const XfceDesktopSession &) = delete;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path() + QStringLiteral("/cache"));
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        return environment;
    }

    // Starts xfconfd and xfdesktop and waits until xfdesktop made the backdrop of each given
    // monitor (named by its output) on the first workspace. xfdesktop 4.18 makes only the
    // primary monitor's at its start; the others get theirs when first set.
    ::testing::AssertionResult start(const QStringList &monitors)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xfdesktop"));
        if (program.isEmpty() || !home_.isValid())
            return ::testing::AssertionFailure() << "xfdesktop is missing: install xfdesktop4 (scripts/install-deps)";
        xfconfd_ = std::make_unique<BusServiceProcess>(QStringLiteral("org.xfce.Xfconf"), xfconfDaemon(), QStringList{},
                                                       environment());
        if (const ::testing::AssertionResult started = xfconfd_->start(); !started)
            return started;
        // No icons over the background: the whole screen is the wallpaper.
        if (query({QStringLiteral("-p"), QStringLiteral("/desktop-icons/style"), QStringLiteral("-n"),
                   QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"), QStringLiteral("0")})
            != QString())
            return ::testing::AssertionFailure() << "cannot hide the desktop icons";
        xfdesktop_.setProcessEnvironment(environment());
        xfdesktop_.setStandardOutputFile(home_.path() + QStringLiteral("/xfdesktop.log"));
        xfdesktop_.setStandardErrorFile(home_.path() + QStringLiteral("/xfdesktop.log"), QIODevice::Append);
        xfdesktop_.start(program, {QStringLiteral("--disable-wm-check")});
        if (!xfdesktop_.waitForStarted(10000))
            return ::testing::AssertionFailure() << "xfdesktop does not start";
        for (int look = 0; look < 300; ++look) {
            const QString listed = query({QStringLiteral("-l")});
            bool all = true;
            for (const QString &monitor : monitors)
                all = all && listed.contains(QStringLiteral("/backdrop/screen0/monitor%1/workspace0/last-image").arg(monitor));
            if (all)
                return ::testing::AssertionSuccess();
            if (xfdesktop_.state() == QProcess::NotRunning)
                return ::testing::AssertionFailure() << "xfdesktop ended: " << log().toStdString();
            QThread::msleep(100);
        }
        return ::testing::AssertionFailure() << "xfdesktop made no backdrop for " << monitors.join(',').toStdString()
                                             << ":\n" << query({QStringLiteral("-l")}).toStdString() << "\n"
                                             << log().toStdString();
    }

    // Runs xfconf-query on the desktop channel; its output without the line end.
    QString query(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral("xfconf-query"), QStringList{QStringLiteral("-c"), QStringLiteral("xfce4-desktop")} + arguments);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QStringLiteral("<xfconf-query failed: ") + QString::fromUtf8(process.readAllStandardError()) + ">";
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QString log() const
    {
        QFile file(home_.path() + QStringLiteral("/xfdesktop.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    std::string display_;
    QTemporaryDir home_;
    std::unique_ptr<BusServiceProcess> xfconfd_;
    QProcess xfdesktop_;
};
