#include "core/program_folder.h"

#include <climits>
#include <unistd.h>

namespace tolvan {

ProgramFolder::ProgramFolder(std::string root) : root_(std::move(root))
{
    if (root_.empty() || root_.back() != '/')
        root_ += '/';
}

ProgramFolder ProgramFolder::ofRunningExecutable()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string executable = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string("./Tolvan");
    const auto slash = executable.find_last_of('/');
    ProgramFolder folder(slash == std::string::npos ? std::string("./") : executable.substr(0, slash + 1));
    folder.executable_ = std::move(executable);
    return folder;
}

} // namespace tolvan
