#pragma once
// Where the title data seed files are: the `assets` folder next to the executable or in one of
// its ancestor folders (a build tree sits inside the source tree).

#include <filesystem>

namespace quorvale_server {

// Empty when none is found.
std::filesystem::path FindAssetsFolder();

}  // namespace quorvale_server
