#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// A private Xvfb server for one test: it picks a free display number itself (-displayfd) and
// does not reset when its last client leaves (-noreset). Stopped when the object goes.
class XvfbDisplay {
public:
    // screen: "<width>x<height>x<depth>"
    explicit XvfbDisplay(const std::string &screen)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> words = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
                                          "-noreset"};
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 3); // dup2 clears close-on-exec on the copy
            const int devNull = open("/dev/null", O_WRONLY);
            if (devNull >= 0) {
                dup2(devNull, 1);
                dup2(devNull, 2);
            }
            execvp("Xvfb", argv.data());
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

    ~XvfbDisplay()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    bool isRunning() const { return !name_.empty(); }
    // ":<n>"
    const std::string &name() const { return name_; }
    pid_t pid() const { return pid_; }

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

    // The two monitors L 1280x1024+0+0 and R 1680x1050+1280+0 on a 2960x1050 screen.
    bool defineTwoMonitors() const
    {
        return run("xrandr", {"--setmonitor", "L", "1280/338x1024/270+0+0", "screen"})
               && run("xrandr", {"--setmonitor", "R", "1680/444x1050/278+1280+0", "none"});
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The command line that puts a Qt application on a display ("-platform xcb -display :<n>").
// Qt keeps argc and argv for the application's whole life: keep this object as long.
class XcbArguments {
public:
    XcbArguments(const std::string &program, const std::string &display)
        : words_{program, "-platform", "xcb", "-display", display}
    {
        for (std::string &word : words_)
            pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }

    int argc = 5;
    char **argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char *> pointers_;
};
