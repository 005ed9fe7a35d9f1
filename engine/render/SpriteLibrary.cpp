/*
 * Builds sprite atlases on demand and keeps them by name in one map. Atlas, Get and Has go through
 * Load, which returns a stored atlas or passes what ReadFiles found to Install. An atlas read
 * ahead takes ReadFiles, optionally HalveAhead, then Adopt, which ends in the same Install.
 * Install runs the registered builder, so a builder has to be registered before its atlas is first
 * looked up. ReadFiles and HalveAhead work only on their arguments, while the lookups and Adopt
 * change the library's maps without a lock.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "common/json/Record.h"
#include "engine/core/Log.h"
#include "engine/render/HalvedImage.h"

namespace engine {
namespace {

// The sprites of an atlas folder into `atlas`; what goes wrong is added to `warnings`.
void ReadFolder(const std::filesystem::path& dir, const ImageDecoder& decoder, SpriteAtlas& atlas,
                std::vector<std::string>& warnings) {
    using common::json::Node;
    // One sprite of the index. Without a rect it only lends its border to the PNG of the same
    // name; with one it is cut from `sheet`.
    struct Entry {
        std::string sheet;
        std::optional<PixelRect> rect;
        SpriteBorder border;
    };
    std::map<std::string, Entry> entries;
    std::set<std::string> sheets;
    const std::filesystem::path index = dir / "atlas.json";
    // A folder without an index is normal: no warning, and its PNGs become sprites without
    // borders.
    if (std::ifstream in(index, std::ios::binary); in) {
        std::ostringstream text;
        text << in.rdbuf();
        try {
            // A JsonError ends the reading of the index, but entries stored before it stay in
            // force and the PNGs are still loaded.
            const auto document = common::json::Document::Parse(text.str());
            const Node sprites = document.Root().Member("sprites");
            for (const std::string& name : sprites.Keys()) {
                const Node node = sprites.Member(name);
                const std::string path = "sprites." + name;
                Entry entry;
                // Reads a list of exactly four integers; the error names the place, as in
                // "sprites.coin.rect: four numbers expected".
                auto four = [&](const char* key) {
                    const Node list = node.Member(key);
                    if (list.Size() != 4) {
                        throw common::json::JsonError(path + "." + key + ": four numbers expected");
                    }
                    std::array<int, 4> values{};
                    for (std::size_t i = 0; i < 4; ++i) {
                        values[i] = static_cast<int>(list.At(i).AsInt64(path + "." + key));
                    }
                    return values;
                };
                if (node.HasMember("border")) {
                    const auto b = four("border");
                    // Negative borders become 0, so [-3, 8, 8, 8] is kept as 0, 8, 8, 8.
                    entry.border = {std::max(0, b[0]), std::max(0, b[1]), std::max(0, b[2]),
                                    std::max(0, b[3])};
                }
                if (node.HasMember("sheet")) {
                    entry.sheet = node.Member("sheet").AsString(path + ".sheet");
                    const auto r = four("rect");
                    entry.rect = PixelRect{r[0], r[1], r[2], r[3]};
                    sheets.insert(entry.sheet);
                }
                entries.emplace(name, std::move(entry));
            }
        } catch (const common::json::JsonError& e) {
            warnings.push_back("Sprite index unreadable: " + index.string() + ": " + e.what());
        }
    }

    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
        // The comparison is case-sensitive: "coin.PNG" is passed over.
        if (item.is_regular_file() && item.path().extension() == ".png") {
            files.push_back(item.path());
        }
    }
    // Directory order is unspecified; sorting gives the warnings below a stable order.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::shared_ptr<const Image>> images;
    for (const auto& file : files) {
        std::string error;
        std::optional<Image> image = decoder.Decode(file, &error);
        if (!image) {
            // One bad picture does not stop the others. If it was a sheet, each sprite cut from it
            // is also reported below as having no sheet.
            warnings.push_back("Sprite file unreadable: " + file.string() + ": " + error);
            continue;
        }
        // Keyed with the extension, because the index names sheets that way ("sheet.png"); the
        // sprite name drops it later.
        images.emplace(file.filename().string(), std::make_shared<const Image>(std::move(*image)));
    }
    for (const auto& [fileName, image] : images) {
        if (sheets.count(fileName) != 0) {
            continue;  // cut into the sprites that name it below
        }
        const std::string name = std::filesystem::path(fileName).stem().string();
        const auto entry = entries.find(name);
        atlas.Add(name, Sprite::Whole(image, entry != entries.end() && !entry->second.rect
                                                 ? entry->second.border
                                                 : SpriteBorder{}));
    }
    // Runs after the whole pictures, so a cut sprite replaces a PNG's sprite of the same name.
    for (const auto& [name, entry] : entries) {
        if (!entry.rect) {
            continue;
        }
        const auto sheet = images.find(entry.sheet);
        const PixelRect& r = *entry.rect;
        if (sheet == images.end()) {
            warnings.push_back("Sprite " + dir.filename().string() + "/" + name + ": no sheet " +
                               entry.sheet);
            continue;
        }
        // A rect that leaves its sheet would read past the pixels: refuse it.
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > sheet->second->width() ||
            r.y + r.h > sheet->second->height()) {
            warnings.push_back("Sprite " + dir.filename().string() + "/" + name +
                               ": rect outside its sheet " + entry.sheet);
            continue;
        }
        Sprite sprite;
        // Sprites of one sheet share a single Image, which lets HalveAhead recognise them by
        // pointer.
        sprite.image = sheet->second;
        sprite.region = r;
        sprite.border = entry.border;
        atlas.Add(name, std::move(sprite));
    }
}

}  // namespace

Image MakePlaceholderImage() {
    constexpr int SIZE = 16;
    constexpr int CELL = 4;
    Image image(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Adds the cell column and row: pixel (5, 6) is in cell (1, 1), sum 2, magenta; pixel
            // (4, 0) is in cell (1, 0), sum 1, black.
            const bool magenta = ((x / CELL) + (y / CELL)) % 2 == 0;
            image.Set(x, y, magenta ? Rgba8{255, 0, 255, 255} : Rgba8{0, 0, 0, 255});
        }
    }
    return image;
}

SpriteLibrary::SpriteLibrary(std::filesystem::path spritesFolder, const ImageDecoder* decoder,
                             const GlyphRasterizer* glyphs)
    : folder_(std::move(spritesFolder)), decoder_(decoder), glyphs_(glyphs) {
    placeholder_ = Sprite::Whole(std::make_shared<const Image>(MakePlaceholderImage()));
    placeholder_.placeholder = true;
}

void SpriteLibrary::RegisterBuilder(std::string atlasName, Builder builder) {
    // A second builder for the same name replaces the first.
    builders_.insert_or_assign(std::move(atlasName), std::move(builder));
}

const SpriteAtlas& SpriteLibrary::Atlas(std::string_view atlasName) {
    return Load(atlasName);
}

// Whatever Install makes is stored, even an empty atlas for an unknown name, so later lookups
// neither read the folder nor warn about the atlas again.
SpriteAtlas& SpriteLibrary::Load(std::string_view atlasName) {
    if (const auto it = atlases_.find(atlasName); it != atlases_.end()) {
        return *it->second;
    }
    if (folder_.empty() || decoder_ == nullptr) {
        // Still goes through Install, so a registered builder draws its art when there are no
        // files to read.
        AtlasFiles none;
        none.atlas = std::string(atlasName);
        return Install(std::move(none));
    }
    return Install(ReadFiles(folder_, atlasName, *decoder_));
}

// Neither caller gets here with an atlas that is already stored. That must stay so: replacing one
// would destroy it and leave dangling the references already handed out.
SpriteAtlas& SpriteLibrary::Install(AtlasFiles files) {
    auto atlas = std::make_unique<SpriteAtlas>(files.atlas);
    bool found = false;
    if (const auto builder = builders_.find(files.atlas); builder != builders_.end()) {
        builder->second(*atlas, glyphs_);
        found = true;
    }
    if (files.found) {
        found = true;
        // Files replace drawn sprites of the same name.
        if (files.sprites) {
            for (const std::string& name : files.sprites->Names()) {
                atlas->Add(name, *files.sprites->Find(name));
            }
        }
    }
    // ReadFiles only collects its warnings, since it may run on another thread; they are logged
    // here.
    for (const std::string& warning : files.warnings) {
        Log::Warning(warning);
    }
    if (!found) {
        Log::Warning("Sprite atlas not found: \"" + files.atlas + "\"");
    }
    // Taken before the move: the atlas lives on the heap, so the reference holds when its
    // unique_ptr moves into the map.
    SpriteAtlas& ref = *atlas;
    atlases_.insert_or_assign(files.atlas, std::move(atlas));
    return ref;
}

bool SpriteLibrary::Adopt(AtlasFiles files) {
    if (IsLoaded(files.atlas)) {
        return false;
    }
    Install(std::move(files));
    return true;
}

// A missing folder is not a warning here: `found` stays false and `sprites` null, and Install
// complains only if there is no builder either.
AtlasFiles SpriteLibrary::ReadFiles(const std::filesystem::path& spritesFolder,
                                    std::string_view atlasName, const ImageDecoder& decoder) {
    AtlasFiles files;
    files.atlas = std::string(atlasName);
    std::error_code ec;
    const std::filesystem::path dir = spritesFolder / files.atlas;
    // With an empty folder path, `dir` would be relative to the working directory, hence the
    // check.
    if (spritesFolder.empty() || !std::filesystem::is_directory(dir, ec)) {
        return files;
    }
    files.found = true;
    files.sprites = std::make_unique<SpriteAtlas>(files.atlas);
    ReadFolder(dir, decoder, *files.sprites, files.warnings);
    return files;
}

void SpriteLibrary::HalveAhead(AtlasFiles& files) {
    if (!files.sprites) {
        return;
    }
    // Keyed by image, so a sheet cut into 40 sprites is halved once and all 40 share the result.
    std::map<const Image*, std::shared_ptr<const ImageHalves>> made;
    // Find gives only const sprites, so changed copies are gathered in a new atlas that then
    // replaces the old one.
    SpriteAtlas halved(files.atlas);
    for (const std::string& name : files.sprites->Names()) {
        Sprite sprite = *files.sprites->Find(name);
        if (sprite.image && !sprite.halves) {
            // A new key starts as a null pointer; filling it through the reference stores the
            // levels for the next sprite of this image.
            auto& halves = made[sprite.image.get()];
            if (!halves) {
                halves = std::make_shared<const ImageHalves>(
                    ImageHalves{sprite.image, HalveAll(*sprite.image)});
            }
            sprite.halves = halves;
        }
        halved.Add(name, std::move(sprite));
    }
    *files.sprites = std::move(halved);
}

std::vector<std::string> SpriteLibrary::FolderAtlasNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    if (folder_.empty() || decoder_ == nullptr || !std::filesystem::is_directory(folder_, ec)) {
        return names;
    }
    for (const auto& item : std::filesystem::directory_iterator(folder_, ec)) {
        if (item.is_directory(ec)) {
            names.push_back(item.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

const Sprite& SpriteLibrary::Get(std::string_view atlasName, std::string_view spriteName) {
    if (const Sprite* sprite = Load(atlasName).Find(spriteName)) {
        return *sprite;
    }
    std::string key = std::string(atlasName) + "/" + std::string(spriteName);
    // insert reports true only the first time a key goes in, which limits the warning to one per
    // pair.
    if (warned_.insert(key).second) {
        Log::Warning("Missing sprite \"" + key + "\": drawing the placeholder");
    }
    return placeholder_;
}

bool SpriteLibrary::Has(std::string_view atlasName, std::string_view spriteName) {
    // May load the atlas, with all the reading and drawing that takes; only Get's warning about
    // the sprite is avoided.
    return Load(atlasName).Find(spriteName) != nullptr;
}

}  // namespace engine
