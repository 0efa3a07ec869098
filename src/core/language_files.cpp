#include "core/language_files.h"

#include <dirent.h>
#include <strings.h>

namespace tolvan {

std::vector<std::string> languageFiles(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".lng") == 0)
            names.push_back(name.substr(0, name.size() - 4));
    }
    ::closedir(dir);
    return names;
}

} // namespace tolvan
