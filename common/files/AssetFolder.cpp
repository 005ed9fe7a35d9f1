/*
 * Finds the folder that holds the program's assets and turns relative asset names into full paths
 * below it. Locate chooses a candidate and passes it to the constructor, which checks it and
 * stores it in absolute form. Resolve works on text alone and joins accepted names to that root,
 * while Contains adds the look at the file system.
 */
#include "common/files/AssetFolder.h"

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace common {
namespace {

constexpr std::string_view ASSETS_VARIABLE = "QUORVALE_ASSETS";
constexpr std::string_view ASSETS_FOLDER_NAME = "assets";

// The error_code form does not throw, so a missing or unreadable path simply counts as no folder.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted(1, '\'');
    quoted += path.native();
    quoted += '\'';
    return quoted;
}

}  // namespace

AssetFolder::AssetFolder(const std::filesystem::path& root) {
    if (root.empty() || !IsFolder(root)) {
        throw std::runtime_error("asset folder " + Quoted(root) + " is not a folder");
    }
    // A relative root is tied to the working directory of this moment, so a later change of
    // directory does not move it.
    root_ = std::filesystem::absolute(root).lexically_normal();
}

AssetFolder AssetFolder::Locate(const std::optional<std::filesystem::path>& setting,
                                const EnvironmentLookup& environment,
                                const std::filesystem::path& executable) {
    if (setting) {
        if (!IsFolder(*setting)) {
            throw std::runtime_error("asset folder " + Quoted(*setting) +
                                     " (from the settings) is not a folder");
        }
        return AssetFolder(*setting);
    }
    // A variable that is set but empty also ends in the error below, since an empty path is no
    // folder.
    if (std::optional<std::string> fromEnvironment = environment(ASSETS_VARIABLE)) {
        if (!IsFolder(*fromEnvironment)) {
            throw std::runtime_error("asset folder " + Quoted(*fromEnvironment) + " (from " +
                                     std::string(ASSETS_VARIABLE) + ") is not a folder");
        }
        return AssetFolder(*fromEnvironment);
    }
    std::vector<std::filesystem::path> tried;
    std::filesystem::path folder = executable.parent_path();
    // For /a/b/app this tries /a/b/assets, /a/assets and /assets, and the nearest one wins.
    while (!folder.empty()) {
        std::filesystem::path candidate = folder / ASSETS_FOLDER_NAME;
        if (IsFolder(candidate)) {
            return AssetFolder(candidate);
        }
        tried.push_back(candidate);
        // The parent of "/" is "/" itself, so without this check the loop would never end.
        if (folder == folder.parent_path()) {
            break;
        }
        folder = folder.parent_path();
    }
    std::string message = "cannot find the asset folder: set " + std::string(ASSETS_VARIABLE) +
                          " or the assets setting; looked in";
    for (const auto& candidate : tried) {
        message += ' ';
        message += Quoted(candidate);
    }
    // Happens when the executable path has no folder part, such as a bare "app", so the loop never
    // ran.
    if (tried.empty()) {
        message += " no folder (executable path " + Quoted(executable) + ")";
    }
    throw std::runtime_error(message);
}

std::filesystem::path AssetFolder::ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error("cannot read the executable path from '/proc/self/exe': " +
                                 error.message());
    }
    return path;
}

std::filesystem::path AssetFolder::Resolve(std::string_view relative) const {
    if (relative.empty()) {
        throw std::invalid_argument("asset path is empty");
    }
    // System calls take C strings and would cut the path at the NUL, opening another file than the
    // one named.
    if (relative.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("asset path contains a NUL byte");
    }
    std::filesystem::path path(relative);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        throw std::invalid_argument("asset path '" + std::string(relative) + "' is absolute");
    }
    // After normalizing, any ".." left in a relative path stands at the front, so checking the
    // first part is enough: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is
    // refused.
    std::filesystem::path normal = path.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") {
        throw std::invalid_argument("asset path '" + std::string(relative) +
                                    "' leads outside the asset folder");
    }
    return root_ / normal;
}

bool AssetFolder::Contains(std::string_view relative) const {
    std::filesystem::path path;
    try {
        path = Resolve(relative);
    } catch (const std::invalid_argument&) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace common
