// A wallpaper file whose new version cannot be written whole (the disk fills up, the file size
// limit is reached, the folder takes no new file) leaves the old file byte for byte, and no
// piece of the new one beside it. Each case runs in a child process: a small file system of
// its own (a tmpfs in a mount namespace, where the system allows one) or a file size limit.

#include "platform/desktop/monitor_part_files.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/picture_failure.h"

#include "unit/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> entriesOf(const std::string &folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process and returns what it reports: empty when all held, a text
// starting with "skip:" when the case cannot be made here, else what went wrong.
std::string inChildProcess(const std::function<std::string()> &body)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child process";
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception &error) {
            report = std::string("unexpected exception: ") + error.what();
        }
        const ssize_t written = ::write(channel[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    ssize_t count = 0;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += " (the child process ended abnormally)";
    return report;
}

bool writeText(const std::string &path, const std::string &text)
{
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// Mounts a tmpfs with `options` on `folder`, seen only by this (child) process; false where no
// mount namespace can be had. Without privileges a user namespace of its own comes first.
bool mountOwnTmpfs(const std::string &folder, const std::string &options)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeText("/proc/self/setgroups", "deny")
            || !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// How the new file comes to fail. `prepare` runs in the child before the old file is written,
// `strike` after it; each returns false when the case cannot be made here.
struct Failure {
    const char *what;
    std::function<bool(const std::string &folder)> prepare;
    std::function<bool(const std::string &folder)> strike;
};

// The old file takes about 30 KB, the new one 270 KB.
const std::vector<Failure> &failures()
{
    static const std::vector<Failure> all = {
        {"the disk fills up",
         [](const std::string &folder) { return mountOwnTmpfs(folder, "size=128k"); },
         [](const std::string &) { return true; }},
        {"the file size limit is reached", [](const std::string &) { return true; },
         [](const std::string &) {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{64 * 1024, 64 * 1024};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
        {"the folder takes no new file",
         [](const std::string &folder) { return mountOwnTmpfs(folder, "size=4m"); },
         [](const std::string &folder) {
             return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         }},
    };
    return all;
}

Bitmap pattern(int width, int height, int seed)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            bitmap.row(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 13 + seed);
    return bitmap;
}

TEST(WallpaperFileFailureTest, AFailedWriteOfTolvanBmpLeavesTheOldFileByteForByte)
{
    const BitmapFlush flushes[] = {BitmapFlush::Now, BitmapFlush::Later, BitmapFlush::AfterShown};
    for (const Failure &failure : failures()) {
        for (const BitmapFlush flush : flushes) {
            SCOPED_TRACE(std::string(failure.what) + ", flush " + std::to_string(static_cast<int>(flush)));
            TempFolder temp;
            const std::string folder = temp.file("program");
            fs::create_directory(folder);
            const std::string report = inChildProcess([&]() -> std::string {
                if (!failure.prepare(folder))
                    return "skip: " + std::string(std::strerror(errno));
                const std::string path = folder + "/Tolvan.bmp";
                // The old file as a change leaves it: written, shown, flushed.
                writeBitmapFile(pattern(100, 100, 1), path, flush);
                flushBitmapFile(path);
                const std::string old = bytesOf(path);
                if (!failure.strike(folder))
                    return "skip: " + std::string(std::strerror(errno));
                try {
                    writeBitmapFile(pattern(300, 300, 2), path, flush);
                    return "the write did not fail";
                } catch (const PictureError &error) {
                    if (std::string(error.what()).find("kan niet worden geschreven") == std::string::npos)
                        return std::string("unexpected message: ") + error.what();
                }
                if (bytesOf(path) != old)
                    return "the old file changed";
                if (entriesOf(folder) != std::vector<std::string>{"Tolvan.bmp"})
                    return "files left beside it";
                // The flush that follows a change keeps it too.
                flushBitmapFile(path);
                if (bytesOf(path) != old || entriesOf(folder) != std::vector<std::string>{"Tolvan.bmp"})
                    return "the flush after the failed write lost the old file";
                return {};
            });
            if (report.rfind("skip:", 0) == 0) {
                std::cout << "[ skipped  ] " << failure.what << ": " << report << std::endl;
                continue;
            }
            EXPECT_EQ(report, "");
        }
    }
}

// The per-monitor pictures a desktop is given: a set that cannot be written whole leaves the set
// before it, which the desktop still shows, byte for byte.
TEST(WallpaperFileFailureTest, AFailedSetOfMonitorPicturesLeavesThePreviousSet)
{
    for (const Failure &failure : failures()) {
        SCOPED_TRACE(failure.what);
        TempFolder temp;
        const std::string folder = temp.file("wallpaper");
        fs::create_directory(folder);
        const std::string report = inChildProcess([&]() -> std::string {
            if (!failure.prepare(folder))
                return "skip: " + std::string(std::strerror(errno));
            MonitorPartFiles parts(folder + "/", QStringLiteral("monitor"));
            QImage small(80, 60, QImage::Format_RGB888);
            small.fill(QColor(200, 30, 30));
            const auto first = parts.write({small, small.mirrored(true, false)});
            if (!first)
                return "the first set was not written";
            std::vector<std::string> before;
            for (const std::string &path : *first)
                before.push_back(bytesOf(path));
            const std::vector<std::string> entries = entriesOf(folder);
            if (!failure.strike(folder))
                return "skip: " + std::string(std::strerror(errno));
            QImage large(300, 300, QImage::Format_RGB888);
            large.fill(QColor(30, 200, 30));
            if (parts.write({large, large}))
                return "the second set was written";
            for (std::size_t i = 0; i < first->size(); ++i)
                if (bytesOf((*first)[i]) != before[i])
                    return "a picture of the first set changed";
            if (entriesOf(folder) != entries)
                return "pieces of the second set are left";
            return {};
        });
        if (report.rfind("skip:", 0) == 0) {
            std::cout << "[ skipped  ] " << failure.what << ": " << report << std::endl;
            continue;
        }
        EXPECT_EQ(report, "");
    }
}

// A file replaced for a later flush stays until the new one is on disk: when the new one cannot
// be synced (here it is gone), the flush keeps the old one.
TEST(WallpaperFileFailureTest, TheReplacedFileGoesOnlyOnceTheNewOneIsOnDisk)
{
    TempFolder temp;
    const std::string path = temp.file("Tolvan.bmp");
    writeBitmapFile(pattern(20, 10, 1), path, BitmapFlush::Later);
    const std::string old = bytesOf(path);
    writeBitmapFile(pattern(30, 10, 2), path, BitmapFlush::Later);
    const std::string replaced = temp.file(".Tolvan.bmp.old");
    ASSERT_EQ(bytesOf(replaced), old);

    const std::string moved = temp.file("elsewhere.bmp");
    fs::rename(path, moved);
    flushBitmapFile(path);
    EXPECT_EQ(bytesOf(replaced), old) << "the old file went while the new one was not on disk";

    fs::rename(moved, path);
    flushBitmapFile(path);
    EXPECT_FALSE(fs::exists(replaced));
    EXPECT_EQ(entriesOf(temp.path()), std::vector<std::string>{"Tolvan.bmp"});
}

} // namespace
} // namespace tolvan
