#pragma once

// A private Xorg server with the dummy video driver, for tests that need real RandR outputs
// (DUMMY0, DUMMY1, ...) of different sizes where desktops name monitors by their output. It
// runs as root, picks a free display number itself (-displayfd) and does not reset when its last
// client leaves. Stopped when the object goes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

class DummyXorgDisplay {
public:
    // modes: the sizes the outputs may take; screen: the largest frame buffer they may fill.
    DummyXorgDisplay(const std::vector<QSize> &modes, QSize screen)
    {
        if (!folder_.isValid() || !writeConfiguration(modes, screen))
            return;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        const std::string config = (folder_.path() + QStringLiteral("/dummy.conf")).toStdString();
        const std::string log = (folder_.path() + QStringLiteral("/xorg.log")).toStdString();
        std::vector<std::string> words = {"Xorg",       "-displayfd", "3",        "-novtswitch", "-sharevts",
                                          "-noreset",   "-nolisten",  "tcp",      "-config",     config,
                                          "-logfile",   log};
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 3);
            const int devNull = open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                dup2(devNull, 0);
                dup2(devNull, 1);
                dup2(devNull, 2);
            }
            execvp("Xorg", argv.data());
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }

    ~DummyXorgDisplay()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    DummyXorgDisplay(const DummyXorgDisplay &) = delete;
    DummyXorgDisplay &operator=(const DummyXorgDisplay &) = delete;

    bool isRunning() const { return !name_.empty(); }
    const std::string &name() const { return name_; }
    QString log() const
    {
        QFile file(folder_.path() + QStringLiteral("/xorg.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs an X client program on this display and tells whether it exited with 0.
    bool run(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(name_));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

private:
    bool writeConfiguration(const std::vector<QSize> &modes, QSize screen) const
    {
        QString modeLines;
        QString modeNames;
        for (const QSize &mode : modes) {
            // A mode line of the size at about 60 Hz; the dummy driver only needs it to exist.
            const int w = mode.width();
            const int h = mode.height();
            const double clock = (w + 160) * (h + 30) * 60 / 1e6;
            modeLines += QStringLiteral("  Modeline \"%1x%2\" %3 %1 %4 %5 %6 %2 %7 %8 %9 -hsync +vsync\n")
                             .arg(w)
                             .arg(h)
                             .arg(clock, 0, 'f', 2)
                             .arg(w + 48)
                             .arg(w + 112)
                             .arg(w + 160)
                             .arg(h + 3)
                             .arg(h + 10)
                             .arg(h + 30);
            modeNames += QStringLiteral(" \"%1x%2\"").arg(w).arg(h);
        }
        const QString text = QStringLiteral(
                                 "Section \"ServerFlags\"\n"
                                 "  Option \"AutoAddDevices\" \"false\"\n"
                                 "  Option \"AutoEnableDevices\" \"false\"\n"
                                 "EndSection\n"
                                 "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n  VideoRam 256000\nEndSection\n"
                                 "Section \"Monitor\"\n  Identifier \"monitor\"\n  HorizSync 5.0 - 1000.0\n"
                                 "  VertRefresh 5.0 - 200.0\n%1EndSection\n"
                                 "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"dummy\"\n  Monitor \"monitor\"\n"
                                 "  DefaultDepth 24\n  SubSection \"Display\"\n    Depth 24\n    Modes%2\n"
                                 "    Virtual %3 %4\n  EndSubSection\nEndSection\n")
                                 .arg(modeLines, modeNames)
                                 .arg(screen.width())
                                 .arg(screen.height());
        QFile file(folder_.path() + QStringLiteral("/dummy.conf"));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    }

    QTemporaryDir folder_;
    pid_t pid_ = -1;
    std::string name_;
};
