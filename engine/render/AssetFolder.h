#pragma once
// Where the built-in assets (sprites, sounds, content) are read from: $QUORVALE_ASSETS when
// set, else the source tree's assets/ folder as it was at build time.

#include <filesystem>

namespace engine {

std::filesystem::path BuiltinAssetFolder();

}  // namespace engine
