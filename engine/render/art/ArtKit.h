#pragma once
// Shared helpers of the drawn atlases: make a sprite of a given size from a drawing function.

#include <functional>

#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

namespace engine::art {

using DrawFunction = std::function<void(Painter&)>;

Sprite DrawSprite(int width, int height, const GlyphRasterizer* glyphs, const DrawFunction& draw,
                  SpriteBorder border = {});

void BuildUiAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs);
void BuildDiceAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs);
void BuildTokenAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs);
void BuildIconAtlas(SpriteAtlas& atlas, const GlyphRasterizer* glyphs);

}  // namespace engine::art
