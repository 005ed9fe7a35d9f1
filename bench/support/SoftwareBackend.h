#pragma once
// Benchmark support: the headless drawing backend at 540x960 (fonts, the built-in art, the
// software canvas), made once per benchmark program. QUORVALE_BENCH_REDRAW_ALL=1 in the
// environment draws every frame in full, unchanged ones too, and QUORVALE_BENCH_SDL_DRAWING=1
// leaves every fill and copy to SDL's software renderer (DrawListRenderer::SetDirectWrites):
// the figures to compare against. QUORVALE_BENCH_ART=1 gives the library the built-in sprite
// folders as the game has them (without it, pictures from files draw as the placeholder and
// cost no decoding).

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/AssetFolder.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/art/BuiltinArt.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "engine/sdl/TtfFonts.h"

namespace benchsupport {

struct SoftwareBackend {
    engine::sdl::TtfFonts fonts;
    engine::sdl::SdlImageDecoder decoder;
    engine::SpriteLibrary sprites{SpritesFolder(), &decoder, &fonts};
    engine::sdl::SoftwareCanvas canvas{540, 960, fonts, sprites};

    SoftwareBackend() {
        engine::art::RegisterBuiltinArt(sprites);
        const char* redrawAll = std::getenv("QUORVALE_BENCH_REDRAW_ALL");
        canvas.SetKeepUnchangedFrames(redrawAll == nullptr || std::string(redrawAll) != "1");
        const char* sdlDrawing = std::getenv("QUORVALE_BENCH_SDL_DRAWING");
        canvas.SetDirectWrites(sdlDrawing == nullptr || std::string(sdlDrawing) != "1");
    }

    static std::filesystem::path SpritesFolder() {
        const char* art = std::getenv("QUORVALE_BENCH_ART");
        if (art == nullptr || std::string(art) != "1") {
            return {};
        }
        return engine::BuiltinAssetFolder() / "sprites";
    }

    static SoftwareBackend& Shared() {
        static SoftwareBackend backend;
        return backend;
    }
};

}  // namespace benchsupport
