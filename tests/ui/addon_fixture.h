#pragma once

// A program folder with real add-on programs (small shell scripts that note their pid,
// arguments and working folder, then wait) and the means to watch their processes.

#include "unit/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace addon_test {

// The add-on's script. With `ignoreTerm` it notes a SIGTERM in "term" and keeps running.
inline std::string addonScript(bool ignoreTerm)
{
    std::string script = "#!/bin/sh\n";
    if (ignoreTerm)
        script += "trap 'echo term > term' TERM\n";
    script += "echo $# > args\npwd > cwd\necho $$ > pid.tmp && mv pid.tmp pid\nwhile :; do sleep 0.1; done\n";
    return script;
}

// A file of a process in /proc; empty when the process is gone, also when it ends while its
// file is read (the stream buffer throws that failure past the iterators).
inline std::string procText(const std::string &pid, const char *name)
{
    try {
        std::ifstream in("/proc/" + pid + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::exception &) {
        return {};
    }
}

// The process is there and not a zombie.
inline bool isRunning(pid_t pid)
{
    const std::string text = procText(std::to_string(pid), "stat");
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

inline pid_t parentOf(pid_t pid)
{
    const std::string text = procText(std::to_string(pid), "stat");
    const auto close = text.rfind(')');
    return close == std::string::npos ? 0 : static_cast<pid_t>(std::stol(text.substr(close + 4)));
}

// A home folder of its own for one test, on the same file system as the temporary
// program folder, so that deleted add-ons land in its freedesktop trash.
class TemporaryHome {
public:
    TemporaryHome() : home_(qgetenv("HOME")), dataHome_(qgetenv("XDG_DATA_HOME"))
    {
        QDir().mkpath(dir_.path() + "/data");
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_DATA_HOME", (dir_.path() + "/data").toUtf8());
    }
    ~TemporaryHome()
    {
        qputenv("HOME", home_);
        qputenv("XDG_DATA_HOME", dataHome_);
    }
    QString trashFile(const QString &name) const { return dir_.path() + "/data/Trash/files/" + name; }
    // The trash cannot be made: its place is taken by a plain file.
    void blockTrash() const { QFile(dir_.path() + "/data/Trash").open(QIODevice::WriteOnly); }

private:
    QTemporaryDir dir_;
    QByteArray home_;
    QByteArray dataHome_;
};

// Folders that hold add-on programs; every process they report is ended at the end.
class AddonPrograms {
public:
    AddonPrograms() { ::mkdir(folder.file("Addon").c_str(), 0700); }
    // Every script started from this folder ends with the test; a left-over one would
    // keep the test's output open.
    ~AddonPrograms()
    {
        const std::string root = folder.path();
        QDir proc(QStringLiteral("/proc"));
        for (const QString &entry : proc.entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
            const std::string cmdline = procText(entry.toStdString(), "cmdline");
            if (number && cmdline.find(root) != std::string::npos)
                ::kill(pid, SIGKILL);
        }
    }

    // Addon/<name>/<name> (or `relative`/<name>/<name>) with the script and, when given,
    // config.ini and a thumb.png of `thumbColour`.
    std::string add(const std::string &name, const std::string &config = {}, bool ignoreTerm = false,
                    const std::string &relative = "Addon")
    {
        const std::string dir = folder.file(relative + "/" + name);
        ::mkdir(folder.file(relative).c_str(), 0700);
        ::mkdir(dir.c_str(), 0700);
        std::ofstream(dir + "/" + name) << addonScript(ignoreTerm);
        ::chmod((dir + "/" + name).c_str(), 0700);
        if (!config.empty())
            std::ofstream(dir + "/config.ini", std::ios::binary) << config;
        return dir;
    }

    void addThumb(const std::string &dir, QColor colour, int width = 200, int height = 150)
    {
        QImage thumb(width, height, QImage::Format_RGB32);
        thumb.fill(colour);
        thumb.save(QString::fromStdString(dir + "/thumb.png"), "PNG");
    }

    // The pid a started script noted in `dir`, waiting for it while events run.
    std::optional<pid_t> waitForPid(const std::string &dir, int timeoutMs = 10000)
    {
        const std::string file = dir + "/pid";
        if (!QTest::qWaitFor([&] { return QFile::exists(QString::fromStdString(file)); }, timeoutMs))
            return std::nullopt;
        std::ifstream in(file);
        long pid = 0;
        if (!(in >> pid) || pid <= 0)
            return std::nullopt;
        return static_cast<pid_t>(pid);
    }

    static bool waitUntilEnded(pid_t pid, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return !isRunning(pid); }, timeoutMs);
    }

    std::string noted(const std::string &dir, const std::string &name) const
    {
        std::ifstream in(dir + "/" + name);
        std::string line;
        std::getline(in, line);
        return line;
    }

    TempFolder folder;
};

} // namespace addon_test
