#include "addons/addon_processes.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace tolvan {

namespace {

constexpr std::size_t kCommandNameLength = 15; // the kernel keeps this much of a program's name

std::string procFile(pid_t pid, const char *name)
{
    return "/proc/" + std::to_string(pid) + "/" + name;
}

std::string readProcFile(pid_t pid, const char *name)
{
    std::ifstream in(procFile(pid, name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> readLink(const std::string &path)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
        return std::nullopt;
    return std::string(target, static_cast<std::size_t>(length));
}

bool isInside(const std::string &path, const std::string &folder)
{
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Real and effective user of the process are both `uid`.
bool belongsTo(pid_t pid, uid_t uid)
{
    std::istringstream status(readProcFile(pid, "status"));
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

bool runsScriptInside(pid_t pid, const std::string &realFolder, const std::string &programName)
{
    std::string comm = readProcFile(pid, "comm");
    if (!comm.empty() && comm.back() == '\n')
        comm.pop_back();
    if (comm.empty() || comm != programName.substr(0, kCommandNameLength))
        return false;
    const std::string cmdline = readProcFile(pid, "cmdline");
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < cmdline.size() && arguments.size() < 3;) {
        std::size_t end = cmdline.find('\0', start);
        if (end == std::string::npos)
            end = cmdline.size();
        arguments.push_back(cmdline.substr(start, end - start));
        start = end + 1;
    }
    const auto cwd = readLink(procFile(pid, "cwd"));
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string script = arguments[i];
        if (script.empty())
            continue;
        if (script[0] != '/') {
            if (!cwd)
                continue;
            script = *cwd + "/" + script;
        }
        char resolved[PATH_MAX];
        if (::realpath(script.c_str(), resolved) && isInside(resolved, realFolder))
            return true;
    }
    return false;
}

bool runsAddon(pid_t pid, const std::string &realFolder, const std::string &programName)
{
    const auto executable = readLink(procFile(pid, "exe"));
    if (executable && isInside(*executable, realFolder))
        return true;
    return runsScriptInside(pid, realFolder, programName);
}

} // namespace

std::vector<PinnedProcess> findAddonProcesses(const std::string &realFolder, const std::string &programName)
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
        if (!process.isValid() || !belongsTo(pid, uid) || !runsAddon(pid, realFolder, programName))
            continue;
        if (process.signal(0))
            found.push_back(std::move(process));
    }
    ::closedir(proc);
    return found;
}

} // namespace tolvan
