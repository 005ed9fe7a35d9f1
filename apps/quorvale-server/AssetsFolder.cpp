/*
 * Walks up from the running executable's folder and answers the first assets folder that contains
 * a title folder, or an empty path.
 */
#include "apps/quorvale-server/AssetsFolder.h"

namespace quorvale_server {

std::filesystem::path FindAssetsFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "assets" / "title", ec)) {
            return dir / "assets";
        }
        // The root is its own parent, so without this stop the walk would never end.
        if (dir == dir.root_path()) {
            break;
        }
    }
    return {};
}

}  // namespace quorvale_server
