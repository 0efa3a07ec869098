#pragma once

// Image packages (.tvp) made by the tests: the four header lines, filled with "*" up to the
// picture at byte 263.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <fstream>
#include <string>

namespace tolvan {

inline void writeBytes(const std::string &path, const std::string &bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string packageBytes(const std::string &title, const std::string &collection, const std::string &id,
                                const std::string &jpeg)
{
    std::string bytes = title + "*****\r\nVorne*****\r\n" + collection + "*****\r\n" + id + "*";
    bytes.resize(263, '*');
    return bytes + jpeg;
}

// Opens a file the way the desktop does (xdg-open, which follows the user's associations in
// `user`: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME). Empty on success, else what went wrong. The
// opener returns at once; the program it started goes on.
inline std::string openLikeTheDesktop(const std::string &display, const QProcessEnvironment &user,
                                      const std::string &path)
{
    QProcess open;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(user);
    environment.insert("DISPLAY", QString::fromStdString(display));
    environment.insert("XDG_CURRENT_DESKTOP", "GNOME"); // xdg-open needs a desktop to pick its method
    open.setProcessEnvironment(environment);
    open.start("xdg-open", {QString::fromStdString(path)});
    if (!open.waitForFinished(30000))
        return "xdg-open did not end";
    if (open.exitStatus() != QProcess::NormalExit || open.exitCode() != 0)
        return "xdg-open failed: " + open.readAllStandardError().toStdString();
    return {};
}

} // namespace tolvan
