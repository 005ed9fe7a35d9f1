#pragma once
// A DrawList drawn without any window: SDL's software renderer over a surface of any size,
// with the 540x960 logical frame letterboxed into it exactly as the window does. Used for
// headless screenshots, tests and benchmarks. Owns its surface and renderer; the fonts and
// sprites must outlive it.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteLibrary.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::sdl {

class DrawListRenderer;
class TtfFonts;

class SoftwareCanvas {
public:
    // Throws std::runtime_error when SDL cannot make the surface or renderer.
    SoftwareCanvas(int width, int height, const TtfFonts& fonts, SpriteLibrary& sprites);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Draws the frame (an unchanged frame is left as the surface shows it; see
    // DrawListRenderer) and presents.
    void Render(const DrawList& list);
    // Whether an unchanged frame is left as it is (the default) or drawn again.
    void SetKeepUnchangedFrames(bool keep);
    // See DrawListRenderer::SetDirectWrites.
    void SetDirectWrites(bool direct);
    // Empties the surface to black and presents: the cheapest frame, for comparison.
    void RenderEmpty();

    int width() const { return width_; }
    int height() const { return height_; }
    // A pixel of the surface (not of the logical frame).
    Rgba8 PixelAt(int x, int y) const;
    Image Snapshot() const;
    bool SavePng(const std::filesystem::path& file, std::string* error) const;

    const DrawListRenderer& renderer() const { return *drawer_; }

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListRenderer> drawer_;
};

}  // namespace engine::sdl
