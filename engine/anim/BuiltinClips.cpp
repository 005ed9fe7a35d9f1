/*
 * Loads the built-in clips in the initialiser of a function-local static, so the first call does
 * the disk work and later calls share the result.
 */
#include "engine/anim/BuiltinClips.h"

#include <exception>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/AssetFolder.h"

namespace engine {

const ClipLibrary& BuiltinClips() {
    static const ClipLibrary library = [] {
        ClipLibrary loaded;
        // An exception leaving the initialiser would make the next call load again. Clips from
        // files read before a failure stay in the library.
        try {
            const std::filesystem::path folder = BuiltinAssetFolder() / "anim";
            loaded.LoadFolder(folder);
        } catch (const std::exception& e) {
            Log::Error(std::string("built-in animation clips: ") + e.what());
        }
        return loaded;
    }();
    return library;
}

}  // namespace engine
