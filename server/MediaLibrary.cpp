/*
 * The constructor does all the disk reading and fills a map from served address to file bytes;
 * Find and Paths then answer from that map alone. The pointer Find returns refers into the map, so
 * it must not outlive the library.
 */
#include "server/MediaLibrary.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace server {

MediaLibrary::MediaLibrary(const std::filesystem::path& assetsRoot) {
    if (assetsRoot.empty()) {
        return;
    }
    std::error_code ec;
    const std::filesystem::path folder = assetsRoot / "media" / "announcements";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // The extension must match exactly, so "a.PNG" is left out. A failed size query returns
        // the largest uintmax_t, which is over the limit and skips the file too.
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".png" ||
            entry.file_size(ec) > MAX_FILE_BYTES) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad() || bytes.empty()) {
            continue;
        }
        files_.emplace(ROUTE_PREFIX + entry.path().filename().string(), std::move(bytes));
    }
}

const std::string* MediaLibrary::Find(std::string_view path) const {
    const auto it = files_.find(path);
    return it != files_.end() ? &it->second : nullptr;
}

std::vector<std::string> MediaLibrary::Paths() const {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : files_) {
        paths.push_back(path);
    }
    return paths;
}

}  // namespace server
