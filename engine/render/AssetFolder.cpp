/*
 * Caches the located asset root in a function static; a lookup that throws is retried next call.
 */
#include "engine/render/AssetFolder.h"

#include <optional>

#include "common/files/AssetFolder.h"

namespace engine {

std::filesystem::path BuiltinAssetFolder() {
    static const std::filesystem::path root = common::AssetFolder::Locate(std::nullopt).root();
    return root;
}

}  // namespace engine
