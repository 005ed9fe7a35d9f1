/*
 * Puts together the fonts, image decoder, sprite library and, unless headless, a window, then
 * shows frames and pumps input through them. Create returns null with a reason when no window can
 * be had. Present keeps a copy of each frame, which Screenshot draws again on its own software
 * canvas, so screenshots also work without a window. AttachInput has to come before
 * OnApplicationPause, since the handler is stored in the event pump.
 */
#include "engine/sdl/SdlDisplay.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/AssetFolder.h"
#include "engine/render/art/BuiltinArt.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/sdl/SoftwareCanvas.h"

namespace engine::sdl {
namespace {

// A variable set to an empty string counts as unset.
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> MissingDisplayReason() {
    if (EnvironmentSet("SDL_VIDEODRIVER") || EnvironmentSet("DISPLAY") ||
        EnvironmentSet("WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::unique_ptr<SdlDisplay> SdlDisplay::Create(const DisplaySettings& settings,
                                               std::string* noDisplay) {
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    display->fonts_ = std::make_unique<TtfFonts>(settings.fonts);
    display->decoder_ = std::make_unique<SdlImageDecoder>();
    const std::filesystem::path sprites =
        settings.spritesFolder.empty() ? BuiltinAssetFolder() / "sprites" : settings.spritesFolder;
    // The library is given raw pointers to the decoder and the fonts, so both are made first.
    display->sprites_ =
        std::make_unique<SpriteLibrary>(sprites, display->decoder_.get(), display->fonts_.get());
    art::RegisterBuiltinArt(*display->sprites_);
    // Headless stops before SDL video is touched, leaving window_ null.
    if (settings.headless) {
        return display;
    }
    if (const auto reason = MissingDisplayReason()) {
        *noDisplay = *reason;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *noDisplay = SDL_GetError();
        return nullptr;
    }
    // Set before the window is opened, so that if opening fails the destructor still shuts the
    // video subsystem down.
    display->videoStarted_ = true;
    std::string error;
    display->window_ = Window::Open(settings.window, *display->fonts_, *display->sprites_, &error);
    if (display->window_ == nullptr) {
        *noDisplay = error;
        return nullptr;
    }
    return display;
}

SdlDisplay::~SdlDisplay() {
    screenshotCanvas_.reset();
    events_.reset();
    // The window goes before the video subsystem it was opened on is shut down.
    window_.reset();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlDisplay::Present(const DrawList& frame) {
    if (window_ != nullptr) {
        window_->Present(frame);
    }
    lastFrame_ = frame;
}

bool SdlDisplay::Screenshot(const std::string& path, std::string* error) {
    try {
        if (screenshotCanvas_ == nullptr) {
            screenshotCanvas_ = std::make_unique<SoftwareCanvas>(
                static_cast<int>(LOGICAL_FRAME_SIZE.x), static_cast<int>(LOGICAL_FRAME_SIZE.y),
                *fonts_, *sprites_);
        }
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    screenshotCanvas_->Render(lastFrame_);
    if (!screenshotCanvas_->SavePng(path, error)) {
        return false;
    }
    Log::Info("Screenshot written: " + path);
    return true;
}

void SdlDisplay::AttachInput(InputQueue& queue) {
    events_ = std::make_unique<EventPump>(queue);
}

void SdlDisplay::OnApplicationPause(std::function<void(bool paused)> handler) {
    if (events_ != nullptr) {
        events_->onApplicationPause = std::move(handler);
    }
}

bool SdlDisplay::PumpEvents() {
    // Without a window or an attached queue no close request can arrive here, so the caller is
    // told to go on.
    if (window_ == nullptr || events_ == nullptr) {
        return true;
    }
    return events_->Pump();
}

}  // namespace engine::sdl
