#include "engine/render/AssetFolder.h"

#include <optional>

#include "engine/storage/AssetFolder.h"

namespace engine {

std::filesystem::path BuiltinAssetFolder() {
    static const std::filesystem::path root = AssetFolder::Locate(std::nullopt).root();
    return root;
}

}  // namespace engine
