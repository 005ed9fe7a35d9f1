/*
 * Opens the game window and shows one frame per Present, held to a steady rate. Open settles on a
 * renderer and notes whether it really waits for the screen's refresh. Present relies on that:
 * with vsync SDL does the waiting, otherwise the thread sleeps until the next deadline in
 * nextFrame_.
 */
#include "engine/sdl/Window.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/render/Display.h"
#include "engine/sdl/DrawListRenderer.h"

namespace engine::sdl {
namespace {

// One second divided by 60, rounded to whole microseconds.
constexpr auto FRAME_PERIOD = std::chrono::microseconds(16667);

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, const TtfFonts& fonts,
                                     SpriteLibrary& sprites, std::string* error) {
    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->window_ == nullptr) {
        *error = SDL_GetError();
        return nullptr;
    }
    window->renderer_ = SDL_CreateRenderer(window->window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (window->renderer_ == nullptr) {
        // Falls back to software rendering, without asking for vsync. If this fails too, the
        // destructor of the returned-early object closes the window.
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window->renderer_ == nullptr) {
        *error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(window->renderer_, &info) == 0) {
        // Vsync was only a request above, so the flag records what the renderer reports it has.
        window->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_RenderSetLogicalSize(window->renderer_, static_cast<int>(LOGICAL_FRAME_SIZE.x),
                             static_cast<int>(LOGICAL_FRAME_SIZE.y));
    window->drawer_ = std::make_unique<DrawListRenderer>(window->renderer_, fonts, sprites);
    window->nextFrame_ = std::chrono::steady_clock::now();
    return window;
}

Window::~Window() {
    // The drawer was built on the renderer and the renderer on the window, so they go in that
    // order. Either pointer is null when Open failed partway.
    drawer_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

void Window::Present(const DrawList& frame) {
    int width = 0;
    int height = 0;
    // Read each frame because the window can be resized, and in pixels, which on a high-DPI screen
    // can outnumber the window's own units.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The tighter side decides: an output of 810x960 gives min(1.5, 1) = 1.
    drawer_->SetPixelScale(std::min(static_cast<float>(width) / LOGICAL_FRAME_SIZE.x,
                                    static_cast<float>(height) / LOGICAL_FRAME_SIZE.y));
    drawer_->Draw(frame);
    SDL_RenderPresent(renderer_);
    // A minimised window may not wait for vsync; pace it like a window without one.
    const bool minimised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    if (!vsync_ || minimised) {
        // The deadline advances from the previous one, not from now, so small oversleeps do not
        // add up.
        nextFrame_ += FRAME_PERIOD;
        const auto now = std::chrono::steady_clock::now();
        if (nextFrame_ < now) {
            nextFrame_ = now;  // late frames do not bank time for a burst later
        } else {
            std::this_thread::sleep_until(nextFrame_);
        }
    }
}

}  // namespace engine::sdl
