#pragma once
// What the UI kit and the scene renderers hand to the backend that draws a frame. The UI
// kit and the board's 3D view fill a DrawList each frame; engine/sdl turns it into pixels
// (a window's renderer, or a software surface when headless). No SDL here: this is the
// contract between the two sides.
//
// Coordinates are logical pixels of the 540x960 portrait frame, origin top-left, y down.
// Commands draw in list order (painter's algorithm); clip rectangles nest.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Sprite;

// A sprite by atlas and name; resolved (and cached) by the drawing backend. Or a sprite its
// owner holds and may change (a video's frame, a downloaded picture), in `held`: the backend
// makes its texture again whenever `revision` differs from the one it made it at. The owner
// changes the pixels only on the main thread, between frames.
struct SpriteRef {
    SpriteRef() = default;
    SpriteRef(std::string atlasName, std::string spriteName)
        : atlas(std::move(atlasName)), name(std::move(spriteName)) {}

    std::string atlas;
    std::string name;
    std::shared_ptr<const Sprite> held;
    std::uint64_t revision = 0;
    bool empty() const { return name.empty() && !held; }
    bool isHeld() const { return held != nullptr; }
    // The same picture as drawn: same names, the same held sprite at the same revision.
    bool operator==(const SpriteRef&) const = default;
};

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// How an image fills its rectangle when `fillAmount` < 1.
enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };

struct DrawRect {
    Rect rect;
    Color color;
    float cornerRadius = 0;
    bool operator==(const DrawRect&) const = default;
};

struct DrawImage {
    Rect rect;
    SpriteRef sprite;
    Color tint;
    float fillAmount = 1;
    FillMethod fill = FillMethod::None;
    bool preserveAspect = false;
    float rotationDegrees = 0;  // about the rect's centre
    bool operator==(const DrawImage&) const = default;
};

// One run of text in one font size and style, its baseline origin at (x, y).
struct DrawText {
    float x = 0, y = 0;
    std::string utf8;
    float size = 24;
    FontStyle style = FontStyle::Regular;
    Color color;
    bool underline = false;
    bool operator==(const DrawText&) const = default;
};

// A textured (or flat) triangle list in logical pixels, for perspective views (the board).
struct DrawVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    bool operator==(const DrawVertex&) const = default;
};
struct DrawMesh {
    SpriteRef sprite;  // empty: flat colour
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    bool operator==(const DrawMesh&) const = default;
};

struct DrawClipPush {
    Rect rect;
    bool operator==(const DrawClipPush&) const = default;
};
struct DrawClipPop {};

class DrawList {
public:
    enum class Kind : std::uint8_t { Rect, Image, Text, Mesh, ClipPush, ClipPop };
    struct Command {
        Kind kind;
        std::size_t index;  // into the commands of that kind
        bool operator==(const Command&) const = default;
    };

    // Empties the list; the room its commands took is kept for the next frame's, so a list
    // filled again with a similar frame (above all by `Append`) allocates little or nothing.
    void Clear();
    void Add(DrawRect command);
    void Add(DrawImage command);
    void Add(DrawText command);
    void Add(DrawMesh command);
    void PushClip(Rect rect);
    void PopClip();
    // Adds every command of `other` after this list's, in `other`'s order: a picture kept
    // from an earlier frame is drawn again without being built again.
    void Append(const DrawList& other);
    // Makes this list the same frame as `other` (commands and clear colour), reusing this
    // list's room as Clear and Append do.
    void CopyFrom(const DrawList& other);
    // The same frame: the same commands with the same fields in the same order, and the same
    // clear colour. Held sprites compare by sprite and revision, never by their pixels.
    // Stops at the first difference.
    bool SameFrame(const DrawList& other) const;

    const std::vector<Command>& commands() const { return commands_; }
    std::span<const DrawRect> rects() const { return rects_.view(); }
    std::span<const DrawImage> images() const { return images_.view(); }
    std::span<const DrawText> texts() const { return texts_.view(); }
    std::span<const DrawMesh> meshes() const { return meshes_.view(); }
    std::span<const DrawClipPush> clips() const { return clips_.view(); }

    Color clearColor{0.08f, 0.09f, 0.12f, 1.0f};

private:
    // Commands of one kind. Clearing keeps the elements, so assigning into one again reuses
    // its strings' and vertices' storage.
    template <typename T>
    class Slots {
    public:
        std::span<const T> view() const { return {items_.data(), size_}; }
        std::size_t size() const { return size_; }
        const T& operator[](std::size_t i) const { return items_[i]; }
        void clear() { size_ = 0; }
        template <typename U>
        void add(U&& item) {
            if (size_ < items_.size()) {
                items_[size_] = std::forward<U>(item);
            } else {
                items_.push_back(std::forward<U>(item));
            }
            ++size_;
        }

    private:
        std::vector<T> items_;
        std::size_t size_ = 0;
    };

    std::vector<Command> commands_;
    Slots<DrawRect> rects_;
    Slots<DrawImage> images_;
    Slots<DrawText> texts_;
    Slots<DrawMesh> meshes_;
    Slots<DrawClipPush> clips_;
};

// Text measurement, served by the drawing backend's fonts (DejaVu by default). The UI kit
// lays out text with it; tests may use the real fonts headless.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Advance width of `utf8` in logical pixels.
    virtual float MeasureWidth(const std::string& utf8, float size, FontStyle style) const = 0;
    // Distance between baselines of consecutive lines.
    virtual float LineHeight(float size) const = 0;
    // From the top of a line to its baseline.
    virtual float Ascent(float size) const = 0;
};

}  // namespace engine
