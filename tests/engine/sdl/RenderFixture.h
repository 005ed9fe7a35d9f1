#pragma once
// Real fonts, the real sprite library with our drawn art, and a software canvas: what the
// headless game draws with. One font set for the whole test binary (opening fonts is the slow
// part); a fresh canvas and library per test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/art/BuiltinArt.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/sdl/SoftwareCanvas.h"
#include "engine/sdl/TtfFonts.h"

namespace engine::sdl::testing {

inline const TtfFonts& SharedFonts() {
    static const TtfFonts fonts;
    return fonts;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class RenderTest : public ::testing::Test {
protected:
    RenderTest() : sprites_(std::filesystem::path(), &decoder_, &SharedFonts()) {
        art::RegisterBuiltinArt(sprites_);
    }

    std::unique_ptr<SoftwareCanvas> Canvas(int width = 540, int height = 960) {
        return std::make_unique<SoftwareCanvas>(width, height, SharedFonts(), sprites_);
    }

    SdlImageDecoder decoder_;
    SpriteLibrary sprites_;
};

// Whether two colours are within `tolerance` per channel (blending rounds).
::testing::AssertionResult Near(Rgba8 actual, Rgba8 expected, int tolerance = 3);

inline Rgba8 Opaque(unsigned rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}

}  // namespace engine::sdl::testing
