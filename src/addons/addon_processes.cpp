#include "addons/addon_processes.h"

#include "core/bounded_file.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <sstream>

namespace tolvan {

namespace {

constexpr std::size_t kArgumentsRead = 64 * 1024; // far more than the first arguments need
constexpr std::size_t kScriptArguments = 3;       // arguments after the program that may name the script
constexpr std::size_t kShebangLineRead = 256;

std::string procFile(pid_t pid, const char *name)
{
    return "/proc/" + std::to_string(pid) + "/" + name;
}

std::string readStart(const std::string &path, std::size_t maxBytes)
{
    try {
        if (const auto file = RegularFile::open(path))
            return file->readStart(maxBytes);
    } catch (const std::exception &) {
        // gone, or not a file to read: nothing
    }
    return {};
}

std::optional<std::string> readLink(const std::string &path)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
        return std::nullopt;
    return std::string(target, static_cast<std::size_t>(length));
}

std::optional<std::string> realPath(const std::string &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

bool isInside(const std::string &path, const std::string &folder)
{
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::string baseName(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Real and effective user of the process are both `uid`.
bool belongsTo(pid_t pid, uid_t uid)
{
    std::istringstream status(readStart(procFile(pid, "status"), kArgumentsRead));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Uid:", 0) != 0)
            continue;
        std::istringstream ids(line.substr(4));
        long real = -1;
        long effective = -1;
        ids >> real >> effective;
        return real == static_cast<long>(uid) && effective == static_cast<long>(uid);
    }
    return false;
}

// The program and its first arguments.
std::vector<std::string> firstArguments(pid_t pid)
{
    const std::string cmdline = readStart(procFile(pid, "cmdline"), kArgumentsRead);
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < cmdline.size() && arguments.size() <= kScriptArguments;) {
        std::size_t end = cmdline.find('\0', start);
        if (end == std::string::npos)
            end = cmdline.size();
        arguments.push_back(cmdline.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// The name of the program a "#!" line runs: "sh" for "#!/bin/sh -e" and for
// "#!/usr/bin/env -S sh -e"; empty for a file without such a line.
std::string interpreterOf(const std::string &script)
{
    const std::string start = readStart(script, kShebangLineRead);
    if (start.rfind("#!", 0) != 0)
        return {};
    std::istringstream line(start.substr(2, start.find('\n') - 2));
    std::string word;
    if (!(line >> word))
        return {};
    if (baseName(word) != "env")
        return baseName(word);
    // env: options and variable settings come before the program.
    while (line >> word)
        if (word[0] != '-' && word.find('=') == std::string::npos)
            return baseName(word);
    return {};
}

// The process runs a script of the folder: an argument names it, and the script's
// "#!" line names the program that runs.
bool runsScriptInside(pid_t pid, const std::string &realFolder)
{
    const std::vector<std::string> arguments = firstArguments(pid);
    if (arguments.size() < 2)
        return false;
    const std::string program = baseName(arguments[0]);
    const auto cwd = readLink(procFile(pid, "cwd"));
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (argument.empty())
            continue;
        if (argument[0] != '/') {
            if (!cwd)
                continue;
            argument = *cwd + "/" + argument;
        }
        const auto script = realPath(argument);
        if (script && isInside(*script, realFolder) && !program.empty() && interpreterOf(*script) == program)
            return true;
    }
    return false;
}

bool runsAddon(pid_t pid, const std::string &realFolder)
{
    const auto executable = readLink(procFile(pid, "exe"));
    if (executable && isInside(*executable, realFolder))
        return true;
    return runsScriptInside(pid, realFolder);
}

} // namespace

std::vector<PinnedProcess> findAddonProcesses(const std::string &realFolder)
{
    std::vector<PinnedProcess> found;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return found;
    const uid_t uid = ::getuid();
    const pid_t self = ::getpid();
    while (const dirent *entry = ::readdir(proc)) {
        char *end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || number <= 0 || number == self)
            continue;
        const auto pid = static_cast<pid_t>(number);
        // Pin first: when the process is still there after the checks, they were about it.
        PinnedProcess process(pid);
        if (!process.isValid() || !belongsTo(pid, uid) || !runsAddon(pid, realFolder))
            continue;
        if (process.signal(0))
            found.push_back(std::move(process));
    }
    ::closedir(proc);
    return found;
}

} // namespace tolvan
