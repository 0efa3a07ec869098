#include "addons/addon_launcher.h"

#include "addons/addon_files.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <iostream>

#include <unistd.h>

namespace tolvan {

namespace {

// Why an add-on was not started.
enum class Failure {
    NoFolderNamed,   // its row names no folder
    FolderMissing,   // the folder is not there, or lies outside the add-on folder
    FolderLeaves,    // the name is a path that leaves the add-on folder
    NoProgram,       // no program of the add-on's name in its folder
    ProgramNotRun,   // the program would not start
};

// Says on the error output why the add-on did not start; no box is shown for it.
void reportFailure(const std::string &name, Failure failure)
{
    std::cerr << "Tolvan: add-on \"" << name << "\" was not started: ";
    switch (failure) {
    case Failure::NoFolderNamed:
        std::cerr << "the list names no folder";
        break;
    case Failure::FolderMissing:
        std::cerr << "its folder is missing or lies outside the add-on folder";
        break;
    case Failure::FolderLeaves:
        std::cerr << "its folder name leaves the add-on folder";
        break;
    case Failure::NoProgram:
        std::cerr << "no executable program of that name in its folder";
        break;
    case Failure::ProgramNotRun:
        std::cerr << "the program could not be run";
        break;
    }
    std::cerr << std::endl;
}

} // namespace

bool startAddon(const AddonFolders &folders, const std::string &name)
{
    const auto folder = folders.realFolder(name);
    if (!folder) {
        reportFailure(name, name.empty()                     ? Failure::NoFolderNamed
                            : AddonFolders::isPlainName(name) ? Failure::FolderMissing
                                                              : Failure::FolderLeaves);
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
        reportFailure(name, Failure::NoProgram);
        return false;
    }
    if (!started)
        reportFailure(name, Failure::ProgramNotRun);
    return started;
}

} // namespace tolvan
