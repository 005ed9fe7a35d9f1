/*
 * Gives the drawing tests a scratch folder tied to an object's lifetime and a pixel comparison
 * that prints both colours on failure. The constructor creates the folder and the destructor
 * deletes it with its contents, so files must be read back while the object is in scope.
 */
#include "tests/engine/sdl/RenderFixture.h"

#include <cstdlib>
#include <random>
#include <sstream>

namespace engine::sdl::testing {

TempFolder::TempFolder() {
    std::random_device device;
    std::ostringstream name;
    name << "quorvale-render-" << std::hex << device() << device();
    path_ = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

::testing::AssertionResult Near(Rgba8 actual, Rgba8 expected, int tolerance) {
    auto close = [tolerance](std::uint8_t a, std::uint8_t b) {
        return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= tolerance;
    };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    // The int casts make the channels print as numbers, since a uint8_t streams as a character.
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << ") is not near (" << int(expected.r) << ", " << int(expected.g)
           << ", " << int(expected.b) << ", " << int(expected.a) << ")";
}

}  // namespace engine::sdl::testing
