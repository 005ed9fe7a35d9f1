#pragma once
// Sprite atlases by name, loaded on first use. An atlas comes from the built-in asset folder
// (every PNG in <sprites folder>/<atlas>/, named by its file name without ".png"), from a
// procedural builder registered under the atlas's name (our own art, drawn at first use), or
// both: files replace drawn sprites of the same name.
//
// An optional <atlas>/atlas.json gives nine-slice borders and cuts sheets into sprites:
//   { "sprites": { "button": { "border": [16, 16, 16, 16] },
//                  "coin": { "sheet": "sheet.png", "rect": [0, 0, 32, 32] } } }
// A PNG named as a sheet is not a sprite itself; a rect outside its sheet is refused.
//
// Looking up a sprite that is not there gives a visible placeholder (a magenta and black
// checker) and logs one warning per missing atlas/name pair, however often it is asked for.
// The library owns its atlases; references it hands out stay valid for its lifetime. It keeps
// non-owning pointers to the decoder and the glyph rasterizer, which must outlive it.
// Main thread only, but for ReadFiles: an atlas's files can be read and decoded ahead on another
// thread and handed to the library with Adopt, so no frame waits for their decoding.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

// Reads a picture file; served by the drawing backend (PNG through SDL_image).
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // nullopt (with the reason in `error`) when the file cannot be read.
    virtual std::optional<Image> Decode(const std::filesystem::path& file,
                                        std::string* error) const = 0;
    // A picture held in memory (downloaded, say): the same formats, from bytes. A picture
    // larger than MAX_SIDE on a side is refused, as is anything that is not a picture.
    static constexpr int MAX_SIDE = 4096;
    virtual std::optional<Image> DecodeBytes(std::string_view bytes, std::string* error) const {
        (void)bytes;
        if (error != nullptr) {
            *error = "this decoder reads files only";
        }
        return std::nullopt;
    }
};

// An atlas's files, read and decoded ahead of its first use (SpriteLibrary::ReadFiles).
struct AtlasFiles {
    std::string atlas;
    bool found = false;                    // the atlas has a folder
    std::unique_ptr<SpriteAtlas> sprites;  // its sprites from files, when found
    std::vector<std::string> warnings;     // what loading it logs
};

class SpriteLibrary {
public:
    using Builder = std::function<void(SpriteAtlas&, const GlyphRasterizer*)>;

    // `spritesFolder` may be empty (no files); `decoder` may be null (files are skipped);
    // `glyphs` may be null (drawn art then has no lettering).
    SpriteLibrary(std::filesystem::path spritesFolder, const ImageDecoder* decoder,
                  const GlyphRasterizer* glyphs);

    // Registers the drawn art of an atlas. Takes effect for atlases not yet loaded.
    void RegisterBuilder(std::string atlasName, Builder builder);

    // The atlas of that name, loading it if needed; an unknown atlas is empty.
    const SpriteAtlas& Atlas(std::string_view atlasName);
    // The sprite, or the placeholder (and one warning per name) when it is missing.
    const Sprite& Get(std::string_view atlasName, std::string_view spriteName);
    const Sprite& Get(const SpriteRef& ref) { return Get(ref.atlas, ref.name); }
    // Whether the sprite exists, without a warning.
    bool Has(std::string_view atlasName, std::string_view spriteName);

    // Reads and decodes the files of the atlas of that name under `spritesFolder`, touching no
    // library: safe on any thread where `decoder` is (SdlImageDecoder is).
    static AtlasFiles ReadFiles(const std::filesystem::path& spritesFolder,
                                std::string_view atlasName, const ImageDecoder& decoder);
    // Makes the halved levels of every picture of the files (Sprite::halves), so drawing them
    // small costs no halving; pure pixel work, safe on the thread that read them.
    static void HalveAhead(AtlasFiles& files);
    // Takes an atlas read ahead as that atlas, exactly as if it were loaded now (its drawn
    // art, then its files). False, and nothing changes, when the atlas is already loaded.
    bool Adopt(AtlasFiles files);
    bool IsLoaded(std::string_view atlasName) const { return atlases_.count(atlasName) != 0; }
    // The atlas folders under the sprites folder, by name (none without a decoder).
    std::vector<std::string> FolderAtlasNames() const;
    const ImageDecoder* decoder() const { return decoder_; }

    const Sprite& placeholder() const { return placeholder_; }
    const std::filesystem::path& spritesFolder() const { return folder_; }

private:
    SpriteAtlas& Load(std::string_view atlasName);
    SpriteAtlas& Install(AtlasFiles files);

    std::filesystem::path folder_;
    const ImageDecoder* decoder_;
    const GlyphRasterizer* glyphs_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> atlases_;
    std::set<std::string, std::less<>> warned_;
    Sprite placeholder_;
};

// The placeholder's pixels: 16x16, checker cells of 4 pixels, magenta top-left.
Image MakePlaceholderImage();

}  // namespace engine
