#include "packages/package_association.h"

#include "core/atomic_file.h"
#include "core/bounded_file.h"
#include "core/io_error.h"
#include "packages/association_files.h"
#include "packages/tool_process.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tolvan {

namespace {

constexpr int ToolTimeoutMs = 10000;

std::optional<std::string> dataHome()
{
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg);
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return std::nullopt;
}

// Writes `text` to `path` unless it already holds exactly that; true when written.
// What is there is read as a regular file within FileCap::DesktopFile: a named pipe or
// a file run wild in its place is reported (IoError), not waited on or replaced.
bool writeWhenDifferent(const std::string &path, const std::string &text)
{
    if (readBoundedFile(path, FileCap::DesktopFile) == text)
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        throw ioErrorFromErrno(FileAction::Create, std::filesystem::path(path).parent_path().string(), error.value());
    writeFileAtomically(path, text);
    return true;
}

void fail(AssociationResult &result, Message problem)
{
    result.ok = false;
    result.problems.push_back(std::move(problem));
}

void registerMimeType(const std::string &data, AssociationResult &result)
{
    const std::string mimeFolder = data + "/mime";
    const bool written = writeWhenDifferent(mimeFolder + "/packages/" + PackageAssociation::MimeFileName,
                                            packageMimeInfoText());
    const bool known = std::filesystem::exists(mimeFolder + "/" + PackageAssociation::MimeType + ".xml");
    if (!written && known)
        return;
    result.changed = true;
    const ToolRun run = runTool("update-mime-database", {mimeFolder}, ToolTimeoutMs);
    if (!run.ok)
        fail(result, *run.problem);
}

void registerDesktopEntry(const std::string &data, const std::string &importerPath, AssociationResult &result)
{
    if (writeWhenDifferent(data + "/applications/" + PackageAssociation::DesktopFileName,
                           importerDesktopEntryText(importerPath)))
        result.changed = true;
}

std::optional<std::string> configHome()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg);
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    return std::nullopt;
}

// True when the user's mimeapps.list already names our entry first as the package
// type's default. (`xdg-mime query default` cannot tell: without a default it
// answers with any entry that claims the type.) Throws IoError for a mimeapps.list
// that is no regular file or is larger than FileCap::DesktopFile.
bool isDefaultAlready()
{
    const auto config = configHome();
    if (!config)
        return false;
    const auto text = readBoundedFile(*config + "/mimeapps.list", FileCap::DesktopFile);
    if (!text)
        return false;
    const std::string key = std::string(PackageAssociation::MimeType) + "=";
    bool inDefaults = false;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inDefaults = line == "[Default Applications]";
            continue;
        }
        if (inDefaults && line.rfind(key, 0) == 0) {
            const std::string first = line.substr(key.size(), line.find(';', key.size()) - key.size());
            return first == PackageAssociation::DesktopFileName;
        }
    }
    return false;
}

void makeDefault(AssociationResult &result)
{
    if (isDefaultAlready())
        return;
    result.changed = true;
    const ToolRun run = runTool("xdg-mime", {"default", PackageAssociation::DesktopFileName, PackageAssociation::MimeType},
                                ToolTimeoutMs);
    if (!run.ok)
        fail(result, *run.problem);
}

} // namespace

AssociationResult registerPackageAssociation(const std::string &importerPath)
{
    AssociationResult result;
    if (auto problem = importerPathProblem(importerPath)) {
        fail(result, *problem);
        return result;
    }
    const auto data = dataHome();
    if (!data) {
        fail(result, Message(Text::Pakketten_GebruikersmapOnbekend));
        return result;
    }
    try {
        registerMimeType(*data, result);
        registerDesktopEntry(*data, importerPath, result);
        makeDefault(result);
    } catch (const IoError &error) {
        fail(result, error.message());
    }
    return result;
}

} // namespace tolvan
