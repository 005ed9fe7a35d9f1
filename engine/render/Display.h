#pragma once
// The screen as the engine sees it: where each frame's DrawList goes, the fonts the UI
// measures text with, the sprites it draws, and screenshots. engine/sdl provides the real one
// (a window, or headless without one); the frame loop presents once per frame after the
// render systems have filled the list.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class Display {
public:
    virtual ~Display() = default;

    // Shows the frame (a window draws it; headless keeps it for screenshots).
    virtual void Present(const DrawList& frame) = 0;
    // Writes the last presented frame as a PNG of the logical frame's size, drawn by the
    // software renderer. Returns false with the reason in `error`.
    virtual bool Screenshot(const std::string& path, std::string* error) = 0;
    virtual const FontMetrics& fontMetrics() const = 0;
    virtual SpriteLibrary& sprites() = 0;
    // Whether a window is open.
    virtual bool windowed() const = 0;
};

// The logical frame everything is laid out in: portrait, 540x960.
inline constexpr Vec2 LOGICAL_FRAME_SIZE{540, 960};

}  // namespace engine
