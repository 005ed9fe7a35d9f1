#pragma once
// Process-wide state of the framework's scene flow, and the names of its storage files.

namespace framework {

struct StaticVariable {
    // The current scene has finished starting: false from a scene request until the new
    // scene's main manager reports its start.
    static inline bool isLoaded = false;

    static constexpr const char* DATA_PLAYER = "player.data";
    static constexpr const char* DATA_NULL = "null.data";
    static constexpr const char* DATA_SOUND = "sound.data";
};

}  // namespace framework
