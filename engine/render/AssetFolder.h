#pragma once
// The built-in asset folder (sprites, sounds, content) as the drawing and sound code reads it:
// the one common::AssetFolder finds ($QUORVALE_ASSETS, or an `assets` folder beside the
// executable or in one of its ancestors). Found once and kept; throws std::runtime_error
// listing where it looked when there is none.

#include <filesystem>

namespace engine {

std::filesystem::path BuiltinAssetFolder();

}  // namespace engine
