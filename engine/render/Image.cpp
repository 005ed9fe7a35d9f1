/*
 * Checks a picture's size and allocates its zeroed pixels.
 */
#include "engine/render/Image.h"

#include <stdexcept>

namespace engine {

Image::Image(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("an image cannot have a negative size");
    }
    // Widened before multiplying, so 50000 x 50000 does not overflow int.
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

}  // namespace engine
