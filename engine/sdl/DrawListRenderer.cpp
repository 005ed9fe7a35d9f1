/*
 * Paints a DrawList through an SDL renderer and, where it can reproduce SDL's result, writes
 * straight into the output surface instead. Draw decides whether a frame must be painted at all;
 * DrawFrame then runs the commands in order, and they end in Fill, Copy or geometry calls.
 * Textures for sprites, corner discs and text are cached between frames, with their source pixels
 * kept alongside for the direct path. SDL queues its work, so each direct write flushes that queue
 * first to keep the paint order. Caches are trimmed at the end of a drawn frame, by the frame
 * number each entry was last used in.
 */
#include "engine/sdl/DrawListRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/render/HalvedImage.h"
#include "engine/render/Painter.h"
#include "engine/sdl/SurfacePixels.h"
#include "engine/sdl/TtfFonts.h"

namespace engine::sdl {
namespace {

// The logical size that draw commands are laid out in; multiplied by the pixel scale it gives
// output pixels.
constexpr float FRAME_WIDTH = 540;
constexpr float FRAME_HEIGHT = 960;
constexpr int MAX_DISC_RADIUS = 128;

// Clamps before scaling, so values outside 0..1 cannot wrap round in a byte, and rounds to
// nearest: an alpha of 0.22 becomes 56.1 and then 56.
SDL_Color ToSdl(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Uploads an image as a blended, linearly filtered texture, or returns null if SDL fails. The
// surface only borrows the image's pixels, hence the const_cast, and the texture takes its own
// copy, so the surface can be freed at once. Rows are taken as tightly packed, 4 bytes a pixel.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const Image& image) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(image.data()), image.width(), image.height(), 32, image.width() * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Collects triangles for a single SDL_RenderGeometry call. Add returns the new vertex's index,
// which the index lists are then built from.
struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    int Add(Vec2 p, Vec2 uv, SDL_Color color) {
        vertices.push_back({{p.x, p.y}, color, {uv.x, uv.y}});
        return static_cast<int>(vertices.size()) - 1;
    }
    // The corners must be given in order round the quad; it is split along the diagonal from a to
    // c.
    void Quad(int a, int b, int c, int d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
    // Turns all vertices collected so far about the centre. With y pointing down a positive angle
    // is clockwise: at 90 degrees a point to the right of the centre moves below it.
    void Rotate(Vec2 centre, float degrees) {
        if (degrees == 0) {
            return;
        }
        const float s = std::sin(degrees * kDegToRad);
        const float c = std::cos(degrees * kDegToRad);
        for (auto& v : vertices) {
            const float x = v.position.x - centre.x;
            const float y = v.position.y - centre.y;
            v.position = {centre.x + x * c - y * s, centre.y + x * s + y * c};
        }
    }
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture) const {
        if (texture != nullptr) {
            // Vertex colours tint here; a copy's tint may still be set on the texture.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        if (!indices.empty()) {
            SDL_RenderGeometry(renderer, texture, vertices.data(),
                               static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        }
    }
};

// A grid of (xs.size() x ys.size()) vertices with matching uvs, every cell a quad.
void Grid(Mesh& mesh, const std::vector<float>& xs, const std::vector<float>& us,
          const std::vector<float>& ys, const std::vector<float>& vs, SDL_Color color) {
    // Starting from the current vertex count lets a grid be appended to a mesh that already holds
    // vertices.
    const int base = static_cast<int>(mesh.vertices.size());
    const int columns = static_cast<int>(xs.size());
    for (std::size_t j = 0; j < ys.size(); ++j) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            mesh.Add({xs[i], ys[j]}, {us[i], vs[j]}, color);
        }
    }
    for (int j = 0; j + 1 < static_cast<int>(ys.size()); ++j) {
        for (int i = 0; i + 1 < columns; ++i) {
            // Vertices are stored row by row. With 4 columns and base 0, cell j = 1, i = 2 starts
            // at vertex 6 and uses 6, 7, 11 and 10.
            const int a = base + j * columns + i;
            mesh.Quad(a, a + 1, a + columns + 1, a + columns);
        }
    }
}

// A rect whose edges sit on the output's pixel grid, so neighbouring rects neither gap nor
// overlap when SDL truncates their position and size to whole pixels.
SDL_FRect Snapped(float x0, float y0, float x1, float y1, float scale) {
    // Rounds the edges, not the size, so two rects sharing an edge agree on it. At scale 1.5,
    // edges 10.3 and 20.6 become 15 and 31, a width of 16, and a neighbour starting at 20.6 begins
    // at 31 too. The result is divided back because SDL applies the scale again.
    const float left = std::round(x0 * scale);
    const float top = std::round(y0 * scale);
    const float right = std::round(x1 * scale);
    const float bottom = std::round(y1 * scale);
    constexpr float NUDGE = 0.01f;  // keeps truncation from losing a pixel to rounding error
    return {(left + NUDGE) / scale, (top + NUDGE) / scale, (right - left + NUDGE) / scale,
            (bottom - top + NUDGE) / scale};
}

PixelRect ToPixelRect(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

}  // namespace

// An axis-aligned grid of cells over a texture: edges in logical pixels, uvs 0..1.
struct DrawListRenderer::Cells {
    std::vector<float> xs, us, ys, vs;
};

// Draws the cells as plain copies, the fast path of every renderer (software included).
void DrawListRenderer::CopyCells(SDL_Texture* texture, const Cells& cells, SDL_Color color) {
    // Each cell takes its target from the logical edges and its source from the uvs, rounded to
    // whole texels: a uv of 0.25 on a texture 64 wide starts at texel 16.
    const float scale = pixelScale_;
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    for (std::size_t j = 0; j + 1 < cells.ys.size(); ++j) {
        const int sy0 = static_cast<int>(std::lround(cells.vs[j] * static_cast<float>(th)));
        const int sy1 = static_cast<int>(std::lround(cells.vs[j + 1] * static_cast<float>(th)));
        for (std::size_t i = 0; i + 1 < cells.xs.size(); ++i) {
            const SDL_FRect dst =
                Snapped(cells.xs[i], cells.ys[j], cells.xs[i + 1], cells.ys[j + 1], scale);
            const int sx0 = static_cast<int>(std::lround(cells.us[i] * static_cast<float>(tw)));
            const int sx1 = static_cast<int>(std::lround(cells.us[i + 1] * static_cast<float>(tw)));
            // Drops cells that round to nothing in the target or the source, such as the middle of
            // a nine-slice squeezed to its borders. A snapped width of zero still carries the
            // nudge of 0.01, hence the test against 1.
            if (dst.w * scale < 1 || dst.h * scale < 1 || sx1 <= sx0 || sy1 <= sy0) {
                continue;
            }
            const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
            Copy(texture, &src, dst, color);
        }
    }
}

// What is cached for one sprite image: the picture, its successively halved versions, and a
// texture for each level that has been needed. Level 0 is the full picture and level n is halved n
// times.
struct DrawListRenderer::SpriteTexture {
    std::shared_ptr<const Image> image;  // keeps the key's address from being reused
    // Levels 1, 2, ...: first those made ahead (Sprite::halves), then those made here.
    std::shared_ptr<const ImageHalves> ahead;
    std::vector<Image> halves;
    std::vector<SDL_Texture*> levels;  // level 0 first; null until made
    // A held sprite (SpriteRef::held), and the revision the textures show.
    std::shared_ptr<const Sprite> held;
    std::uint64_t revision = 0;

    // Frees all textures and derived halves but keeps the image, so that TextureFor builds them
    // again when next asked. The textures go first, because their registered sources point into
    // the pixels of the halves cleared afterwards.
    void DropTextures(DrawListRenderer& owner) {
        for (SDL_Texture*& texture : levels) {
            if (texture != nullptr) {
                owner.DropTexture(texture);
                texture = nullptr;
            }
        }
        ahead.reset();
        halves.clear();
        levels.assign(1, nullptr);
    }

    // Counts halves from both places, as their numbering is continuous: with two made ahead, level
    // 3 is halves[0].
    std::size_t HalvesMade() const { return (ahead ? ahead->levels.size() : 0) + halves.size(); }
    // Level `level` >= 1.
    const Image& Half(std::size_t level) const {
        const std::size_t aheadCount = ahead ? ahead->levels.size() : 0;
        return level <= aheadCount ? ahead->levels[level - 1] : halves[level - 1 - aheadCount];
    }
};

// Every this many frames, held pictures that nobody else holds any more lose their textures.
constexpr std::uint64_t HELD_SWEEP_FRAMES = 300;

// Finds the sprite a command refers to. Named sprites come from the library, and an empty name
// gives the plain white one, which the tint then turns into a solid colour. For a held sprite it
// also brings the cache entry up to date, so it has to run before TextureFor looks that entry up.
const Sprite& DrawListRenderer::Resolve(const SpriteRef& ref) {
    if (!ref.isHeld() || !ref.held->image) {
        return ref.name.empty() ? sprites_.Get("ui", "white") : sprites_.Get(ref);
    }
    auto& entry = spriteTextures_[ref.held->image.get()];
    if (!entry) {
        entry = std::make_unique<SpriteTexture>();
        entry->image = ref.held->image;
        entry->levels.push_back(nullptr);
        entry->held = ref.held;
        entry->revision = ref.revision;
        ++stats_.spriteTextures;
    } else if (entry->revision != ref.revision) {
        // Same image object but a new revision means its pixels have changed, so every level is
        // stale. They are uploaded again on demand.
        entry->DropTextures(*this);
        entry->revision = ref.revision;
        ++stats_.heldUploads;
    }
    // Refreshed on each use, because another Sprite object may by now hold the same image.
    entry->held = ref.held;
    return *ref.held;
}

// Releases textures of held sprites that have gone out of use elsewhere. Entries for library
// sprites have no held pointer and are left alone. Erasing returns the next iterator, so the loop
// only advances itself when it keeps an entry.
void DrawListRenderer::SweepHeld() {
    for (auto it = spriteTextures_.begin(); it != spriteTextures_.end();) {
        // Only the entry itself still holds the sprite.
        if (it->second->held && it->second->held.use_count() == 1) {
            it->second->DropTextures(*this);
            it = spriteTextures_.erase(it);
            --stats_.spriteTextures;
        } else {
            ++it;
        }
    }
}

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, const TtfFonts& fonts,
                                   SpriteLibrary& sprites)
    : renderer_(renderer), fonts_(fonts), sprites_(sprites) {}

// The CPU-side pixels behind a texture, which CopyDirect reads. The rows only point at memory
// owned by the sprite entry, the disc images or the text entry, so that owner must outlive this
// record.
struct DrawListRenderer::TextureSource {
    SourceRows rows;
    std::uint32_t format = 0;
    SDL_Surface* surface = nullptr;  // over `rows`, made when a copy is first stretched
    // Parts of the picture stretched to the sizes they were drawn at, by the part's x, y, w, h
    // and the size: a card sliding or fading is stretched once, not every frame.
    struct Stretched {
        SDL_Surface* surface = nullptr;
        std::uint64_t lastFrame = 0;
    };
    std::map<std::array<int, 6>, Stretched> stretched;

    // Frees what it holds; returns the bytes its stretched parts took.
    std::size_t Free() {
        std::size_t bytes = 0;
        for (auto& [key, part] : stretched) {
            // Height times pitch, the same sum that was added when the part was made, so the
            // running total stays balanced.
            bytes += static_cast<std::size_t>(part.surface->h) * part.surface->pitch;
            SDL_FreeSurface(part.surface);
        }
        stretched.clear();
        SDL_FreeSurface(surface);
        surface = nullptr;
        return bytes;
    }
};

// The SDL renderer must still exist at this point, since destroying a renderer also frees its
// textures. The source surfaces can go last, even after the text pixels, because they merely wrap
// memory they do not own.
DrawListRenderer::~DrawListRenderer() {
    for (auto& [image, entry] : spriteTextures_) {
        for (SDL_Texture* texture : entry->levels) {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
        }
    }
    for (auto& [radius, texture] : discs_) {
        SDL_DestroyTexture(texture);
    }
    for (auto& [key, entry] : texts_) {
        SDL_DestroyTexture(entry.texture);
        SDL_FreeSurface(entry.pixels);
    }
    for (auto& [texture, source] : sources_) {
        source->Free();
    }
}

// Registers a texture's pixels for direct copying. Without a direct surface nothing is recorded,
// and a texture lacking a record is simply drawn by SDL.
void DrawListRenderer::AddSource(SDL_Texture* texture, const void* pixels, int width, int height,
                                 int pitch, std::uint32_t format) {
    if (texture == nullptr || directSurface_ == nullptr) {
        return;
    }
    // The texture must hold these very pixels: a texture SDL made in another format was
    // converted, and its copies are left to SDL.
    Uint32 textureFormat = 0;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, &textureFormat, nullptr, &w, &h);
    // Only the two 32-bit layouts that the direct blending is told apart by, red high or red low,
    // are accepted, and the size must match too.
    if (textureFormat != format || w != width || h != height ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888)) {
        return;
    }
    auto source = std::make_unique<TextureSource>();
    source->rows = {static_cast<const std::uint32_t*>(pixels), width, height, pitch,
                    format == SDL_PIXELFORMAT_ABGR8888};
    source->format = format;
    sources_[texture] = std::move(source);
}

// The way to destroy a cached texture while running. The source record is removed along with it,
// because SDL may hand the same address to a later texture, which would then be drawn with the old
// pixels.
void DrawListRenderer::DropTexture(SDL_Texture* texture) {
    if (const auto it = sources_.find(texture); it != sources_.end()) {
        stretchedBytes_ -= it->second->Free();
        sources_.erase(it);
    }
    SDL_DestroyTexture(texture);
}

// Zero, negative or not-a-number scales become 1, since the scale is used as a divisor throughout.
void DrawListRenderer::SetPixelScale(float scale) {
    pixelScale_ = scale > 0 ? scale : 1;
}

// Accepts only ARGB8888, as the direct writers store whole 32-bit pixels in that layout; anything
// else turns direct drawing off. The kept frame is forgotten because the new surface does not hold
// it.
void DrawListRenderer::SetDirectSurface(SDL_Surface* surface) {
    const bool usable = surface != nullptr && surface->format != nullptr &&
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    directSurface_ = usable ? surface : nullptr;
    ForgetKeptFrame();
}

// Changes the flag alone; the surface and the kept frame stay as they are.
void DrawListRenderer::SetDirectWrites(bool direct) {
    directWrites_ = direct;
}

void DrawListRenderer::SetKeepUnchangedFrames(bool keep) {
    keepUnchanged_ = keep;
    if (!keep) {
        ForgetKeptFrame();
    }
}

// Makes the next Draw paint in full, whatever its list holds.
void DrawListRenderer::ForgetKeptFrame() {
    keptValid_ = false;
    kept_.Clear();
}

// Paints the list, or leaves the surface untouched when it already shows the same frame. This
// relies on the surface holding the last drawn pixels between calls, so nothing else may paint on
// it unless ForgetKeptFrame is called.
void DrawListRenderer::Draw(const DrawList& list) {
    const bool keeping = keepUnchanged_ && directSurface_ != nullptr;
    if (!keeping) {
        DrawFrame(list);
        return;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // Scale and output size are compared as well, because the same list gives different pixels
    // when either changes.
    if (keptValid_ && keptScale_ == pixelScale_ && keptWidth_ == outputWidth &&
        keptHeight_ == outputHeight && list.SameFrame(kept_)) {
        ++stats_.framesKept;
        return;
    }
    DrawFrame(list);
    // Copied only after drawing, so that a later call can compare against what is really on the
    // surface.
    kept_.CopyFrom(list);
    keptValid_ = true;
    keptScale_ = pixelScale_;
    keptWidth_ = outputWidth;
    keptHeight_ = outputHeight;
}

void DrawListRenderer::DrawFrame(const DrawList& list) {
    // Counts drawn frames only; skipped ones do not age the caches, which compare their entries
    // with this number.
    ++frame_;
    ++stats_.framesDrawn;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // True when the output differs from the scaled frame by a pixel or more. At scale 1.5 the
    // frame is 810 by 1440, so an output of 900 by 1440 has bars and is cleared to black first.
    const bool bars = std::fabs(static_cast<float>(outputWidth) - FRAME_WIDTH * pixelScale_) >= 1 ||
                      std::fabs(static_cast<float>(outputHeight) - FRAME_HEIGHT * pixelScale_) >= 1;
    if (bars) {  // without bars the frame's own fill covers every pixel
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Drops clips left over from a list whose pushes and pops did not balance.
    clips_.clear();
    // With bars the frame does not fill the surface, so such frames are left entirely to SDL.
    directThisFrame_ = directSurface_ != nullptr && !bars;
    // The direct paths use SDL's own scale rather than pixelScale_, so that their truncation gives
    // the same pixels as SDL's.
    SDL_RenderGetScale(renderer_, &sdlScaleX_, &sdlScaleY_);
    SDL_Color clear = ToSdl(list.clearColor);
    clear.a = 255;
    if (directThisFrame_) {
        FillSurfaceDirect(clear);
    } else {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        const SDL_FRect frame{0, 0, FRAME_WIDTH, FRAME_HEIGHT};
        SDL_RenderFillRectF(renderer_, &frame);
    }
    // Blending was off for the background fills; everything below expects it on, and Fill restores
    // it after turning it off.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // List order is paint order. Each command holds only a kind and an index into that kind's own
    // array.
    for (const DrawList::Command& command : list.commands()) {
        switch (command.kind) {
            case DrawList::Kind::Rect:
                DrawRectCommand(list.rects()[command.index]);
                break;
            case DrawList::Kind::Image:
                DrawImageCommand(list.images()[command.index]);
                break;
            case DrawList::Kind::Text:
                DrawTextCommand(list.texts()[command.index]);
                break;
            case DrawList::Kind::Mesh:
                DrawMeshCommand(list.meshes()[command.index]);
                break;
            case DrawList::Kind::ClipPush:
                PushClip(list.clips()[command.index].rect);
                break;
            case DrawList::Kind::ClipPop:
                PopClip();
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Trimming waits until all commands are done, when everything this frame used carries the
    // current frame number and is spared.
    EvictTexts();
    EvictStretched();
    if (frame_ % HELD_SWEEP_FRAMES == 0) {
        SweepHeld();
    }
}

// Draws a plain or rounded rectangle. Empty and fully transparent ones are skipped.
void DrawListRenderer::DrawRectCommand(const DrawRect& command) {
    const Rect& r = command.rect;
    if (r.w <= 0 || r.h <= 0 || command.color.a <= 0) {
        return;
    }
    const SDL_Color color = ToSdl(command.color);
    // The radius is limited to half the shorter side, so a 100 by 40 rect with a corner radius of
    // 30 gets 20 and becomes a pill. Below half an output pixel the corners would not show, and a
    // plain fill is used.
    const float radius = std::min({command.cornerRadius, r.w * 0.5f, r.h * 0.5f});
    if (radius * pixelScale_ < 0.5f) {
        const SDL_FRect rect{r.x, r.y, r.w, r.h};
        Fill(&rect, 1, color);
        return;
    }
    // One white disc serves all four corners, each taking its own quarter by uv, tinted to the
    // colour. At scale 1.5 a radius of 20 uses the disc of 30 pixels, so the quarters are copied
    // without scaling.
    SDL_Texture* disc = DiscTexture(static_cast<int>(std::lround(radius * pixelScale_)));
    // Four corner copies, then the fills between them: the software renderer's fast path.
    CopyCells(disc, {{r.x, r.x + radius}, {0, 0.5f}, {r.y, r.y + radius}, {0, 0.5f}}, color);
    CopyCells(disc, {{r.x + r.w - radius, r.x + r.w}, {0.5f, 1}, {r.y, r.y + radius}, {0, 0.5f}},
              color);
    CopyCells(disc, {{r.x, r.x + radius}, {0, 0.5f}, {r.y + r.h - radius, r.y + r.h}, {0.5f, 1}},
              color);
    CopyCells(
        disc,
        {{r.x + r.w - radius, r.x + r.w}, {0.5f, 1}, {r.y + r.h - radius, r.y + r.h}, {0.5f, 1}},
        color);
    if (color.a == 255) {
        // Opaque fills may overlap, and need no blending.
        const SDL_FRect bands[2] = {
            Snapped(r.x + radius, r.y, r.x + r.w - radius, r.y + r.h, pixelScale_),
            Snapped(r.x, r.y + radius, r.x + r.w, r.y + r.h - radius, pixelScale_)};
        Fill(bands, 2, color);
        return;
    }
    // Translucent: three bands that neither overlap (which would show the colour twice) nor
    // leave a gap, their edges on the same pixel grid as the corners'. Triangles meeting at
    // fractional positions (a popup scaling in under a fade) left seams here.
    const SDL_FRect bands[3] = {
        Snapped(r.x + radius, r.y, r.x + r.w - radius, r.y + radius, pixelScale_),
        Snapped(r.x, r.y + radius, r.x + r.w, r.y + r.h - radius, pixelScale_),
        Snapped(r.x + radius, r.y + r.h - radius, r.x + r.w - radius, r.y + r.h, pixelScale_)};
    Fill(bands, 3, color);
}

// Fills logical rects in one colour under the current clip, by SDL or directly into the surface.
// It expects the renderer to be in blend mode and leaves it so.
void DrawListRenderer::Fill(const SDL_FRect* rects, int count, SDL_Color color) {
    const bool opaque = color.a == 255;
    if (!WritingDirect()) {
        // Opaque fills need no blending, which lets SDL take its plain fill.
        if (opaque) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        }
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectsF(renderer_, rects, count);
        if (opaque) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        return;
    }
    // What the renderer has queued so far lies under these fills.
    SDL_RenderFlush(renderer_);
    SDL_Surface* surface = directSurface_;
    const PixelRows target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                           surface->pitch};
    const Clip c = DirectClip();
    const PixelRect clip{c.x, c.y, c.w, c.h};
    // The mapped value is used for opaque fills alone, hence the fixed alpha of 255; the blending
    // branch takes the colour's own alpha.
    const Uint32 pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255);
    for (int i = 0; i < count; ++i) {
        // Placed as SDL's renderer places a fill: scaled, then truncated, at least a pixel.
        const SDL_FRect& r = rects[i];
        // A snapped left edge of (15 + 0.01) / 1.5 scales back to about 15.01 and truncates to 15.
        // Without the nudge, rounding error could give 14.
        const PixelRect rect{static_cast<int>(r.x * sdlScaleX_), static_cast<int>(r.y * sdlScaleY_),
                             std::max(static_cast<int>(r.w * sdlScaleX_), 1),
                             std::max(static_cast<int>(r.h * sdlScaleY_), 1)};
        if (opaque) {
            FillOpaque(target, clip, rect, pixel);
        } else {
            BlendFill(target, clip, rect, {color.r, color.g, color.b, color.a});
        }
    }
}

// Tries the direct path and falls back to SDL when it declines. The tint set for SDL stays on the
// texture, which is why Mesh::Draw resets it.
void DrawListRenderer::Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to,
                            SDL_Color mod) {
    if (WritingDirect() && CopyDirect(texture, from, to, mod)) {
        ++stats_.directCopies;
        return;
    }
    ++stats_.sdlCopies;
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_RenderCopyF(renderer_, texture, from, &to);
}

// Copies part of a texture into the surface with the pixels SDL would give. Returning true means
// the copy is dealt with, even if nothing was visible; false means nothing was drawn and SDL
// should do it.
bool DrawListRenderer::CopyDirect(SDL_Texture* texture, const SDL_Rect* from, const SDL_FRect& to,
                                  SDL_Color mod) {
    const auto found = sources_.find(texture);
    if (found == sources_.end()) {
        return false;
    }
    TextureSource& source = *found->second;
    // The part of the texture asked for, and where SDL's renderer puts it: scaled, then
    // truncated.
    const PixelRect whole{0, 0, source.rows.width, source.rows.height};
    // Cut to the texture, so that no read goes outside the source rows. A part lying wholly
    // outside counts as done.
    const PixelRect part = from != nullptr ? Intersect(ToPixelRect(*from), whole) : whole;
    if (part.w <= 0 || part.h <= 0) {
        return true;
    }
    const PixelRect dst{static_cast<int>(to.x * sdlScaleX_), static_cast<int>(to.y * sdlScaleY_),
                        static_cast<int>(to.w * sdlScaleX_), static_cast<int>(to.h * sdlScaleY_)};
    SDL_Surface* surface = directSurface_;
    const PixelRows target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                           surface->pitch};
    const Clip c = DirectClip();
    const PixelRect clip{c.x, c.y, c.w, c.h};
    const Rgba modulation{mod.r, mod.g, mod.b, mod.a};
    // Without modulation SDL takes a blitter of its own with other rounding: such copies go
    // through that very blitter (SDL_BlitSurface), only without the renderer's queue and
    // scratch surfaces.
    const bool plain = (mod.r & mod.g & mod.b & mod.a) == 255;
    // Blits at the target position under the current clip. Blend mode and modulation are set each
    // time, as the surface may be reused with other settings. SDL uses only the position of the
    // target rect, so the size comes from the area.
    auto blitPlain = [&](SDL_Surface* picture, SDL_Rect area) {
        const SDL_Rect clipRect{clip.x, clip.y, clip.w, clip.h};
        SDL_SetClipRect(surface, &clipRect);
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(picture, 255, 255, 255);
        SDL_SetSurfaceAlphaMod(picture, 255);
        SDL_Rect at{dst.x, dst.y, area.w, area.h};
        return SDL_BlitSurface(picture, &area, surface, &at) == 0;
    };
    // The blitter needs an SDL surface, so one is wrapped round the existing pixels on first use
    // and kept with the source.
    if (plain && source.surface == nullptr) {
        source.surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(source.rows.pixels), source.rows.width, source.rows.height,
            32, source.rows.pitch, source.format);
        if (source.surface == nullptr) {
            return false;
        }
    }
    // Same size in source and target: no stretching is needed. The flush comes first so that
    // anything SDL has queued ends up beneath this copy.
    if (dst.w == part.w && dst.h == part.h) {
        SDL_RenderFlush(renderer_);
        if (plain) {
            return blitPlain(source.surface, {part.x, part.y, part.w, part.h});
        }
        BlendCopy(source.rows, part, target, clip, dst.x, dst.y, modulation);
        return true;
    }
    if (dst.w <= 0 || dst.h <= 0) {
        return false;
    }
    if (const PixelRect shown = Intersect(dst, {0, 0, surface->w, surface->h});
        shown.w <= 0 || shown.h <= 0) {
        return true;  // off the frame: nothing to stretch
    }
    // A scaled copy is the picture stretched to the copy's size, then blended. SDL does just
    // that for a copy wholly inside the clip, or one reaching past the surface's edge (cut
    // after stretching); one cut by a clip inside the surface it resamples, so it is left to
    // SDL.
    const bool pastEdge =
        dst.x < 0 || dst.y < 0 || dst.x + dst.w > surface->w || dst.y + dst.h > surface->h;
    const bool insideClip = dst.x >= clip.x && dst.y >= clip.y &&
                            dst.x + dst.w <= clip.x + clip.w && dst.y + dst.h <= clip.y + clip.h;
    if (!pastEdge && !insideClip) {
        return false;
    }
    if (source.surface == nullptr) {
        source.surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(source.rows.pixels), source.rows.width, source.rows.height,
            32, source.rows.pitch, source.format);
        if (source.surface == nullptr) {
            return false;
        }
    }
    // The index operator inserts an empty entry when the key is new. If making the surface fails
    // the entry is erased again, because Free and EvictStretched read every entry's surface
    // without a null check.
    auto& cached = source.stretched[{part.x, part.y, part.w, part.h, dst.w, dst.h}];
    if (cached.surface == nullptr) {
        // The very stretch SDL makes of the part for this size.
        cached.surface = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, source.format);
        SDL_Rect sourceRect{part.x, part.y, part.w, part.h};
        if (cached.surface == nullptr ||
            SDL_SoftStretchLinear(source.surface, &sourceRect, cached.surface, nullptr) != 0) {
            SDL_FreeSurface(cached.surface);
            source.stretched.erase({part.x, part.y, part.w, part.h, dst.w, dst.h});
            return false;
        }
        // Every stretched surface is added here once and subtracted when freed; EvictStretched
        // compares the total with its limit.
        stretchedBytes_ += static_cast<std::size_t>(cached.surface->h) * cached.surface->pitch;
        ++stats_.stretchesMade;
    }
    // Marks the part as used, so the trimming at the end of this frame keeps it.
    cached.lastFrame = frame_;
    SDL_Surface* stretched = cached.surface;
    SDL_RenderFlush(renderer_);
    if (plain) {
        return blitPlain(stretched, {0, 0, dst.w, dst.h});
    }
    // Stretching keeps the pixel format, so the channel order is that of the original source.
    const SourceRows rows{static_cast<const std::uint32_t*>(stretched->pixels), stretched->w,
                          stretched->h, stretched->pitch, source.rows.redLow};
    BlendCopy(rows, {0, 0, dst.w, dst.h}, target, clip, dst.x, dst.y, modulation);
    return true;
}

// Returns a white disc of the given pixel radius, made once and then cached. Radii above 128 share
// the largest disc, which is scaled up when copied: 200 uses the 256 pixel wide texture of 128.
SDL_Texture* DrawListRenderer::DiscTexture(int radius) {
    radius = std::clamp(radius, 1, MAX_DISC_RADIUS);
    if (const auto it = discs_.find(radius); it != discs_.end()) {
        return it->second;
    }
    Image image(radius * 2, radius * 2);
    Painter painter(image);
    const float r = static_cast<float>(radius);
    painter.FillCircle({r, r}, r, Color{1, 1, 1, 1});
    SDL_Texture* texture = MakeTexture(renderer_, image);
    // The image is moved to its permanent place before its data pointer is registered, because the
    // source record goes on reading those pixels.
    const Image& kept = discImages_.emplace(radius, std::move(image)).first->second;
    AddSource(texture, kept.data(), kept.width(), kept.height(), kept.width() * 4,
              SDL_PIXELFORMAT_RGBA32);
    discs_.emplace(radius, texture);
    return texture;
}

// Returns the sprite's texture at a level suited to the output width in pixels, making it if
// needed. The scale written out is the level's size relative to the full image; callers multiply
// the sprite's region by it.
SDL_Texture* DrawListRenderer::TextureFor(const Sprite& sprite, float outputWidth, float* scale) {
    auto& entry = spriteTextures_[sprite.image.get()];
    if (!entry) {
        entry = std::make_unique<SpriteTexture>();
        entry->image = sprite.image;
        entry->levels.push_back(nullptr);
        ++stats_.spriteTextures;
    }
    // Ready-made halves are adopted only if they were made from this very image and none exist
    // yet; joining later would shift the numbering of those already made.
    if (sprite.halves && sprite.halves->of == sprite.image && entry->HalvesMade() == 0) {
        entry->ahead = sprite.halves;
    }
    // The smallest level that still has at least as many pixels as the output.
    std::size_t level = 0;
    float levelScale = 1;
    // For a sprite 256 wide shown at 60 pixels: 128 and 64 are still enough, 32 is not, so it
    // stops at level 2 with a scale of 0.25. HasLevelBelow can end the descent earlier.
    while (sprite.width() * levelScale * 0.5f >= outputWidth &&
           HasLevelBelow(sprite.image->width(), static_cast<int>(level))) {
        levelScale *= 0.5f;
        ++level;
    }
    // Each half is made from the one before it, so all the levels in between are created on the
    // way, though only as images. Textures are uploaded just for the level asked for.
    while (entry->HalvesMade() < level) {
        const std::size_t made = entry->HalvesMade();
        entry->halves.push_back(Halve(made == 0 ? *entry->image : entry->Half(made)));
        ++stats_.halvesMade;
    }
    while (entry->levels.size() <= level) {
        entry->levels.push_back(nullptr);
    }
    if (entry->levels[level] == nullptr) {
        const Image& image = level == 0 ? *entry->image : entry->Half(level);
        entry->levels[level] = MakeTexture(renderer_, image);
        AddSource(entry->levels[level], image.data(), image.width(), image.height(),
                  image.width() * 4, SDL_PIXELFORMAT_RGBA32);
    }
    *scale = levelScale;
    return entry->levels[level];
}

// Draws a sprite into a rect: whole, nine-sliced or partly filled, tinted and optionally rotated.
// The cases describe their shape as cells or as a mesh, and the end of the method picks the way to
// draw it.
void DrawListRenderer::DrawImageCommand(const DrawImage& command) {
    Rect r = command.rect;
    if (r.w <= 0 || r.h <= 0 || command.fillAmount <= 0 || command.tint.a <= 0) {
        return;
    }
    const Sprite& sprite = Resolve(command.sprite);
    if (sprite.region.w <= 0 || sprite.region.h <= 0) {
        return;
    }
    // Shrinks the rect to the sprite's proportions and centres it. A square sprite in a 200 by 100
    // rect becomes 100 wide and moves 50 to the right.
    if (command.preserveAspect) {
        const float aspect = sprite.width() / sprite.height();
        if (r.w / r.h > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    // A full fill counts as no fill, so a bordered sprite is still sliced at amount 1. A partial
    // fill takes precedence over slicing and cuts the unsliced picture.
    const bool filled = command.fill != FillMethod::None && command.fillAmount < 1;
    const bool sliced = sprite.border.any() && !filled;
    float levelScale = 1;
    // Sliced corners are shown at about the sprite's own size however wide the rect is, so the
    // level is chosen by the sprite's width rather than the rect's.
    SDL_Texture* texture =
        TextureFor(sprite, sliced ? sprite.width() * pixelScale_ : r.w * pixelScale_, &levelScale);
    if (texture == nullptr) {
        return;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // The region is in full-size pixels and the texture may be a smaller level. A region at x =
    // 128 in a picture 512 wide gives 128 * 0.5 / 256 = 0.25 at level 1, the same as at full size.
    const float u0 = static_cast<float>(sprite.region.x) * levelScale / static_cast<float>(tw);
    const float v0 = static_cast<float>(sprite.region.y) * levelScale / static_cast<float>(th);
    const float u1 = u0 + sprite.width() * levelScale / static_cast<float>(tw);
    const float v1 = v0 + sprite.height() * levelScale / static_cast<float>(th);
    const SDL_Color color = ToSdl(command.tint);
    const float amount = std::clamp(command.fillAmount, 0.0f, 1.0f);

    Mesh mesh;
    Cells cells;
    if (sliced) {
        const SpriteBorder& b = sprite.border;
        // Borders shrink together when the rect is smaller than they are.
        const float fit = std::min({1.0f, r.w / static_cast<float>(std::max(1, b.left + b.right)),
                                    r.h / static_cast<float>(std::max(1, b.top + b.bottom))});
        // Texture distance per sprite pixel, used to turn border widths into uvs.
        const float du = (u1 - u0) / sprite.width();
        const float dv = (v1 - v0) / sprite.height();
        // Only the drawn borders shrink by the fit; the uvs keep the whole border. In a rect 24
        // wide, borders of 16 and 16 give a fit of 0.75, so each is drawn 12 wide and the middle
        // has no width.
        cells = {
            {r.x, r.x + static_cast<float>(b.left) * fit,
             r.x + r.w - static_cast<float>(b.right) * fit, r.x + r.w},
            {u0, u0 + static_cast<float>(b.left) * du, u1 - static_cast<float>(b.right) * du, u1},
            {r.y, r.y + static_cast<float>(b.top) * fit,
             r.y + r.h - static_cast<float>(b.bottom) * fit, r.y + r.h},
            {v0, v0 + static_cast<float>(b.top) * dv, v1 - static_cast<float>(b.bottom) * dv, v1}};
    } else if (filled && command.fill == FillMethod::Horizontal) {
        // Grows from the left. The uvs are cut by the same amount as the rect, so the picture is
        // revealed, not squeezed.
        cells = {
            {r.x, r.x + r.w * amount}, {u0, u0 + (u1 - u0) * amount}, {r.y, r.y + r.h}, {v0, v1}};
    } else if (filled && command.fill == FillMethod::Vertical) {
        // Grows from the bottom: at amount 0.25 the top edge lies three quarters of the way down,
        // and the uvs start at the matching place.
        cells = {{r.x, r.x + r.w},
                 {u0, u1},
                 {r.y + r.h * (1 - amount), r.y + r.h},
                 {v1 - (v1 - v0) * amount, v1}};
    } else if (filled && command.fill == FillMethod::Radial360) {
        // A fan from the centre through the rect's outline, clockwise from 12 o'clock; the
        // outline is straight between corners, so the corners and both ends are enough.
        const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        const float hw = r.w * 0.5f;
        const float hh = r.h * 0.5f;
        // Brings an angle into the range from -90 up to but not including 270, so that sorting
        // follows the sweep from the top. The upper left corner of a square comes as -135 and
        // becomes 225.
        auto toStart = [](float degrees) {
            while (degrees < -90) {
                degrees += 360;
            }
            while (degrees >= 270) {
                degrees -= 360;
            }
            return degrees;
        };
        std::vector<float> angles{-90, -90 + 360 * amount};
        for (float corner :
             {std::atan2(-hh, hw), std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw)}) {
            const float degrees = toStart(corner * kRadToDeg);
            // Strict on both sides, so a corner that coincides with the start or the end is not
            // added twice. For a square at amount 0.5 the angles are -90, -45, 45 and 90, which
            // makes three triangles.
            if (degrees > angles[0] && degrees < angles[1]) {
                angles.push_back(degrees);
            }
        }
        std::sort(angles.begin(), angles.end());
        auto uvAt = [&](Vec2 p) {
            return Vec2{u0 + (u1 - u0) * (p.x - r.x) / r.w, v0 + (v1 - v0) * (p.y - r.y) / r.h};
        };
        const int hub = mesh.Add(centre, uvAt(centre), color);
        int previous = -1;
        for (float degrees : angles) {
            const float a = degrees * kDegToRad;
            const float c = std::cos(a);
            const float s = std::sin(a);
            // The distance from the centre to the outline is set by whichever side the ray meets
            // first. For a square with half sides of 50, 45 degrees gives 50 / 0.707 = 70.7, the
            // corner. The huge value stands in for a side the ray runs parallel to and avoids
            // dividing by zero.
            const float reach = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f,
                                         std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f);
            const Vec2 p{centre.x + c * reach, centre.y + s * reach};
            const int index = mesh.Add(p, uvAt(p), color);
            // The first outline point has no predecessor; each later one closes a triangle with it
            // and the hub.
            if (previous >= 0) {
                mesh.indices.insert(mesh.indices.end(), {hub, previous, index});
            }
            previous = index;
        }
    } else {
        cells = {{r.x, r.x + r.w}, {u0, u1}, {r.y, r.y + r.h}, {v0, v1}};
    }
    // Cells are empty only for the radial fan, which already is a mesh. Upright cells go through
    // plain copies, rotated ones have to become geometry.
    if (!cells.xs.empty()) {
        if (command.rotationDegrees == 0) {
            CopyCells(texture, cells, color);
            return;
        }
        Grid(mesh, cells.xs, cells.us, cells.ys, cells.vs, color);
    }
    // Turns about the centre of the rect as fitted above, not as it came in the command.
    mesh.Rotate({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, command.rotationDegrees);
    mesh.Draw(renderer_, texture);
}

// Draws one line of text at a baseline position. The rendered text is cached in white and tinted
// when copied, so the colour is no part of the key and a colour fade needs no new texture.
void DrawListRenderer::DrawTextCommand(const DrawText& command) {
    if (command.utf8.empty() || command.color.a <= 0 || command.size <= 0) {
        return;
    }
    const float pixels = command.size * pixelScale_;
    const int pixelSize = RasterSizeFor(pixels);
    // Off the exact sizes the texture is stretched to the asked size.
    const float stretch =
        pixelSize == PixelSizeFor(pixels) ? 1.0f : pixels / static_cast<float>(pixelSize);
    // Pixel size, one character for the style, a bar, then the text: size 24 with style 1 gives
    // 241| followed by the text. The style is always the single character before the bar, so sizes
    // and styles cannot run together.
    std::string key = std::to_string(pixelSize);
    key.push_back(static_cast<char>('0' + static_cast<int>(command.style)));
    key.push_back('|');
    key.append(command.utf8);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        ++stats_.textMisses;
        TextEntry entry;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(fonts_.Font(command.style, pixelSize),
                                                      command.utf8.c_str(), {255, 255, 255, 255});
        if (surface != nullptr) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            // The surface is kept as the direct path's source only if its pixels can be read
            // without locking; otherwise the texture alone is enough.
            if (entry.texture != nullptr && directSurface_ != nullptr &&
                SDL_MUSTLOCK(surface) == 0) {
                entry.pixels = surface;
                AddSource(entry.texture, surface->pixels, surface->w, surface->h, surface->pitch,
                          surface->format->format);
            } else {
                SDL_FreeSurface(surface);
            }
        }
        // A failed rendering is not cached, so the next frame tries again.
        if (entry.texture == nullptr) {
            SDL_FreeSurface(entry.pixels);
            return;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        it = texts_.emplace(std::move(key), entry).first;
    } else {
        ++stats_.textHits;
    }
    TextEntry& entry = it->second;
    // Protects the entry from EvictTexts for this frame and orders it by age in later ones.
    entry.lastFrame = frame_;
    const SDL_Color color = ToSdl(command.color);
    // The command's y is the baseline while the texture starts at the top of the line, so the
    // ascent, brought back to logical units, is subtracted below.
    const float ascent = static_cast<float>(TTF_FontAscent(fonts_.Font(command.style, pixelSize))) *
                         stretch / pixelScale_;
    const SDL_FRect dst{command.x, command.y - ascent,
                        static_cast<float>(entry.width) * stretch / pixelScale_,
                        static_cast<float>(entry.height) * stretch / pixelScale_};
    Copy(entry.texture, nullptr, dst, color);
    if (command.underline) {
        // At size 28 the line is 2 thick and starts 3.36 below the baseline; small text gets at
        // least 1. It is as wide as the drawn texture.
        const float thickness = std::max(1.0f, command.size / 14);
        const SDL_FRect line{command.x, command.y + command.size * 0.12f, dst.w, thickness};
        Fill(&line, 1, color);
    }
}

// Draws a free mesh of triangles. One colour without a sprite is scan-converted by FillFlatMesh;
// several colours or a texture go to SDL's geometry call.
void DrawListRenderer::DrawMeshCommand(const DrawMesh& command) {
    if (command.vertices.empty() || command.indices.empty()) {
        return;
    }
    const auto count = static_cast<int>(command.vertices.size());
    for (int index : command.indices) {
        if (index < 0 || index >= count) {
            return;  // a broken mesh draws nothing rather than reading past its vertices
        }
    }
    if (command.sprite.empty()) {
        const Color first = command.vertices.front().color;
        // Compared exactly, component by component: the slightest gradient has to take the
        // geometry path, or it would be lost.
        const bool uniform =
            std::all_of(command.vertices.begin(), command.vertices.end(), [&](const DrawVertex& v) {
                return v.color.r == first.r && v.color.g == first.g && v.color.b == first.b &&
                       v.color.a == first.a;
            });
        if (uniform) {
            FillFlatMesh(command, first);
            return;
        }
    }
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    if (!command.sprite.empty()) {
        const Sprite& sprite = Resolve(command.sprite);
        float levelScale = 1;
        // Asking for the sprite's own width always gives the full-size level, as half the width
        // can never reach it. The uvs below therefore need no level scale.
        texture = TextureFor(sprite, sprite.width(), &levelScale);
        int tw = 1;
        int th = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        u0 = static_cast<float>(sprite.region.x) / static_cast<float>(tw);
        v0 = static_cast<float>(sprite.region.y) / static_cast<float>(th);
        du = sprite.width() / static_cast<float>(tw);
        dv = sprite.height() / static_cast<float>(th);
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(command.vertices.size());
    for (const DrawVertex& v : command.vertices) {
        // Mesh uvs run from 0 to 1 across the sprite; this maps them onto its region within the
        // whole texture.
        vertices.push_back(
            {{v.position.x, v.position.y}, ToSdl(v.color), {u0 + v.uv.x * du, v0 + v.uv.y * dv}});
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), count, command.indices.data(),
                       static_cast<int>(command.indices.size()));
}

// SDL's software renderer fills a triangle by testing every pixel of its bounding box, and a
// blended one through a temporary surface of that box: the board's large perspective quads
// made that most of a frame. A one-colour mesh is instead scan-converted here into runs of
// whole pixels (a pixel is in when its centre is inside a triangle, with the half-open rule
// on both axes so triangles that share an edge neither gap nor overlap). Opaque runs go
// straight into a direct surface; otherwise the runs of a row are merged across triangles and
// each is drawn as a rectangle, so a translucent mesh blends once as one shape, never twice
// where its triangles meet. Every renderer draws those rectangles exactly, so the window and
// the headless screenshots agree.
void DrawListRenderer::FillFlatMesh(const DrawMesh& command, Color color) {
    // Works on the converted colour: an alpha that rounds to 0 draws nothing, and one that rounds
    // to 255 counts as opaque.
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) {
        return;
    }
    ScanConvert(command);
    if (runs_.empty()) {
        return;
    }
    // Runs may overlap here without harm, since writing the same opaque pixel twice changes
    // nothing.
    if (c.a == 255 && directThisFrame_) {
        WriteRunsDirect(c);
        return;
    }
    // Translucent runs are merged into rectangles first (below), so each pixel blends once.
    std::sort(runs_.begin(), runs_.end(),
              [](const Run& a, const Run& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    const float s = pixelScale_;
    runRects_.clear();
    constexpr float NUDGE = 0.01f;  // as in Snapped: truncation must not lose a pixel
    auto emit = [&](const Run& r) {
        runRects_.push_back({(static_cast<float>(r.x0) + NUDGE) / s,
                             (static_cast<float>(r.y) + NUDGE) / s,
                             (static_cast<float>(r.x1 - r.x0) + NUDGE) / s, (1 + NUDGE) / s});
    };
    Run current = runs_.front();
    for (std::size_t i = 1; i < runs_.size(); ++i) {
        const Run& next = runs_[i];
        // The end of a run is exclusive, so 10..20 and 20..35 in one row touch and become 10..35.
        // Taking the larger end also covers a run lying wholly inside the current one.
        if (next.y == current.y && next.x0 <= current.x1) {
            current.x1 = std::max(current.x1, next.x1);
        } else {
            emit(current);
            current = next;
        }
    }
    emit(current);
    Fill(runRects_.data(), static_cast<int>(runRects_.size()), c);
}

// Fills runs_ with the pixels the mesh covers, one run per triangle and row, in output pixels. It
// limits them to the frame only; the clip is applied by whatever draws the runs.
void DrawListRenderer::ScanConvert(const DrawMesh& command) {
    const float s = pixelScale_;
    const int rowLimit = static_cast<int>(std::ceil(FRAME_HEIGHT * s));
    const float columnLimit = std::ceil(FRAME_WIDTH * s);
    runs_.clear();
    const auto& v = command.vertices;
    // Takes the indices three at a time; one or two left over at the end are ignored.
    for (std::size_t t = 0; t + 2 < command.indices.size(); t += 3) {
        std::array<Vec2, 3> p{};
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec2 q = v[static_cast<std::size_t>(command.indices[t + k])].position;
            p[k] = {q.x * s, q.y * s};
        }
        std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
        const Vec2 top = p[0];
        const Vec2 mid = p[1];
        const Vec2 bottom = p[2];
        if (!(bottom.y > top.y)) {
            continue;  // no height (or not a number): covers no pixel centre
        }
        // A row belongs to the triangle if its centre lies from the top up to but not including
        // the bottom. From 2.5 to 5.5 that gives rows 2, 3 and 4, and a triangle starting at 5.5
        // takes row 5.
        const int firstRow = std::max(0, static_cast<int>(std::ceil(top.y - 0.5f)));
        const int endRow = std::min(rowLimit, static_cast<int>(std::ceil(bottom.y - 0.5f)));
        for (int row = firstRow; row < endRow; ++row) {
            const float y = static_cast<float>(row) + 0.5f;
            // The long edge top-bottom, and the short edge on this row's side of `mid`.
            const float xLong = top.x + (bottom.x - top.x) * (y - top.y) / (bottom.y - top.y);
            // Starts at the middle corner, which also covers a flat bottom edge, where the lower
            // short edge has no height to divide by.
            float xShort = mid.x;
            if (y < mid.y) {
                xShort = top.x + (mid.x - top.x) * (y - top.y) / (mid.y - top.y);
            } else if (bottom.y > mid.y) {
                xShort = mid.x + (bottom.x - mid.x) * (y - mid.y) / (bottom.y - mid.y);
            }
            // Clamped while still floating point, so a far-off corner cannot overflow the
            // conversion to int.
            const float left = std::clamp(std::min(xLong, xShort), 0.0f, columnLimit);
            const float right = std::clamp(std::max(xLong, xShort), 0.0f, columnLimit);
            // The same rule across: from 10.2 to 14.5 gives 10 and 14, so pixels 10 to 13 are set.
            // A span holding no pixel centre gives equal ends and is dropped.
            const int x0 = static_cast<int>(std::ceil(left - 0.5f));
            const int x1 = static_cast<int>(std::ceil(right - 0.5f));
            if (x1 > x0) {
                runs_.push_back({row, x0, x1});
            }
        }
    }
}

// The current clip in surface pixels, or the whole surface when none is set. The top of the stack
// is enough, because PushClip has already cut it to the clips outside it.
DrawListRenderer::Clip DrawListRenderer::DirectClip() const {
    SDL_Surface* surface = directSurface_;
    Clip clip{0, 0, surface->w, surface->h};
    if (!clips_.empty()) {
        // As SDL's renderer scales a clip: start and size scaled and truncated.
        const Clip& c = clips_.back();
        if (c.w <= 0 || c.h <= 0) {
            return {0, 0, 0, 0};
        }
        // At scale 1.5, a clip starting at 10 and 101 wide becomes 15 and 151; the half pixel is
        // cut off.
        const float sx = sdlScaleX_;
        const float sy = sdlScaleY_;
        const PixelRect scaled{static_cast<int>(static_cast<float>(c.x) * sx),
                               static_cast<int>(static_cast<float>(c.y) * sy),
                               static_cast<int>(static_cast<float>(c.w) * sx),
                               static_cast<int>(static_cast<float>(c.h) * sy)};
        const PixelRect inside = Intersect(scaled, {0, 0, surface->w, surface->h});
        clip = {inside.x, inside.y, inside.w, inside.h};
    }
    return clip;
}

// Writes the opaque runs of ScanConvert straight into the surface, cut to the clip. If the surface
// cannot be locked nothing is written.
void DrawListRenderer::WriteRunsDirect(SDL_Color color) {
    // What the renderer has queued so far lies under these runs.
    SDL_RenderFlush(renderer_);
    SDL_Surface* surface = directSurface_;
    const Uint32 pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255);
    const Clip clip = DirectClip();
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return;
    }
    // A byte pointer, because the pitch counts bytes and may be larger than four times the width.
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (const Run& run : runs_) {
        if (run.y < clip.y || run.y >= clip.y + clip.h) {
            continue;
        }
        // The end is exclusive on both sides of the comparison, so a run outside the clip ends up
        // with x1 at or below x0 and is skipped.
        const int x0 = std::max(run.x0, clip.x);
        const int x1 = std::min(run.x1, clip.x + clip.w);
        if (x1 > x0) {
            auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(run.y) *
                                                             surface->pitch);
            std::fill(row + x0, row + x1, pixel);
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
}

// Paints the background over the whole surface, ignoring clips; DrawFrame calls it before any
// command. The flush matters here too: work still queued from earlier would otherwise be carried
// out later, on top of this fill.
void DrawListRenderer::FillSurfaceDirect(SDL_Color color) {
    SDL_RenderFlush(renderer_);
    SDL_Surface* surface = directSurface_;
    const Uint32 pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return;
    }
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::fill(row, row + surface->w, pixel);
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
}

// Adds a clip in whole logical units, rounded outwards so that no partly covered unit is lost: x =
// 10.4 with width 20.2 becomes 10 to 31.
void DrawListRenderer::PushClip(const Rect& rect) {
    int x0 = static_cast<int>(std::floor(rect.x));
    int y0 = static_cast<int>(std::floor(rect.y));
    int x1 = static_cast<int>(std::ceil(rect.x + rect.w));
    int y1 = static_cast<int>(std::ceil(rect.y + rect.h));
    // Cutting to the outer clip at once keeps every entry inside its parent, so an inner clip can
    // never show more than the outer one.
    if (!clips_.empty()) {
        const Clip& outer = clips_.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    // Clips that do not meet would give a negative size; it is stored as zero, which hides
    // everything until the pop.
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    const Clip& clip = clips_.back();
    // An empty clip would read as "no clip" to SDL; a clip far outside the frame hides all.
    const SDL_Rect sdl = clip.w > 0 && clip.h > 0 ? SDL_Rect{clip.x, clip.y, clip.w, clip.h}
                                                  : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &sdl);
}

// Returns to the enclosing clip and tells SDL about it. A pop without a push is harmless and just
// leaves drawing unclipped.
void DrawListRenderer::PopClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        const Clip& clip = clips_.back();
        // The enclosing clip may itself be empty and needs the same far-away rectangle as in
        // PushClip.
        const SDL_Rect sdl = clip.w > 0 && clip.h > 0 ? SDL_Rect{clip.x, clip.y, clip.w, clip.h}
                                                      : SDL_Rect{-10, -10, 1, 1};
        SDL_RenderSetClipRect(renderer_, &sdl);
    }
}

// Does nothing while the stretched parts stay within their budget. Parts drawn this frame are kept
// even if they alone exceed it, so the total can remain above the limit.
void DrawListRenderer::EvictStretched() {
    if (stretchedBytes_ > STRETCH_CACHE_BYTES) {
        // Whatever this frame did not draw goes.
        for (auto& [texture, source] : sources_) {
            for (auto it = source->stretched.begin(); it != source->stretched.end();) {
                // Parts in use carry the current frame number, so anything lower was not drawn
                // this time.
                if (it->second.lastFrame < frame_) {
                    stretchedBytes_ -=
                        static_cast<std::size_t>(it->second.surface->h) * it->second.surface->pitch;
                    SDL_FreeSurface(it->second.surface);
                    it = source->stretched.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    stats_.stretchedBytes = stretchedBytes_;
}

// Trims the text cache once it exceeds its limit. Going down to three quarters leaves room for new
// entries, so the sorting is not repeated on every frame.
void DrawListRenderer::EvictTexts() {
    if (texts_.size() > TEXT_CACHE_LIMIT) {
        // Least recently drawn first, down to three quarters of the limit; runs drawn this
        // frame stay. Text that changes every frame (a timer) thus never piles up.
        std::vector<std::pair<std::uint64_t, std::string>> idle;
        // Keys are copied out because erasing from the map during this walk would disturb it.
        for (const auto& [key, entry] : texts_) {
            if (entry.lastFrame < frame_) {
                idle.emplace_back(entry.lastFrame, key);
            }
        }
        // Pairs compare by frame number first, which puts the longest unused text at the front.
        std::sort(idle.begin(), idle.end());
        for (const auto& [lastFrame, key] : idle) {
            if (texts_.size() <= TEXT_CACHE_LIMIT * 3 / 4) {
                break;
            }
            const auto it = texts_.find(key);
            // The texture and its source record go before the pixels, since the record points into
            // them.
            DropTexture(it->second.texture);
            SDL_FreeSurface(it->second.pixels);
            texts_.erase(it);
        }
    }
    stats_.cachedTexts = texts_.size();
}

}  // namespace engine::sdl
