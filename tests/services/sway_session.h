#pragma once

// A real sway session without screens (headless back end, pixman renderer), for tests of what
// Tolvan shows in a wlroots desktop. sway refuses to run as root, so a root test (as in CI) makes
// an ordinary user for the session and runs every program of the session as that user; every
// process of that user is ended, and the user removed, when the session ends.

#include "integration/staged_program.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

class SwaySession {
public:
    struct Output {
        QString name; // HEADLESS-1, HEADLESS-2, ... in the order sway makes them
        QSize size;
        int x = 0; // the place in the layout, outputs side by side
    };

    explicit SwaySession(std::vector<Output> outputs)
        : outputs_(std::move(outputs))
        , user_(::geteuid() == 0 ? QStringLiteral("tolvansway%1").arg(::getpid()) : QString())
    {
    }

    ~SwaySession()
    {
        endEveryProcess();
        if (userMade_)
            runProgram(QStringLiteral("userdel"), {QStringLiteral("-f"), user_});
    }

    SwaySession(const SwaySession &) = delete;
    SwaySession &operator=(const SwaySession &) = delete;

    // Makes the user and the session folder and starts sway; ready once sway reports every
    // output with its size.
    ::testing::AssertionResult start()
    {
        for (const char *program : {"sway", "swaymsg", "swaybg", "grim"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return ::testing::AssertionFailure() << program << " is missing: install it with scripts/install-deps";
        }
        if (!folder_.isValid())
            return ::testing::AssertionFailure() << "no temporary folder";
        if (!user_.isEmpty()) {
            if (runProgram(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                                       QStringLiteral("--user-group"), QStringLiteral("--shell"),
                                                       QStringLiteral("/usr/sbin/nologin"), user_})
                != 0)
                return ::testing::AssertionFailure() << "useradd " << user_.toStdString()
                                                     << " failed (package passwd, run as root)";
            userMade_ = true;
            const passwd *entry = ::getpwnam(user_.toLocal8Bit().constData());
            if (!entry)
                return ::testing::AssertionFailure() << "no user " << user_.toStdString() << " after useradd";
            uid_ = entry->pw_uid;
        }
        QString config = QStringLiteral("xwayland disable\n"
                                        "# Windows go out of sight: only the background is on the screens.\n"
                                        "for_window [app_id=\".\"] move scratchpad\n"
                                        "for_window [title=\".\"] move scratchpad\n");
        for (const Output &output : outputs_) {
            config += QStringLiteral("output %1 mode %2x%3 position %4 0\n")
                          .arg(output.name)
                          .arg(output.size.width())
                          .arg(output.size.height())
                          .arg(output.x);
        }
        QFile configFile(path(QStringLiteral("sway.config")));
        if (!QDir().mkpath(runtimeFolder()) || !configFile.open(QIODevice::WriteOnly)
            || configFile.write(config.toUtf8()) < 0)
            return ::testing::AssertionFailure() << "cannot write the session folder";
        configFile.close();
        ::chmod(runtimeFolder().toLocal8Bit().constData(), 0700);
        if (!giveToUser(folder_.path()))
            return ::testing::AssertionFailure() << "cannot give the session folder to " << user_.toStdString();

        sway_.setStandardOutputFile(path(QStringLiteral("sway.log")));
        sway_.setStandardErrorFile(path(QStringLiteral("sway.log")), QIODevice::Append);
        const QStringList compositor = {QStringLiteral("WLR_BACKENDS=headless"),
                                        QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1"), QStringLiteral("WLR_RENDERER=pixman"),
                                        QStringLiteral("WLR_HEADLESS_OUTPUTS=%1").arg(outputs_.size()),
                                        QStringLiteral("sway"), QStringLiteral("-c"), path(QStringLiteral("sway.config"))};
        const QStringList call = asUser(compositor, false);
        sway_.start(call.first(), call.mid(1));
        if (!sway_.waitForStarted(10000))
            return ::testing::AssertionFailure() << "sway does not start";
        if (!waitUntil([&] { return sway_.state() != QProcess::Running || outputsAsConfigured(); }, 30000)
            || sway_.state() != QProcess::Running || log().contains(QStringLiteral("Error(s) loading config")))
            return ::testing::AssertionFailure() << "sway's outputs are not as configured:\n" << log().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The command that runs `command` (variables NAME=value first) as the session's user with
    // the session's environment (and, if `client`, the session's Wayland display and sway socket).
    QStringList asUser(const QStringList &command, bool client = true) const
    {
        QStringList call;
        if (!user_.isEmpty())
            call << QStringLiteral("runuser") << QStringLiteral("-u") << user_ << QStringLiteral("--");
        call << QStringLiteral("env") << QStringLiteral("-i") << QStringLiteral("HOME=") + folder_.path()
             << QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin") << QStringLiteral("LANG=C.UTF-8")
             << QStringLiteral("XDG_RUNTIME_DIR=") + runtimeFolder();
        // A sanitizer build's programs report with these.
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(name))
                call << QString::fromLatin1(name) + "=" + qEnvironmentVariable(name);
        }
        if (client) {
            call << QStringLiteral("WAYLAND_DISPLAY=") + socketIn(QStringLiteral("wayland-*"), QStringLiteral(".lock"))
                 << QStringLiteral("SWAYSOCK=") + runtimeFolder() + "/" + socketIn(QStringLiteral("sway-ipc.*"), {});
        }
        return call + command;
    }

    // Runs a program of the session to its end; its exit code, -1 when it did not end normally.
    int run(const QStringList &command, QByteArray *output = nullptr) const
    {
        const QStringList call = asUser(command);
        return runProgram(call.first(), call.mid(1), output);
    }

    // What the output shows, from grim; a null image when grim fails.
    QImage screenshot(const QString &output) const
    {
        QByteArray picture;
        if (run({QStringLiteral("grim"), QStringLiteral("-o"), output, QStringLiteral("-t"), QStringLiteral("ppm"),
                 QStringLiteral("-")},
                &picture)
            != 0)
            return {};
        return QImage::fromData(picture, "PPM").convertToFormat(QImage::Format_RGB888);
    }

    // Makes the folder and everything in it the session user's.
    bool giveToUser(const QString &folder) const
    {
        return user_.isEmpty()
               || runProgram(QStringLiteral("chown"), {QStringLiteral("-R"), user_ + ":" + user_, folder}) == 0;
    }

    // The processes of the session that run `program`, with their command lines.
    std::vector<std::pair<qint64, QByteArray>> processes(const QString &program) const
    {
        std::vector<std::pair<qint64, QByteArray>> found;
        for (const qint64 process : sessionProcesses()) {
            if (readProc(process, "comm").trimmed() == program.toUtf8())
                found.emplace_back(process, readProc(process, "cmdline"));
        }
        return found;
    }

    // Ends every process of the session except those running one of the `kept` programs.
    void endAllBut(const QStringList &kept) const
    {
        for (int round = 0; round < 100; ++round) {
            std::vector<qint64> left = sessionProcesses();
            std::erase_if(left, [&](qint64 process) {
                return kept.contains(QString::fromUtf8(readProc(process, "comm").trimmed()));
            });
            if (left.empty())
                return;
            for (const qint64 process : left)
                ::kill(static_cast<pid_t>(process), SIGKILL);
            QThread::msleep(50);
        }
    }

    QString path(const QString &name) const { return folder_.path() + "/" + name; }
    QString log() const { return QString::fromUtf8(readFile(path(QStringLiteral("sway.log")))); }

private:
    QString runtimeFolder() const { return path(QStringLiteral("run")); }

    QString socketIn(const QString &pattern, const QString &notEnding) const
    {
        for (const QString &name : QDir(runtimeFolder()).entryList({pattern}, QDir::System | QDir::Files)) {
            if (notEnding.isEmpty() || !name.endsWith(notEnding))
                return name;
        }
        return {};
    }

    bool outputsAsConfigured() const
    {
        QByteArray answer;
        if (socketIn(QStringLiteral("sway-ipc.*"), {}).isEmpty()
            || run({QStringLiteral("swaymsg"), QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_outputs")},
                   &answer)
                   != 0)
            return false;
        const QJsonArray reported = QJsonDocument::fromJson(answer).array();
        if (reported.size() != static_cast<int>(outputs_.size()))
            return false;
        for (const Output &output : outputs_) {
            bool found = false;
            for (const QJsonValue &value : reported) {
                const QJsonObject rect = value[QStringLiteral("rect")].toObject();
                found = found
                        || (value[QStringLiteral("name")].toString() == output.name
                            && rect[QStringLiteral("x")].toInt() == output.x
                            && QSize(rect[QStringLiteral("width")].toInt(), rect[QStringLiteral("height")].toInt())
                                   == output.size);
            }
            if (!found)
                return false;
        }
        return true;
    }

    // The session's processes: those of its user, or without a user of its own (a test not run
    // as root), those whose environment names the session's runtime folder.
    std::vector<qint64> sessionProcesses() const
    {
        std::vector<qint64> found;
        const QByteArray marker = "XDG_RUNTIME_DIR=" + runtimeFolder().toLocal8Bit();
        if (!user_.isEmpty() && !userMade_)
            return found;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isNumber = false;
            const qint64 process = entry.toLongLong(&isNumber);
            struct stat info {};
            if (!isNumber || process == ::getpid() || ::stat(("/proc/" + entry).toLocal8Bit().constData(), &info) != 0)
                continue;
            // An ended process waiting to be reaped is no longer running.
            const QByteArray state = readProc(process, "stat");
            if (state.mid(state.lastIndexOf(')') + 2, 1) == "Z")
                continue;
            const bool ours = user_.isEmpty() ? readProc(process, "environ").split('\0').contains(marker)
                                              : info.st_uid == uid_;
            if (ours)
                found.push_back(process);
        }
        return found;
    }

    void endEveryProcess()
    {
        endAllBut({});
        sway_.waitForFinished(5000);
    }

    static QByteArray readFile(const QString &name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray readProc(qint64 process, const char *name)
    {
        return readFile(QStringLiteral("/proc/%1/%2").arg(process).arg(QString::fromLatin1(name)));
    }

    static int runProgram(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        if (output)
            *output = process.readAllStandardOutput();
        return process.exitCode();
    }

    std::vector<Output> outputs_;
    QString user_; // empty: the test's own user runs the session
    bool userMade_ = false;
    uid_t uid_ = 0;
    QTemporaryDir folder_;
    QProcess sway_;
};

} // namespace tolvan
