#pragma once
// Font metrics for tests: every character (UTF-8 code point) advances half the font size,
// in every style; lines are 1.25 sizes apart and the ascent is 0.8 of the size. Simple
// enough that a test can work out where each word lands.

#include <string>

#include "engine/render/DrawList.h"

namespace testing_fonts {

class FixedFonts final : public engine::FontMetrics {
public:
    float MeasureWidth(const std::string& utf8, float size, engine::FontStyle) const override {
        float n = 0;
        for (char c : utf8) {
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1.0f : 0.0f;
        }
        return n * size * 0.5f;
    }
    float LineHeight(float size) const override { return size * 1.25f; }
    float Ascent(float size) const override { return size * 0.8f; }
};

}  // namespace testing_fonts
