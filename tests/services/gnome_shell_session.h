#pragma once

// The real GNOME Shell for a test: `gnome-shell --headless` on Wayland with virtual monitors,
// on the test's private session bus, with a private "system" bus (the shell ends at start-up
// without one), the real dconf store in a private home, and no banners, blanking or lock.
// Started once and ended with the object.

#include "services/bus_service_process.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// The program a session bus would start on demand for `busName`, as its service file names it.
inline QString activatedProgram(const QString &busName, const char *package)
{
    QFile service(QStringLiteral("/usr/share/dbus-1/services/%1.service").arg(busName));
    if (!service.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << busName.toStdString() << " has no service: install " << package << " (scripts/install-deps)";
        return {};
    }
    const QRegularExpressionMatch exec =
        QRegularExpression(QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(service.readAll()));
    return exec.hasMatch() ? exec.captured(1) : QString();
}

class GnomeShellSession {
public:
    static constexpr int kTopBarHeight = 32; // the shell's panel over the primary monitor

    explicit GnomeShellSession(std::vector<QSize> monitors)
        : monitors_(std::move(monitors))
    {
    }

    ~GnomeShellSession()
    {
        endShell();
        dconf_.reset();
        end(systemBus_);
    }

    GnomeShellSession(const GnomeShellSession &) = delete;
    GnomeShellSession &operator=(const GnomeShellSession &) = delete;

    // The environment of every program in the session: the private home and runtime folder,
    // the session's buses and Wayland display, the real dconf store.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), kWaylandDisplay);
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBusAddress_);
        for (const char *name : {"DISPLAY", "GSETTINGS_BACKEND", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                 "XDG_CACHE_HOME", "SESSION_MANAGER", "DESKTOP_SESSION"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    // Starts the buses, the settings store and the shell, and waits until the shell has
    // started and left the overview it starts in.
    ::testing::AssertionResult start()
    {
        for (const char *program : {"gnome-shell", "gnome-screenshot", "gsettings", "dbus-daemon"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return ::testing::AssertionFailure() << program << " is missing: install it with scripts/install-deps";
        }
        if (!folder_.isValid() || !QDir().mkpath(path(QStringLiteral("home"))) || !QDir().mkpath(path(QStringLiteral("run")))
            || ::chmod(path(QStringLiteral("run")).toLocal8Bit().constData(), 0700) != 0)
            return ::testing::AssertionFailure() << "cannot make the session folders";
        if (const ::testing::AssertionResult bus = startSystemBus(); !bus)
            return bus;
        dconf_ = std::make_unique<BusServiceProcess>(QStringLiteral("ca.desrt.dconf"),
                                                     activatedProgram(QStringLiteral("ca.desrt.dconf"), "dconf-service"),
                                                     QStringList{}, environment());
        if (const ::testing::AssertionResult started = dconf_->start(); !started)
            return started;
        // Nothing may come over the background while the test looks at it.
        for (const QStringList &setting : {QStringList{"org.gnome.desktop.notifications", "show-banners", "false"},
                                           QStringList{"org.gnome.desktop.session", "idle-delay", "uint32 0"},
                                           QStringList{"org.gnome.desktop.screensaver", "lock-enabled", "false"}}) {
            if (!gsettings(QStringList{QStringLiteral("set")} + setting))
                return ::testing::AssertionFailure() << "gsettings set " << setting.join(' ').toStdString() << " failed";
        }
        QStringList arguments = {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                                 QStringLiteral("--wayland-display=") + kWaylandDisplay};
        for (const QSize &monitor : monitors_)
            arguments << QStringLiteral("--virtual-monitor")
                      << QStringLiteral("%1x%2").arg(monitor.width()).arg(monitor.height());
        shell_.setProcessEnvironment(environment());
        // A group of its own: on a busy machine the shell has left a forked copy of itself
        // behind, hung and still holding the shell's bus name, so that the next start failed.
        // Ending the session ends the whole group.
        shell_.setChildProcessModifier([] { ::setpgid(0, 0); });
        shell_.setStandardOutputFile(path(QStringLiteral("gnome-shell.log")));
        shell_.setStandardErrorFile(path(QStringLiteral("gnome-shell.log")), QIODevice::Append);
        shell_.start(QStringLiteral("gnome-shell"), arguments);
        if (!shell_.waitForStarted(10000))
            return ::testing::AssertionFailure() << "gnome-shell does not start";
        shellGroup_ = static_cast<pid_t>(shell_.processId());
        const QDeadlineTimer deadline(90000);
        while (!log().contains(QStringLiteral("GNOME Shell started"))) {
            if (shell_.state() != QProcess::Running || deadline.hasExpired())
                return ::testing::AssertionFailure() << "gnome-shell did not start:\n" << log().toStdString();
            QThread::msleep(100);
        }
        // GNOME starts in the overview; the desktop shows only outside it.
        QDBusInterface properties(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                  QStringLiteral("org.freedesktop.DBus.Properties"));
        while (true) {
            properties.call(QStringLiteral("Set"), QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive"),
                            QVariant::fromValue(QDBusVariant(false)));
            const QDBusReply<QDBusVariant> active =
                properties.call(QStringLiteral("Get"), QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive"));
            if (active.isValid() && !active.value().variant().toBool())
                return ::testing::AssertionSuccess();
            if (deadline.hasExpired())
                return ::testing::AssertionFailure() << "the shell stays in the overview:\n" << log().toStdString();
            QThread::msleep(200);
        }
    }

    // Runs gsettings in the session; true when it succeeded. Its output without the line end
    // goes to `output`.
    bool gsettings(const QStringList &arguments, QString *output = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral("gsettings"), arguments);
        const bool done = process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit
                          && process.exitCode() == 0;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        return done;
    }

    QString setting(const QString &schema, const QString &key) const
    {
        QString value;
        gsettings({QStringLiteral("get"), schema, key}, &value);
        return value;
    }

    // What every monitor shows, as one picture of the whole screen (gnome-screenshot); a null
    // image when it fails.
    QImage screenshot() const
    {
        const QString file = path(QStringLiteral("shot.png"));
        QFile::remove(file);
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("gnome-screenshot"), {QStringLiteral("-f"), file});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return {};
        return QImage(file, "PNG").convertToFormat(QImage::Format_RGB888);
    }

    QString log() const
    {
        QFile file(path(QStringLiteral("gnome-shell.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString path(const QString &name) const { return folder_.path() + "/" + name; }

private:
    static inline const QString kWaylandDisplay = QStringLiteral("wayland-tolvan");

    // A bus of its own in the place of the machine's system bus: the shell asks it for the
    // login manager and goes on without one.
    ::testing::AssertionResult startSystemBus()
    {
        systemBus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" TOLVAN_TEST_SYSTEM_BUS_CONFIG),
                                                         QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!systemBus_.waitForStarted(10000))
            return ::testing::AssertionFailure() << "dbus-daemon does not start";
        const QDeadlineTimer deadline(20000);
        while (!systemBus_.canReadLine()) {
            if (deadline.hasExpired() || !systemBus_.waitForReadyRead(1000)) {
                if (systemBus_.state() != QProcess::Running || deadline.hasExpired())
                    return ::testing::AssertionFailure() << "the system bus tells no address: "
                                                         << systemBus_.readAllStandardError().toStdString();
            }
        }
        systemBusAddress_ = QString::fromUtf8(systemBus_.readLine()).trimmed();
        return ::testing::AssertionSuccess();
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

    // Ends the shell and whatever is left in its process group, even after the shell itself
    // has ended.
    void endShell()
    {
        if (shellGroup_ > 0)
            ::kill(-shellGroup_, SIGTERM);
        end(shell_);
        if (shellGroup_ > 0)
            ::kill(-shellGroup_, SIGKILL);
    }

    std::vector<QSize> monitors_;
    QTemporaryDir folder_;
    QProcess systemBus_;
    QString systemBusAddress_;
    std::unique_ptr<BusServiceProcess> dconf_;
    QProcess shell_;
    pid_t shellGroup_ = 0;
};
