#pragma once
// A label: UTF-8 text in the element's rectangle, laid out with the UI's FontMetrics (see
// TextLayout.h for wrapping, alignment and overflow). With `richText` the text may carry the
// tags of RichText.h; `inlineSprites[N]` is what `<sprite index=N>` draws (index 0: the
// currency icon). `LinkAt` finds the link under a screen point, for tappable links.
//
// The layout is cached and redone when the text, the settings or the width change.

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic {
public:
    TextSettings settings;
    bool richText = true;
    std::vector<SpriteRef> inlineSprites;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // The text as read by a person (tags removed).
    std::string PlainText() const;

    // `color` is the text's colour where no <color> tag says otherwise; settings.color is
    // not used.
    // The link id under `screenPoint`, if any.
    std::optional<std::string> LinkAt(Vec2 screenPoint) const;
    // The layout for the current rectangle (needs the UI's fonts).
    const TextLayoutResult& CurrentLayout() const;

    void Draw(DrawContext& context) override;
    float PreferredSize(int axis) const override;
    // Text may run past its rectangle (overflow, big fonts): its laid-out lines count too.
    Rect DrawBounds() const override;
    float MinSize(int axis) const override { return axis == 0 ? 0 : PreferredSize(1); }

private:
    const TextLayoutResult& LayoutFor(float width, float height) const;

    std::string text_;
    mutable std::vector<TextRun> runs_;
    // A few boxes are asked for per frame (preferred width, preferred height, the box).
    struct CacheEntry {
        float width;
        float height;
        TextLayoutResult layout;
    };
    struct Version {
        std::string text;
        TextSettings settings;
        Color color;
        bool richText = true;
    };
    mutable std::optional<Version> version_;
    mutable std::vector<CacheEntry> cache_;
};

}  // namespace engine::ui
