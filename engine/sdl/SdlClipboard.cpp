/*
 * Passes text to and from SDL's clipboard, converting between SDL's C strings and the C++ string
 * types.
 */
#include "engine/sdl/SdlClipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine::sdl {

bool SdlClipboard::SetText(std::string_view text) {
    // A string_view need not end in a null byte, which SDL's C interface requires.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Log::Error(std::string("The clipboard did not take the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlClipboard::GetText() const {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string out(text);
    SDL_free(text);
    return out;
}

}  // namespace engine::sdl
