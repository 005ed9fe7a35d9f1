#pragma once
// The persistent data folder: where the preference store, the embedded database and other
// files that must survive restarts live. Either the explicit folder the user gave
// (`--data-dir`) or the per-user default, `$XDG_DATA_HOME/quorvale`, falling back to
// `$HOME/.local/share/quorvale`. The folder is created, with its parents, when the object is
// made; folders it creates are private to the user (0700). A DataFolder is a plain value.

#include <filesystem>
#include <optional>
#include <string_view>

#include "common/files/Environment.h"

namespace engine {

class DataFolder {
public:
    // Uses `root` as the data folder, creating it if needed. A relative `root` is taken
    // relative to the working directory. Throws std::runtime_error naming the folder when it
    // cannot be created or is not a directory.
    explicit DataFolder(const std::filesystem::path& root);

    // The explicit folder if one is given, otherwise the default location.
    static DataFolder Open(
        const std::optional<std::filesystem::path>& explicitRoot,
        const common::EnvironmentLookup& environment = common::ProcessEnvironment);

    // The default location, not yet created. XDG_DATA_HOME counts only when it is an absolute
    // path, as the XDG base directory rules say. Throws std::runtime_error when neither it nor
    // HOME gives a location.
    static std::filesystem::path DefaultRoot(
        const common::EnvironmentLookup& environment = common::ProcessEnvironment);

    const std::filesystem::path& root() const { return root_; }
    // The path of a file directly inside the folder.
    std::filesystem::path File(std::string_view name) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
