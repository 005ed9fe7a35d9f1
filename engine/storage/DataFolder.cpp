/*
 * Turns an explicit choice or the environment into one absolute root path and makes sure that
 * directory exists before a DataFolder can be used. Open takes the explicit folder or asks
 * DefaultRoot, which only computes a path; both ways end in the constructor, which creates the
 * folder or throws. File joins a name to the stored root without touching the disk.
 */
#include "engine/storage/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view APP_FOLDER_NAME = "quorvale";

// Creates `folder` and any missing parents, each one owner-only: the folder holds the device
// key and the player's data.
void CreateFolders(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return;
    }
    if (fs::exists(folder, error)) {
        throw std::runtime_error("data folder '" + folder.string() +
                                 "' exists but is not a folder");
    }
    // mkdir makes one level only, so parents come first: with just /a present, /a/b/c recurses to
    // /a/b, finds /a, then makes b and c.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        CreateFolders(folder.parent_path());
    }
    if (::mkdir(folder.c_str(), S_IRWXU) != 0) {
        // Saved before is_directory can change errno. EEXIST with a folder in place counts as
        // success, as when another process made it meanwhile.
        int code = errno;
        if (!(code == EEXIST && fs::is_directory(folder, error))) {
            throw std::runtime_error("cannot create data folder '" + folder.string() +
                                     "': " + std::generic_category().message(code));
        }
    }
}

}  // namespace

DataFolder::DataFolder(const std::filesystem::path& root) {
    if (root.empty()) {
        throw std::runtime_error("data folder path is empty");
    }
    root_ = std::filesystem::absolute(root).lexically_normal();
    CreateFolders(root_);
}

DataFolder DataFolder::Open(const std::optional<std::filesystem::path>& explicitRoot,
                            const common::EnvironmentLookup& environment) {
    if (explicitRoot) {
        return DataFolder(*explicitRoot);
    }
    return DataFolder(DefaultRoot(environment));
}

std::filesystem::path DataFolder::DefaultRoot(const common::EnvironmentLookup& environment) {
    std::optional<std::string> dataHome = environment("XDG_DATA_HOME");
    // An empty value is not absolute either, so it falls through to HOME.
    if (dataHome && std::filesystem::path(*dataHome).is_absolute()) {
        return std::filesystem::path(*dataHome) / APP_FOLDER_NAME;
    }
    std::optional<std::string> home = environment("HOME");
    if (home && !home->empty()) {
        return std::filesystem::path(*home) / ".local" / "share" / APP_FOLDER_NAME;
    }
    throw std::runtime_error(
        "cannot find a data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
}

std::filesystem::path DataFolder::File(std::string_view name) const {
    return root_ / name;
}

}  // namespace engine
