#pragma once

// The real KDE Plasma 5 desktop for a test: kactivitymanagerd on the test's private session bus
// (a session bus would start it on demand), KWin and plasmashell, with a private home and
// runtime folder and software rendering. KWin runs either on a given X server (kwin_x11) or as
// the Wayland compositor with virtual outputs side by side (kwin_wayland --virtual). Once
// Plasma has a desktop for every screen, its panels are removed, so that every screen is the
// background. Started once and ended with the object.

#include "services/bus_service_process.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sys/stat.h>

class PlasmaDesktopSession {
public:
    // On the X server `display`.
    explicit PlasmaDesktopSession(std::string display)
        : display_(std::move(display))
    {
    }

    // As a Wayland session with `outputs` virtual outputs of `size` each.
    PlasmaDesktopSession(int outputs, QSize size)
        : waylandOutputs_(outputs)
        , waylandSize_(size)
    {
    }

    bool onWayland() const { return waylandOutputs_ > 0; }

    ~PlasmaDesktopSession()
    {
        end(plasmashell_);
        activities_.reset();
        end(kwin_);
    }

    PlasmaDesktopSession(const PlasmaDesktopSession &) = delete;
    PlasmaDesktopSession &operator=(const PlasmaDesktopSession &) = delete;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (onWayland()) {
            environment.remove(QStringLiteral("DISPLAY"));
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), kWaylandDisplay);
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        } else {
            environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
        environment.insert(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true"));
        environment.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
        environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        for (const char *name : {"SESSION_MANAGER", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "XDG_CACHE_HOME", "DESKTOP_SESSION"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    // Starts the session and waits until Plasma has `screens` desktops; then removes its panels.
    ::testing::AssertionResult start(int screens)
    {
        for (const char *program : {onWayland() ? "kwin_wayland" : "kwin_x11", "plasmashell", "spectacle"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return ::testing::AssertionFailure() << program << " is missing: install it with scripts/install-deps";
        }
        if (!folder_.isValid() || !QDir().mkpath(path(QStringLiteral("home"))) || !QDir().mkpath(path(QStringLiteral("run")))
            || ::chmod(path(QStringLiteral("run")).toLocal8Bit().constData(), 0700) != 0)
            return ::testing::AssertionFailure() << "cannot make the session folders";
        if (onWayland()) {
            if (const ::testing::AssertionResult started = startWaylandCompositor(); !started)
                return started;
        } else if (!startLogged(kwin_, QStringLiteral("kwin_x11"), {}, QStringLiteral("kwin.log"))) {
            return ::testing::AssertionFailure() << "kwin_x11 does not start";
        }
        // A program of the desktop: it needs the display.
        activities_ = std::make_unique<BusServiceProcess>(
            QStringLiteral("org.kde.ActivityManager"), activityManager(), QStringList{}, environment());
        if (const ::testing::AssertionResult started = activities_->start(); !started)
            return started;
        if (!startLogged(plasmashell_, QStringLiteral("plasmashell"), {QStringLiteral("--no-respawn")},
                         QStringLiteral("plasmashell.log")))
            return ::testing::AssertionFailure() << "plasmashell does not start";
        const QDeadlineTimer deadline(120000);
        QString desktops;
        // At least one desktop a screen: Plasma at times adds its activity twice at start-up, and
        // then has a desktop for each screen in each of them.
        while ((desktops = evaluate(QStringLiteral("print(desktops().length)"))).toInt() < screens) {
            if (plasmashell_.state() != QProcess::Running || deadline.hasExpired())
                return ::testing::AssertionFailure() << "Plasma made no desktop for each screen (" << desktops.toStdString()
                                                     << "):\n" << log(QStringLiteral("plasmashell.log")).toStdString();
            QThread::msleep(500);
        }
        if (evaluate(QStringLiteral("panels().forEach(p => p.remove()); print(panels().length)")) != QStringLiteral("0"))
            return ::testing::AssertionFailure() << "cannot remove Plasma's panels";
        return ::testing::AssertionSuccess();
    }

    // Runs a Plasma desktop script; what it printed, without the line end.
    QString evaluate(const QString &script) const
    {
        QDBusInterface shell(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                             QStringLiteral("org.kde.PlasmaShell"));
        const QDBusReply<QString> printed = shell.call(QStringLiteral("evaluateScript"), script);
        return printed.isValid() ? printed.value().trimmed() : QStringLiteral("<") + printed.error().message() + ">";
    }

    // The picture each screen's desktop shows, by screen number.
    QStringList shownFiles() const
    {
        return evaluate(QStringLiteral(
            "for (const d of desktops().sort((a, b) => a.screen - b.screen)) {"
            " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
            " print(d.readConfig('Image') + '\\n'); }"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // What every screen shows, as one picture (spectacle, through KWin); a null image when it
    // fails.
    QImage screenshot() const
    {
        const QString file = path(QStringLiteral("shot.png"));
        QFile::remove(file);
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("spectacle"), {QStringLiteral("-b"), QStringLiteral("-n"), QStringLiteral("-f"),
                                                    QStringLiteral("-o"), file});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return {};
        return QImage(file, "PNG").convertToFormat(QImage::Format_RGB888);
    }

    QString log(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString path(const QString &name) const { return folder_.path() + "/" + name; }

private:
    static inline const QString kWaylandDisplay = QStringLiteral("wayland-tolvan-kde");

    // kwin_wayland with its virtual back end, ready once its Wayland socket is there. The
    // installed program carries file capabilities that a container may refuse to run; a plain
    // copy of it runs the same.
    ::testing::AssertionResult startWaylandCompositor()
    {
        const QString copy = path(QStringLiteral("kwin_wayland"));
        if (!QFile::copy(QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")), copy)
            || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return ::testing::AssertionFailure() << "cannot copy kwin_wayland";
        if (!startLogged(kwin_, copy,
                         {QStringLiteral("--virtual"), QStringLiteral("--output-count"), QString::number(waylandOutputs_),
                          QStringLiteral("--width"), QString::number(waylandSize_.width()), QStringLiteral("--height"),
                          QString::number(waylandSize_.height()), QStringLiteral("--socket"), kWaylandDisplay,
                          QStringLiteral("--no-lockscreen")},
                         QStringLiteral("kwin.log")))
            return ::testing::AssertionFailure() << "kwin_wayland does not start";
        const QDeadlineTimer deadline(60000);
        while (!QFile::exists(path(QStringLiteral("run/")) + kWaylandDisplay)) {
            if (kwin_.state() != QProcess::Running || deadline.hasExpired())
                return ::testing::AssertionFailure() << "kwin_wayland made no Wayland socket:\n"
                                                     << log(QStringLiteral("kwin.log")).toStdString();
            QThread::msleep(100);
        }
        return ::testing::AssertionSuccess();
    }

    static QString activityManager()
    {
        QFile service(QStringLiteral("/usr/share/dbus-1/services/org.kde.ActivityManager.service"));
        if (!service.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray &line : service.readAll().split('\n')) {
            if (line.startsWith("Exec="))
                return QString::fromUtf8(line.mid(5)).section(QLatin1Char(' '), 0, 0);
        }
        return {};
    }

    bool startLogged(QProcess &process, const QString &program, const QStringList &arguments, const QString &logName)
    {
        process.setProcessEnvironment(environment());
        process.setStandardOutputFile(path(logName));
        process.setStandardErrorFile(path(logName), QIODevice::Append);
        process.start(program, arguments);
        return process.waitForStarted(10000);
    }

    static void end(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    std::string display_;
    int waylandOutputs_ = 0;
    QSize waylandSize_;
    QTemporaryDir folder_;
    std::unique_ptr<BusServiceProcess> activities_;
    QProcess kwin_;
    QProcess plasmashell_;
};
