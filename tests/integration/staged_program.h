#pragma once

// A copy of the staged program folder and the real program started from it, for tests that
// drive the program from outside.

#include "core/ini_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace tolvan {

constexpr int kStartDeadlineMs = 60000; // start-up composes at most two pictures; generous for sanitizer builds

// Polls a condition until it holds or the deadline passes.
// The whole content of a file; empty when it cannot be read.
inline std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window at 0,0; no automatic change, calendar or online check.
inline constexpr const char *kQuietWindowAtOrigin =
    "[settings]\r\nupdatever=0\r\nupdatewal=0\r\nwisseling=4\r\n[scherm]\r\nlinks=0\r\nboven=0\r\n"
    "[kalender]\r\ntoon=0\r\n";

inline bool waitUntil(const std::function<bool()> &condition, int deadlineMs = kStartDeadlineMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A copy of the staged program folder in a temporary folder, and the program started from it.
class StagedProgram {
public:
    // The copy lies in a new temporary folder whose name starts with `folderName`.
    explicit StagedProgram(const QString &folderName = QStringLiteral("tolvan"))
        : folder_(QDir::tempPath() + "/" + folderName + "-XXXXXX")
    {
        const QString stage = QStringLiteral(TOLVAN_STAGE_DIR);
        QDirIterator entries(stage, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString source = entries.next();
            const QString target = folder_.path() + "/" + QDir(stage).relativeFilePath(source);
            const bool done = entries.fileInfo().isDir()
                                  ? QDir().mkpath(target)
                                  : QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target);
            copied_ = done && copied_;
        }
        copied_ = copied_ && QFileInfo(folder_.path() + "/Tolvan").isExecutable();
    }

    ~StagedProgram() { stop(); }
    StagedProgram(const StagedProgram &) = delete;
    StagedProgram &operator=(const StagedProgram &) = delete;

    bool isReady() const { return folder_.isValid() && copied_; }
    std::string file(const std::string &name) const { return folder_.path().toStdString() + "/" + name; }

    void writeConfig(const std::string &text) const { std::ofstream(file("config.ini"), std::ios::binary) << text; }
    IniFile config() const { return IniFile::load(file("config.ini")); }

    // The program folder, without a trailing "/".
    std::string folder() const { return folder_.path().toStdString(); }

    // The environment the program runs in on `display`, with HOME in the program folder;
    // `extra` variables are added last (and may name another HOME).
    QProcessEnvironment environment(const std::string &display, const QProcessEnvironment &extra = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("HOME", folder_.path());
        // No desktop environment: only the root window shows the wallpaper.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"})
            environment.remove(name);
        environment.insert(extra);
        return environment;
    }

    // Starts the program on `display` (see environment()).
    bool start(const std::string &display, const QProcessEnvironment &extra = {})
    {
        process_.setProcessEnvironment(environment(display, extra));
        process_.setWorkingDirectory(folder_.path());
        process_.setStandardOutputFile(QString::fromStdString(file("output.log")));
        process_.setStandardErrorFile(QString::fromStdString(file("output.log")), QIODevice::Append);
        process_.start(QString::fromStdString(file("Tolvan")), {});
        return process_.waitForStarted(10000);
    }

    bool isRunning() const { return process_.state() == QProcess::Running; }

    // Waits until the program has ended by itself (the state above is only brought up to date
    // here); true when it ended normally with exit code 0 within the time.
    bool endsCleanlyWithin(int milliseconds)
    {
        return (process_.state() == QProcess::NotRunning || process_.waitForFinished(milliseconds))
               && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    std::string output() const { return fileBytes(file("output.log")); }

    qint64 processId() const { return process_.processId(); }

    // Ends the program at once, as a crash would: nothing of it gets to clean up.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }

    // The program ends only through its tray menu; a test ends it from outside.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

private:
    QTemporaryDir folder_;
    bool copied_ = true;
    QProcess process_;
};

} // namespace tolvan
