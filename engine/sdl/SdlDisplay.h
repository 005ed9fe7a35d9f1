#pragma once
// The Display of the real game: a window when one can be opened, headless otherwise. Owns
// the fonts, the sprite library (with our drawn art registered), the window and its event
// pump. Screenshots always go through the software renderer, so they look the same with or
// without a window.
//
// Without a window, `Present` only keeps the frame (drawing it is the screenshot's job), so a
// headless run pays nothing for frames nobody looks at.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Display.h"
#include "engine/sdl/TtfFonts.h"
#include "engine/sdl/Window.h"

namespace engine {
class InputQueue;
}

namespace engine::sdl {

class EventPump;
class SdlImageDecoder;
class SoftwareCanvas;

struct DisplaySettings {
    bool headless = false;
    WindowSettings window;
    FontSettings fonts = FontSettings::FromEnvironment();
    // Empty: the built-in asset folder's sprites/.
    std::filesystem::path spritesFolder;
};

class SdlDisplay final : public Display {
public:
    // Headless, or a window. Without `headless`, a machine with no display gives nullptr and
    // the reason in `noDisplay`. Throws std::runtime_error when the fonts cannot be opened.
    static std::unique_ptr<SdlDisplay> Create(const DisplaySettings& settings,
                                              std::string* noDisplay);
    ~SdlDisplay() override;

    void Present(const DrawList& frame) override;
    bool Screenshot(const std::string& path, std::string* error) override;
    const FontMetrics& fontMetrics() const override { return *fonts_; }
    SpriteLibrary& sprites() override { return *sprites_; }
    bool windowed() const override { return window_ != nullptr; }

    // Window events go to `queue` from now on (the queue must outlive this display).
    void AttachInput(InputQueue& queue);
    // Called with each pause (true) or resume (false) of the window's application.
    void OnApplicationPause(std::function<void(bool paused)> handler);
    // Drains the window's events; false once the window was asked to close. Headless: true.
    bool PumpEvents();

private:
    SdlDisplay() = default;

    std::unique_ptr<TtfFonts> fonts_;
    std::unique_ptr<SdlImageDecoder> decoder_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<EventPump> events_;
    std::unique_ptr<SoftwareCanvas> screenshotCanvas_;
    DrawList lastFrame_;
    bool videoStarted_ = false;
};

// Why no window can be opened here, or nullopt when a display seems to be there: neither
// DISPLAY nor WAYLAND_DISPLAY is set (unless SDL_VIDEODRIVER picks a driver explicitly).
std::optional<std::string> MissingDisplayReason();

}  // namespace engine::sdl
