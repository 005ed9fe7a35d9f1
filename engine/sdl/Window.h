#pragma once
// The game's window: portrait, 540x960 logical pixels scaled into whatever size the window
// has, letterboxed (SDL_RenderSetLogicalSize), resizable. Presents with vsync where the
// renderer offers it and otherwise holds the loop at 60 frames a second. Owns the SDL window
// and renderer; the fonts and sprites must outlive it.

#include <chrono>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

class DrawListRenderer;
class TtfFonts;

struct WindowSettings {
    int width = 540;
    int height = 960;
    std::string title = "Quorvale";
};

class Window {
public:
    // Needs SDL's video subsystem started. nullptr, with SDL's reason in `error`, when no
    // window can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, const TtfFonts& fonts,
                                        SpriteLibrary& sprites, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws the frame and shows it, then paces the loop when there is no vsync.
    void Present(const DrawList& frame);
    bool vsync() const { return vsync_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListRenderer> drawer_;
    bool vsync_ = false;
    std::chrono::steady_clock::time_point nextFrame_;
};

}  // namespace engine::sdl
