#pragma once
// The window's URL opener: hands a checked web address to the system browser through SDL
// (SDL_OpenURL, which starts the desktop's handler without a shell). The game keeps it for the
// window's life.

#include "engine/platform/UrlOpener.h"

namespace engine::sdl {

class SdlUrlOpener final : public UrlOpener {
protected:
    bool Launch(const std::string& url) override;
};

}  // namespace engine::sdl
