#pragma once
// Reads back what a driver screenshot shows: the colour of one pixel of a PNG file.

#include <filesystem>
#include <optional>

namespace driver_tests {

// The pixel at (`x`, `y`) as 0xRRGGBB; empty when the file is not a readable picture or the
// point lies outside it.
std::optional<unsigned> PngPixel(const std::filesystem::path& file, int x, int y);

}  // namespace driver_tests
