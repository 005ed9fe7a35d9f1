#include "game/play/BoardFraming.h"

#include <algorithm>
#include <optional>

namespace play {

namespace {

// The camera position that puts the middle of the square's far edge on row `farRow` and the
// middle of its near edge on row `nearRow`; nullopt when a row looks above the horizon.
std::optional<engine::Vec3> PlaceEdges(engine::PerspectiveCamera camera, float half, float farRow,
                                       float nearRow) {
    camera.position = {};
    const float column = camera.viewport.x + camera.viewport.w / 2;
    const engine::Vec3 toFar = camera.ScreenPointToRay({column, farRow}).direction;
    const engine::Vec3 toNear = camera.ScreenPointToRay({column, nearRow}).direction;
    if (toFar.y > -1e-4f || toNear.y > -1e-4f) {
        return std::nullopt;
    }
    // position + a * toFar = (0, 0, half) and position + b * toNear = (0, 0, -half): the two
    // rays meet the ground at the same height, b = a * toFar.y / toNear.y, and 2 * half apart.
    const float depth = toFar.z - toFar.y * toNear.z / toNear.y;
    if (depth <= 1e-6f) {
        return std::nullopt;
    }
    const float a = 2 * half / depth;
    return engine::Vec3{0, -a * toFar.y, half - a * toFar.z};
}

bool WithinSides(engine::PerspectiveCamera camera, float half, float side) {
    const float left = camera.viewport.x + side;
    const float right = camera.viewport.x + camera.viewport.w - side;
    for (const float x : {-half, half}) {
        for (const float z : {-half, half}) {
            const auto p = camera.Project({x, 0, z});
            if (!p || p->screen.x < left - 1e-3f || p->screen.x > right + 1e-3f) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

engine::Vec3 FrameSquare(engine::PerspectiveCamera camera, float half, FrameBand band) {
    const engine::Vec3 unchanged = camera.position;
    const float middle = (band.top + band.bottom) / 2;
    // The square's height in the frame grows with its width, so the tallest that keeps its
    // corners within the sides is found by halving the interval.
    float fits = 0;
    float tooTall = band.bottom - band.top;
    std::optional<engine::Vec3> best;
    for (int i = 0; i < 40; ++i) {
        const float height = i == 0 ? tooTall : (fits + tooTall) / 2;
        const auto at = PlaceEdges(camera, half, middle - height / 2, middle + height / 2);
        bool ok = false;
        if (at) {
            camera.position = *at;
            ok = WithinSides(camera, half, band.side);
        }
        if (ok) {
            fits = height;
            best = at;
            if (i == 0) {
                break;
            }
        } else {
            tooTall = height;
        }
    }
    // Nothing fits (no row of the band sees the ground): the camera stays.
    return best.value_or(unchanged);
}

}  // namespace play
