/*
 * Draws a frame into a surface in memory and reads the result back as one pixel, an image or a PNG
 * file. Surface, renderer and drawer are built in that order over the same pixels. The reading
 * methods go straight to the surface, so they show what the last Render or RenderEmpty left there.
 */
#include "engine/sdl/SoftwareCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/render/Display.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/sdl/TtfFonts.h"

namespace engine::sdl {

SoftwareCanvas::SoftwareCanvas(int width, int height, const TtfFonts& fonts, SpriteLibrary& sprites)
    : width_(width), height_(height) {
    // ARGB8888 is the format SDL's software blitters and fills have fast paths for.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        // The destructor does not run when a constructor throws, so the surface has to be freed
        // here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    }
    SDL_RenderSetLogicalSize(renderer_, static_cast<int>(LOGICAL_FRAME_SIZE.x),
                             static_cast<int>(LOGICAL_FRAME_SIZE.y));
    drawer_ = std::make_unique<DrawListRenderer>(renderer_, fonts, sprites);
    drawer_->SetDirectSurface(surface_);
    // The smaller ratio is the scale at which the whole logical frame fits: a 1080x960 surface
    // over a 540x960 frame gives min(2, 1) = 1.
    drawer_->SetPixelScale(std::min(static_cast<float>(width) / LOGICAL_FRAME_SIZE.x,
                                    static_cast<float>(height) / LOGICAL_FRAME_SIZE.y));
}

SoftwareCanvas::~SoftwareCanvas() {
    // The drawer goes first because it works with the renderer and the surface, and the renderer
    // goes before the surface it draws on.
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void SoftwareCanvas::Render(const DrawList& list) {
    drawer_->Draw(list);
    SDL_RenderPresent(renderer_);
}

void SoftwareCanvas::SetKeepUnchangedFrames(bool keep) {
    drawer_->SetKeepUnchangedFrames(keep);
}

void SoftwareCanvas::SetDirectWrites(bool direct) {
    drawer_->SetDirectWrites(direct);
}

void SoftwareCanvas::RenderEmpty() {
    // The clear below goes past the drawer, so a frame it kept would no longer match the surface.
    drawer_->ForgetKeptFrame();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

Rgba8 SoftwareCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    Uint32 value = 0;
    std::memcpy(&value,
                static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4,
                4);
    // ARGB8888 read as one integer has alpha in the top byte, then red, green and blue.
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24)};
}

Image SoftwareCanvas::Snapshot() const {
    Image image(width_, height_);
    SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, image.data(), width_ * 4);
    return image;
}

bool SoftwareCanvas::SavePng(const std::filesystem::path& file, std::string* error) const {
    return sdl::SavePng(Snapshot(), file, error);
}

}  // namespace engine::sdl
