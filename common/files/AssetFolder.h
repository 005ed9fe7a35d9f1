#pragma once
// The application's built-in asset folder (content, title data, sprites, sounds, layouts).
// Located, in this order, by an explicit setting, by the QUORVALE_ASSETS environment
// variable, or as an `assets` folder next to the executable or in one of its ancestors (so a
// build under build/<preset>/apps/quorvale/ finds the repository's assets/). Asset paths are
// relative to the folder and are resolved so that they cannot leave it. A plain value.

#include <filesystem>
#include <optional>
#include <string_view>

#include "common/files/Environment.h"

namespace common {

class AssetFolder {
public:
    // Uses `root`, which must be an existing folder; throws std::runtime_error naming it
    // otherwise.
    explicit AssetFolder(const std::filesystem::path& root);

    // Finds the folder as described above. A setting or environment variable that names no
    // folder is an error (no silent fallback). Throws std::runtime_error listing every place
    // it looked.
    static AssetFolder Locate(const std::optional<std::filesystem::path>& setting,
                              const EnvironmentLookup& environment = ProcessEnvironment,
                              const std::filesystem::path& executable = ExecutablePath());

    // The running program's file, from /proc/self/exe.
    static std::filesystem::path ExecutablePath();

    const std::filesystem::path& root() const { return root_; }

    // The full path of the asset at `relative` (e.g. "content/boards.json"). Throws
    // std::invalid_argument for an empty or absolute path, one with a NUL byte, or one whose
    // ".." parts would lead outside the folder.
    std::filesystem::path Resolve(std::string_view relative) const;
    // Whether a regular file exists at `relative`; false for paths Resolve refuses.
    bool Contains(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace common
