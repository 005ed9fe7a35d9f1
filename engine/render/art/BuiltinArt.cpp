/*
 * Registers the drawn atlases' builders with the library and gives them DrawSprite, which turns a
 * drawing function into a finished sprite.
 */
#include "engine/render/art/BuiltinArt.h"

#include <memory>

#include "engine/render/art/ArtKit.h"

namespace engine::art {

Sprite DrawSprite(int width, int height, const GlyphRasterizer* glyphs, const DrawFunction& draw,
                  SpriteBorder border) {
    auto image = std::make_shared<Image>(width, height);
    Painter painter(*image, glyphs);
    // Must finish before the return below, which passes the image on as read-only pixels.
    draw(painter);
    return Sprite::Whole(std::move(image), border);
}

void RegisterBuiltinArt(SpriteLibrary& library) {
    library.RegisterBuilder("ui", BuildUiAtlas);
    library.RegisterBuilder("dice", BuildDiceAtlas);
    library.RegisterBuilder("tokens", BuildTokenAtlas);
    library.RegisterBuilder("icons", BuildIconAtlas);
}

}  // namespace engine::art
