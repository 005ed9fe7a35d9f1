#pragma once
// The built-in animation clips: every file of the asset folder's `anim/` (assets/anim/*.json),
// read at the first call and kept for the process. A folder that cannot be read, or a file
// that does not parse, is logged as an error and leaves the library without those clips:
// animators then refuse the states by name, and the game goes on without the motion.

#include "engine/anim/ClipLibrary.h"

namespace engine {

const ClipLibrary& BuiltinClips();

}  // namespace engine
