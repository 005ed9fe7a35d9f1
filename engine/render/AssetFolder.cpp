#include "engine/render/AssetFolder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path BuiltinAssetFolder() {
    if (const char* overridden = std::getenv("QUORVALE_ASSETS");
        overridden != nullptr && *overridden != '\0') {
        return overridden;
    }
    return QUORVALE_SOURCE_ASSETS;
}

}  // namespace engine
