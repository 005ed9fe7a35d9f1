#pragma once
// Where the camera stands to show a whole board at once: the board, a square around the
// ground's origin, as large as a band of the frame allows and in the band's middle. The band
// is the part of the frame the HUD leaves open (below the top bar, above the roll button), so
// a small board neither hides under the HUD nor leaves the open part empty.

#include "engine/core/Math.h"
#include "engine/render/PerspectiveCamera.h"

namespace play {

// Rows `top` to `bottom` of the frame (pixels, y down), kept `side` pixels clear of its left
// and right edges.
struct FrameBand {
    float top, bottom, side;
};

// The position, straight behind the origin (x = 0), from which `camera` (its rotation, field
// of view and viewport; heading 0, pitched down) shows the square of half size `half` on the
// ground within `band`: its far and near edges at equal distances from the band's top and
// bottom, and either those edges on the band's rows or its widest corners on the band's sides.
engine::Vec3 FrameSquare(engine::PerspectiveCamera camera, float half, FrameBand band);

}  // namespace play
