/*
 * Hands the address to SDL and turns its zero-for-success result into a bool, logging the reason
 * on failure.
 */
#include "engine/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::sdl {

bool SdlUrlOpener::Launch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(std::string("The system browser did not open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
