#include "addons/addon_launcher.h"

#include "addons/addon_files.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <iostream>

#include <unistd.h>

namespace tolvan {

namespace {

void reportFailure(const std::string &name, const char *reason)
{
    std::cerr << "Tolvan: add-on \"" << name << "\" was not started: " << reason << std::endl;
}

} // namespace

bool startAddon(const AddonFolders &folders, const std::string &name)
{
    const auto folder = folders.realFolder(name);
    if (!folder) {
        reportFailure(name, name.empty()                     ? "the list names no folder"
                            : AddonFolders::isPlainName(name) ? "its folder is missing or lies outside the add-on folder"
                                                              : "its folder name leaves the add-on folder");
        return false;
    }
    const auto path = [](const std::string &bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); };
    const QString workingFolder = path(*folder);
    bool started = false;
    if (const auto program = addonFile(*folder, name); program && ::access(program->c_str(), X_OK) == 0)
        started = QProcess::startDetached(path(*program), {}, workingFolder);
    else if (const auto windowsProgram = addonFile(*folder, name + ".exe"))
        started = QProcess::startDetached(QStringLiteral("xdg-open"), {path(*windowsProgram)}, workingFolder);
    else {
        reportFailure(name, "no executable program of that name in its folder");
        return false;
    }
    if (!started)
        reportFailure(name, "the program could not be run");
    return started;
}

} // namespace tolvan
