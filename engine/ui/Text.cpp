/*
 * Runs a label's text through the rich text parser and the layout code, and turns the resulting
 * lines into draw commands, hit tests and sizes. Setting the text lays out nothing: Draw, LinkAt,
 * DrawBounds and PreferredSize ask LayoutFor for a box, which does the work only when its cache
 * lacks it. Layouts are in the element's own units from the box's corner, and RectTransform takes
 * them to the screen.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// Decides whether cached layouts still hold, so a new TextSettings field that affects layout must
// be compared here, or a change to it would keep showing the old lines.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.style == b.style && a.color == b.color &&
           a.horizontal == b.horizontal && a.vertical == b.vertical && a.wrap == b.wrap &&
           a.overflow == b.overflow && a.lineSpacing == b.lineSpacing &&
           a.spriteScale == b.spriteScale && a.keepLastWordsTogether == b.keepLastWordsTogether &&
           a.maxLines == b.maxLines && a.minFontSize == b.minFontSize;
}

}  // namespace

void Text::SetText(std::string text) {
    text_ = std::move(text);
}

std::string Text::PlainText() const {
    return richText ? StripRichText(text_) : text_;
}

// The reference points into cache_, so it holds only until a later call adds, drops or clears
// entries. Without a current UiSystem there are no fonts and the result is an empty layout.
const TextLayoutResult& Text::LayoutFor(float width, float height) const {
    static const TextLayoutResult EMPTY;
    const UiSystem* ui = UiSystem::Current();
    if (ui == nullptr) {
        return EMPTY;
    }
    if (!version_ || version_->text != text_ || version_->richText != richText ||
        version_->color != color || !SameSettings(version_->settings, settings)) {
        runs_ = richText ? ParseRichText(text_) : ui::PlainText(text_);
        version_ = Version{text_, settings, color, richText};
        cache_.clear();
    }
    for (const CacheEntry& entry : cache_) {
        if (entry.width == width && entry.height == height) {
            return entry.layout;
        }
    }
    // Drops the entry added first. A hit does not reorder entries, so a fifth box size pushes out
    // the oldest even if it was just used.
    if (cache_.size() >= 4) {
        cache_.erase(cache_.begin());
    }
    TextSettings withColor = settings;
    withColor.color = color;
    cache_.push_back({width, height, LayoutText(runs_, withColor, ui->fonts(), width, height)});
    return cache_.back().layout;
}

const TextLayoutResult& Text::CurrentLayout() const {
    const Rect& r = rect().layoutRect();
    return LayoutFor(r.w, r.h);
}

std::optional<std::string> Text::LinkAt(Vec2 screenPoint) const {
    const RectTransform& rt = rect();
    const Vec2 p = rt.ScreenToLayout(screenPoint);
    const Rect& box = rt.layoutRect();
    for (const TextLine& line : CurrentLayout().lines) {
        // Top edge in, bottom edge out, so a point on the border of two lines belongs to the lower
        // one.
        if (p.y < box.y + line.top || p.y >= box.y + line.top + line.height) {
            continue;
        }
        for (const TextPiece& piece : line.pieces) {
            if (!piece.link.empty() && p.x >= box.x + piece.x &&
                p.x < box.x + piece.x + piece.width) {
                return piece.link;
            }
        }
    }
    return std::nullopt;
}

void Text::Draw(DrawContext& context) {
    const RectTransform& rt = rect();
    const Rect& box = rt.layoutRect();
    const TextLayoutResult& layout = LayoutFor(box.w, box.h);
    const Vec2 scale = rt.screenScale();
    for (const TextLine& line : layout.lines) {
        for (const TextPiece& piece : line.pieces) {
            if (piece.spriteIndex >= 0) {
                // An index past the end of inlineSprites draws nothing, though its space in the
                // line stays.
                if (piece.spriteIndex >= static_cast<int>(inlineSprites.size())) {
                    continue;
                }
                const float side = piece.width;
                const Vec2 topLeft = rt.LayoutToScreen(
                    {box.x + piece.x, box.y + line.top + (line.height - side) / 2.0f});
                DrawImage image;
                image.rect = {topLeft.x, topLeft.y, side * scale.x, side * scale.y};
                image.sprite = inlineSprites[static_cast<std::size_t>(piece.spriteIndex)];
                image.tint = WithAlpha({1, 1, 1, color.a}, context.alpha);
                image.preserveAspect = true;
                context.list.Add(std::move(image));
                continue;
            }
            const Vec2 origin = rt.LayoutToScreen({box.x + piece.x, box.y + line.baseline});
            DrawText text;
            text.x = origin.x;
            text.y = origin.y;
            text.utf8 = piece.text;
            text.size = piece.size * scale.y;
            text.style = piece.style;
            text.color = WithAlpha(piece.color, context.alpha);
            text.underline = piece.underline;
            context.list.Add(std::move(text));
        }
    }
}

Rect Text::DrawBounds() const {
    const Rect r = rect().screenRect();
    const TextLayoutResult& layout = CurrentLayout();
    const Vec2 scale = rect().screenScale();
    // Lines may stick out on either side (alignment) and below; glyphs may reach a little
    // above the line box.
    const float extraW = std::max(0.0f, layout.width * scale.x - r.w);
    const float extraH = std::max(0.0f, layout.height * scale.y - r.h);
    // Half a font size on each side: 12 for size 24 at scale 1. A layout 300 wide in a rectangle
    // 200 wide then gives 200 + 2 * 100 + 2 * 12 = 424.
    const float margin = settings.fontSize * scale.y * 0.5f;
    return {r.x - extraW - margin, r.y - margin, r.w + 2 * extraW + 2 * margin,
            r.h + extraH + 2 * margin};
}

float Text::PreferredSize(int axis) const {
    // Negative sizes lift the limits. The preferred width is that of unwrapped lines, while the
    // height wraps at the current rectangle's width, so that width has to be settled first.
    if (axis == 0) {
        return LayoutFor(-1, -1).width;
    }
    return LayoutFor(rect().layoutRect().w, -1).height;
}

}  // namespace engine::ui
