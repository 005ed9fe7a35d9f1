#pragma once
// Draws a DrawList with an SDL_Renderer: the window's (accelerated) renderer or a software
// renderer over a surface (headless, screenshots, benchmarks). The same code serves both, so
// a screenshot shows what the window shows.
//
// The frame is the 540x960 logical frame set with SDL_RenderSetLogicalSize; outside it (the
// letterbox bars) stays black. Sprites become textures once per image (with halved copies for
// drawing much smaller than their size); text runs become cached textures per string, size
// and style, rendered at the output's pixel scale so text stays crisp in a large window.
// Rounded corners come from cached anti-aliased disc textures.
//
// Conventions this backend gives the DrawList's fields:
//   - DrawImage.rotationDegrees turns clockwise on screen, about the rect's centre.
//   - FillMethod::Horizontal fills from the left, Vertical from the bottom, Radial360 from
//     the top (12 o'clock) clockwise.
//   - A sprite with nine-slice borders is drawn sliced (when it is not partly filled).
//   - DrawMesh uv coordinates run 0..1 over the sprite.
//   - An image without a sprite is a plain rectangle of its tint.
//   - At most TEXT_CACHE_LIMIT text runs stay cached beyond those of the frame drawn; the
//     least recently drawn go first. Runs are rasterised at the sizes of RasterSizeFor, so
//     text scaling on screen reuses a few textures.
//   - A held sprite (SpriteRef::held) is made into a texture again when its revision
//     changes; once its owner lets it go, its texture goes within 300 drawn frames.
//
// Over a direct surface (which keeps its pixels between frames) a frame whose list is the
// same as the last one drawn (DrawList::SameFrame: every command's fields, held sprites'
// revisions included, the clear colour) at the same output size and scale is not drawn
// again: the surface already shows it. A screen at rest then costs one compare of its list.
// The pixels are exactly those a full draw would give, since a frame is drawn from a full
// clear and nothing but the list, the output size and the scale decide it (the library's
// sprites are fixed once loaded). Whoever else draws into the surface calls ForgetKeptFrame.
//
// Over a direct surface without letterbox bars most of a frame is also written straight into
// its pixels (SurfacePixels) instead of through SDL's software renderer: fills, blended fills,
// and copies of sprites, corners and text, whether unscaled or scaled (scaled copies are
// stretched by SDL's own linear stretch first, and kept at the size drawn while they are drawn
// so). Each is placed, clipped and blended with the
// renderer's own rules and arithmetic, so the pixels are SDL's; what those rules do not cover
// (a scaled copy cut by a clip rectangle, which SDL resamples; rotated and radial images)
// still goes through SDL, in order. SetDirectWrites(false) draws everything through SDL.
//
// Does not own the renderer, the fonts or the sprite library, which must outlive it; owns its
// textures. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::sdl {

class TtfFonts;

class DrawListRenderer {
public:
    // Past this many text textures the least recently drawn go.
    static constexpr std::size_t TEXT_CACHE_LIMIT = 384;
    // Past this many bytes of stretched pictures (see the .cpp) those not drawn in the last
    // frame go.
    static constexpr std::size_t STRETCH_CACHE_BYTES = 24u << 20;

    struct Stats {
        std::size_t spriteTextures = 0;
        std::size_t cachedTexts = 0;
        std::uint64_t textHits = 0;
        std::uint64_t textMisses = 0;
        std::uint64_t heldUploads = 0;  // held pictures made again for a new revision
        std::uint64_t framesDrawn = 0;
        std::uint64_t framesKept = 0;     // unchanged frames left as the surface showed them
        std::uint64_t directCopies = 0;   // copies written into the direct surface
        std::uint64_t sdlCopies = 0;      // copies drawn by SDL
        std::uint64_t stretchesMade = 0;  // scaled copies' pictures stretched anew
        std::size_t stretchedBytes = 0;   // what the stretched pictures kept take
        std::uint64_t halvesMade = 0;     // halved levels made while drawing, not ahead
    };

    DrawListRenderer(SDL_Renderer* renderer, const TtfFonts& fonts, SpriteLibrary& sprites);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Output pixels per logical pixel (1 for a 540x960 surface).
    void SetPixelScale(float scale);
    // The surface under a software renderer, in ARGB8888: opaque one-colour fills (the
    // frame and flat meshes) are then written into it directly, after the renderer's queue
    // is flushed, rather than through SDL's fill, whose non-temporal stores push every filled
    // line out of the cache just before the next layer blends over it. Null (the default)
    // for a window's renderer. The surface must outlive this drawer.
    void SetDirectSurface(SDL_Surface* surface);
    // Whether an unchanged frame over a direct surface is left as it is (the default) or
    // drawn again like any other.
    void SetKeepUnchangedFrames(bool keep);
    // Whether fills and copies over a direct surface are written into it (the default) or all
    // drawn by SDL's software renderer; both give the same pixels.
    void SetDirectWrites(bool direct);
    // The surface was drawn over by something else: the next frame is drawn in full.
    void ForgetKeptFrame();
    // Clears the target (bars black, the frame `list.clearColor`) and draws every command in
    // order, unless the target already shows this frame (see above). The caller presents.
    void Draw(const DrawList& list);

    const Stats& stats() const { return stats_; }

private:
    struct SpriteTexture;
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // the texture's pixels, kept over a direct surface
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
    };

    void DrawFrame(const DrawList& list);
    void DrawRectCommand(const DrawRect& command);
    void DrawImageCommand(const DrawImage& command);
    void DrawTextCommand(const DrawText& command);
    void DrawMeshCommand(const DrawMesh& command);
    // A mesh of one colour, filled as merged horizontal runs of pixels (see the .cpp).
    void FillFlatMesh(const DrawMesh& command, Color color);
    // Fills `runs_` with the output pixels the mesh's triangles cover, row by row.
    void ScanConvert(const DrawMesh& command);
    // Direct writes into `directSurface_` (see SetDirectSurface).
    void WriteRunsDirect(SDL_Color color);
    void FillSurfaceDirect(SDL_Color color);
    void PushClip(const Rect& rect);
    void PopClip();

    // What a texture holds, for writing its copies into the direct surface: its pixels
    // (which live as long as the texture) and, once stretched, a surface over them.
    struct TextureSource;
    void AddSource(SDL_Texture* texture, const void* pixels, int width, int height, int pitch,
                   std::uint32_t format);
    void DropTexture(SDL_Texture* texture);
    // Copies `from` of `texture` (its whole picture when null) to `to` (logical pixels),
    // modulated by `mod`: into the direct surface where the rules above allow, else by SDL.
    void Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to, SDL_Color mod);
    bool CopyDirect(SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to, SDL_Color mod);
    // Fills `rects` (logical pixels) with `color`, blended unless it is opaque.
    void Fill(const SDL_FRect* rects, int count, SDL_Color color);
    // A cell grid of copies (see the .cpp).
    struct Cells;
    void CopyCells(SDL_Texture* texture, const Cells& cells, SDL_Color color);

    // The texture of `sprite`'s image at the mip level that suits drawing `outputWidth`
    // pixels of it; `scale` receives the level's size relative to the image.
    SDL_Texture* TextureFor(const Sprite& sprite, float outputWidth, float* scale);
    // The sprite a command names: from the library, or a held picture (whose textures are
    // dropped when its revision moves on).
    const Sprite& Resolve(const SpriteRef& ref);
    void SweepHeld();
    SDL_Texture* DiscTexture(int radius);
    // Whether this frame writes into the direct surface (see SetDirectWrites).
    bool WritingDirect() const { return directThisFrame_ && directWrites_; }
    void EvictTexts();
    void EvictStretched();

    SDL_Renderer* renderer_;
    const TtfFonts& fonts_;
    SpriteLibrary& sprites_;
    float pixelScale_ = 1;
    std::uint64_t frame_ = 0;
    std::unordered_map<const Image*, std::unique_ptr<SpriteTexture>> spriteTextures_;
    std::map<int, SDL_Texture*> discs_;
    std::map<int, Image> discImages_;
    std::unordered_map<SDL_Texture*, std::unique_ptr<TextureSource>> sources_;
    std::size_t stretchedBytes_ = 0;
    float sdlScaleX_ = 1;  // the renderer's logical scale, as it places commands
    float sdlScaleY_ = 1;
    bool directWrites_ = true;
    std::unordered_map<std::string, TextEntry> texts_;
    struct Clip {
        int x, y, w, h;
    };
    std::vector<Clip> clips_;
    // The current clip in the direct surface's pixels, as SDL's renderer clips.
    Clip DirectClip() const;
    // Scratch space of FillFlatMesh, kept between frames to save allocations.
    struct Run {
        int y, x0, x1;  // output pixels [x0, x1) of row y
    };
    std::vector<Run> runs_;
    SDL_Surface* directSurface_ = nullptr;
    bool directThisFrame_ = false;  // the surface is the whole frame, unscaled by bars
    std::vector<SDL_FRect> runRects_;
    // The frame the direct surface shows, and the output it was drawn at.
    bool keepUnchanged_ = true;
    bool keptValid_ = false;
    DrawList kept_;
    float keptScale_ = 0;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
    Stats stats_;
};

}  // namespace engine::sdl
