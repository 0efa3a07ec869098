#pragma once

#include <string>

namespace tolvan {

// The folder that holds the running executable, with a trailing "/". Every data
// file is this folder joined with a fixed relative name.
class ProgramFolder {
public:
    explicit ProgramFolder(std::string root);

    // The folder of /proc/self/exe.
    static ProgramFolder ofRunningExecutable();

    const std::string &root() const { return root_; }
    std::string path(const std::string &relative) const { return root_ + relative; }
    std::string executablePath() const { return executable_; }

private:
    std::string root_;
    std::string executable_;
};

// Names of the files and folders of the program folder.
namespace FileName {
inline constexpr const char *Config = "config.ini";
inline constexpr const char *Collections = "collecties.ini";
inline constexpr const char *Images = "images.ini";
inline constexpr const char *CollectionsBackup = "BUcollecties.ini";
inline constexpr const char *ImagesBackup = "BUimages.ini";
inline constexpr const char *FirstRunMarker = "firstrun.ini";
inline constexpr const char *NewCollections = "NEWcollecties.ini";
inline constexpr const char *NewImages = "NEWimages.ini";
inline constexpr const char *MergeScratch = "temp.ini";
inline constexpr const char *Wallpaper = "Tolvan.bmp";
inline constexpr const char *CheckFile = "check.dat";
inline constexpr const char *ImagesFolder = "images/";
inline constexpr const char *ImportFolder = "import/";
inline constexpr const char *GraphFolder = "graph/";
inline constexpr const char *AddonFolder = "Addon/";
inline constexpr const char *AddonList = "Addon.ini";
inline constexpr const char *Importer = "importer";
} // namespace FileName

} // namespace tolvan
