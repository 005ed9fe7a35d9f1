#pragma once
// The window's clipboard: the desktop's, through SDL (SDL_SetClipboardText and
// SDL_GetClipboardText). A failure is logged without the text.

#include "engine/platform/Clipboard.h"

namespace engine::sdl {

class SdlClipboard final : public Clipboard {
public:
    bool SetText(std::string_view text) override;
    std::string GetText() const override;
};

}  // namespace engine::sdl
