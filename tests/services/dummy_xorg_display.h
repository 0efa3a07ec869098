/*
 * Brings up a private X server with several outputs for tests and hands out its display name.
 * start() writes an xorg.conf with a GTF modeline per output size and a virtual screen spanning
 * all outputs, then forks Xorg and learns the display number through a pipe. It then uses xrandr
 * to give each later output a mode, place every output and poll --listmonitors until all of them
 * appear. Each X client, xrandr included, reaches the server through run(), which needs name_ from
 * startServer(). The destructor ends the server through the pid kept from fork.
 */
#pragma once

// A private Xorg server with the dummy video driver, for desktops that name monitors by their
// outputs (connectors): two real outputs, DUMMY0 and DUMMY1, of different sizes side by side.
// Xvfb has one output only, whatever monitors xrandr defines on it.
//
// Xorg runs as root. It gets a configuration of its own (no input devices, no VT switching,
// sharing the VT), picks a free display number itself (-displayfd) and ends with the object,
// or with the test program if that dies first.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

class DummyXorgDisplay {
public:
    struct Output {
        QString name; // DUMMY0, DUMMY1, ...
        QSize size;
        // Left edge of the output on the shared screen; y is always 0.
        int x = 0; // side by side, top edges aligned
    };

    static std::vector<Output> twoOutputs()
    {
        // DUMMY1 starts where DUMMY0's 1280 pixels end, making the screen 2304x1024.
        return {{QStringLiteral("DUMMY0"), QSize(1280, 1024), 0}, {QStringLiteral("DUMMY1"), QSize(1024, 768), 1280}};
    }

    DummyXorgDisplay() = default;

    ~DummyXorgDisplay()
    {
        // pid_ is positive only after a successful fork; a failed fork leaves -1, and kill(-1)
        // would signal every process the user owns. waitpid reaps the child so no zombie stays
        // behind.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // A copy would kill and wait for the same pid a second time.
    DummyXorgDisplay(const DummyXorgDisplay &) = delete;
    DummyXorgDisplay &operator=(const DummyXorgDisplay &) = delete;

    // Starts the server and lays out the outputs: the first one is the primary. Ready when
    // the server reports every output as an active monitor at its place.
    ::testing::AssertionResult start(const std::vector<Output> &outputs)
    {
        if (!folder_.isValid() || !writeConfig(outputs))
            return ::testing::AssertionFailure() << "cannot write the Xorg configuration";
        if (const ::testing::AssertionResult started = startServer(); !started)
            return started;
        // The framebuffer is the bounding box of all outputs: 2304x1024 for twoOutputs().
        QStringList layout = {QStringLiteral("--fb"), QStringLiteral("%1x%2").arg(width(outputs)).arg(height(outputs))};
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const Output &output = outputs[i];
            const QString mode = QStringLiteral("%1x%2").arg(output.size.width()).arg(output.size.height());
            // Only DUMMY0 has its modes at start; another output is connected by giving it one.
            if (i > 0 && !run(QStringLiteral("xrandr"), {QStringLiteral("--addmode"), output.name, mode}))
                return ::testing::AssertionFailure() << "xrandr --addmode " << output.name.toStdString() << " failed";
            // For DUMMY1 this adds "--output DUMMY1 --mode 1024x768 --pos 1280x0".
            layout << QStringLiteral("--output") << output.name << QStringLiteral("--mode") << mode
                   << QStringLiteral("--pos") << QStringLiteral("%1x0").arg(output.x);
            if (i == 0)
                layout << QStringLiteral("--primary");
        }
        if (!run(QStringLiteral("xrandr"), layout))
            return ::testing::AssertionFailure() << "xrandr " << layout.join(' ').toStdString() << " failed";
        // Up to 100 looks, 100 ms apart, plus the time each xrandr call takes.
        for (int look = 0; look < 100; ++look) {
            QString monitors;
            run(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")}, &monitors);
            bool all = true;
            for (const Output &output : outputs) {
                // " 1: +DUMMY1 1024/271x768/203+1280+0  DUMMY1"
                const QRegularExpression line(QStringLiteral("%1/\\d+x%2/\\d+\\+%3\\+0\\s+%4$")
                                                  .arg(output.size.width())
                                                  .arg(output.size.height())
                                                  .arg(output.x)
                                                  .arg(output.name),
                                              QRegularExpression::MultilineOption);
                // With MultilineOption, $ matches at the end of each monitor line, so the name
                // must close its own line; all stays true only if every output matched.
                all = all && line.match(monitors).hasMatch();
            }
            if (all)
                return ::testing::AssertionSuccess();
            QThread::msleep(100);
        }
        return ::testing::AssertionFailure() << "the outputs are not laid out:\n" << log().toStdString();
    }

    // ":<n>"
    const std::string &name() const { return name_; }

    // Runs an X client on this display; true when it exited with 0. Its output goes to `output`.
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr) const
    {
        // Failure to start, a crash, a nonzero exit and a 30 s timeout all give false. Output is
        // read even on failure, so callers can see what was printed.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(name_));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        const bool done = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
                          && process.exitCode() == 0;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return done;
    }

    QString log() const
    {
        // Written by Xorg through -logfile; empty if the server never got that far.
        QFile file(folder_.path() + QStringLiteral("/Xorg.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    static int width(const std::vector<Output> &outputs)
    {
        // Rightmost edge: max(0 + 1280, 1280 + 1024) = 2304 for twoOutputs().
        int right = 0;
        for (const Output &output : outputs)
            right = std::max(right, output.x + output.size.width());
        return right;
    }

    static int height(const std::vector<Output> &outputs)
    {
        // Top edges are all at y 0, so the tallest output decides: 1024.
        int bottom = 0;
        for (const Output &output : outputs)
            bottom = std::max(bottom, output.size.height());
        return bottom;
    }

    // A modeline by the GTF formula at 60 Hz, the timings gtf(1) gives.
    static QString modeline(const QSize &size)
    {
        // The mode is named WxH so the Modes line of the Screen section can refer to it by that
        // name.
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QProcess gtf;
        gtf.start(QStringLiteral("gtf"), {QString::number(size.width()), QString::number(size.height()), QStringLiteral("60")});
        if (!gtf.waitForFinished(10000) || gtf.exitCode() != 0)
            return {};
        for (const QString &line : QString::fromUtf8(gtf.readAllStandardOutput()).split('\n')) {
            // simplified() collapses gtf's runs of spaces, so words.mid(2) drops exactly the
            // keyword and gtf's own quoted name and keeps only the timings.
            const QStringList words = line.simplified().split(' ');
            if (words.value(0) == QLatin1String("Modeline") && words.size() > 3)
                return QStringLiteral("  Modeline \"%1\" %2\n").arg(name, words.mid(2).join(' '));
        }
        return {};
    }

    bool writeConfig(const std::vector<Output> &outputs) const
    {
        QString modelines;
        QStringList modes;
        for (const Output &output : outputs) {
            const QString line = modeline(output.size);
            // A missing gtf, or no Modeline in its output, leaves no configuration at all.
            if (line.isEmpty())
                return false;
            modelines += line;
            modes << QStringLiteral("\"%1x%2\"").arg(output.size.width()).arg(output.size.height());
        }
        // The two-argument arg fills %1 and %2 in one pass; the later calls then fill %3 and %4.
        // Virtual makes the screen large enough to hold all outputs side by side.
        const QString config = QStringLiteral(
            "Section \"ServerFlags\"\n"
            "  Option \"AutoAddDevices\" \"false\"\n"
            "  Option \"AutoEnableDevices\" \"false\"\n"
            "  Option \"DontVTSwitch\" \"true\"\n"
            "EndSection\n"
            "Section \"Device\"\n"
            "  Identifier \"dummy\"\n"
            "  Driver \"dummy\"\n"
            "  VideoRam 256000\n"
            "EndSection\n"
            "Section \"Monitor\"\n"
            "  Identifier \"monitor\"\n"
            "  HorizSync 5.0-1000.0\n"
            "  VertRefresh 5.0-200.0\n"
            "%1"
            "EndSection\n"
            "Section \"Screen\"\n"
            "  Identifier \"screen\"\n"
            "  Device \"dummy\"\n"
            "  Monitor \"monitor\"\n"
            "  DefaultDepth 24\n"
            "  SubSection \"Display\"\n"
            "    Depth 24\n"
            "    Modes %2\n"
            "    Virtual %3 %4\n"
            "  EndSubSection\n"
            "EndSection\n")
                                   .arg(modelines, modes.join(' '))
                                   .arg(width(outputs))
                                   .arg(height(outputs));
        QFile file(folder_.path() + QStringLiteral("/xorg.conf"));
        // An empty xorg.conf.d is created for -configdir. A short write counts as failure.
        return QDir().mkpath(folder_.path() + QStringLiteral("/xorg.conf.d")) && file.open(QIODevice::WriteOnly)
               && file.write(config.toUtf8()) == config.toUtf8().size();
    }

    ::testing::AssertionResult startServer()
    {
        // With close-on-exec, neither pipe end passes through exec on its own; the child
        // deliberately exposes only its copy of the write end, as fd 3.
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return ::testing::AssertionFailure() << "no pipe";
        const std::string folder = folder_.path().toStdString();
        // Argv is built before fork, so the child only calls prctl, dup2, open and execvp. With
        // -displayfd 3, Xorg writes its display number and a newline to fd 3 once it is ready.
        std::vector<std::string> words = {"Xorg", "-displayfd", "3", "-config", folder + "/xorg.conf",
                                          "-configdir", folder + "/xorg.conf.d", "-logfile", folder + "/Xorg.log",
                                          "-novtswitch", "-sharevts", "-noreset", "-nolisten", "tcp"};
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // Taken before fork. If the parent dies before prctl runs, getppid no longer matches and
        // the death signal would never come, so the child gives up.
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server goes with the test program, however that ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                _exit(1);
            ::dup2(fds[1], 3); // dup2 clears close-on-exec on the copy
            // The server's own output goes to its log file instead of to the test's output.
            const int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, 0);
                ::dup2(devNull, 1);
                ::dup2(devNull, 2);
            }
            ::execvp("Xorg", argv.data());
            // On a failed exec the child exits and its pipe end closes, so the parent's read sees
            // end of file and number stays empty.
            _exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        // Reads until the newline; end of file, from an exec failure or an early exit of Xorg,
        // ends the loop with nothing read. For "1\n" the display becomes ":1".
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return ::testing::AssertionFailure() << "Xorg (xserver-xorg-core, xserver-xorg-video-dummy) did not start:\n"
                                                 << log().toStdString();
        name_ = ":" + number;
        return ::testing::AssertionSuccess();
    }

    // Holds xorg.conf, xorg.conf.d and Xorg.log for the life of the object.
    QTemporaryDir folder_;
    // -1 until fork succeeds.
    pid_t pid_ = -1;
    // Empty until startServer reads a display number.
    std::string name_;
};
