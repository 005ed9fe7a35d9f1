// Framing a whole board in the open part of the frame: as large as the band allows, in its
// middle, whatever the board's size, the camera's pitch or the band.
#include "game/play/BoardFraming.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(BoardFraming, TheSquareFillsTheBandAsFarAsItsWidthAllowsAndSitsInItsMiddle) {
    struct Case {
        const char* name;
        float half, pitch, fieldOfView;
        play::FrameBand band;
    };
    const Case cases[] = {
        {"a partner board from the steep view", 2.1f, 70, 60, {96, 712, 8}},
        {"a partner board from the main board's pitch", 2.1f, 55, 60, {96, 712, 8}},
        {"straight down", 2.1f, 90, 60, {96, 712, 8}},
        {"a wide, low band: the rows hold it", 2.1f, 70, 60, {300, 500, 8}},
        {"a larger board, a narrower lens", 3.6f, 62, 45, {120, 760, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PerspectiveCamera camera;
        camera.rotationDegrees = {c.pitch, 0, 0};
        camera.fieldOfViewDegrees = c.fieldOfView;
        camera.position = play::FrameSquare(camera, c.half, c.band);
        EXPECT_FLOAT_EQ(camera.position.x, 0);
        float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
        for (const float x : {-c.half, c.half}) {
            for (const float z : {-c.half, c.half}) {
                const auto p = camera.Project({x, 0, z});
                ASSERT_TRUE(p.has_value());
                top = std::min(top, p->screen.y);
                bottom = std::max(bottom, p->screen.y);
                left = std::min(left, p->screen.x);
                right = std::max(right, p->screen.x);
            }
        }
        // Within the band, the gaps above and below equal.
        EXPECT_GE(top, c.band.top - 0.5f);
        EXPECT_LE(bottom, c.band.bottom + 0.5f);
        EXPECT_NEAR(top - c.band.top, c.band.bottom - bottom, 1.0f);
        EXPECT_GE(left, c.band.side - 0.5f);
        EXPECT_LE(right, 540 - c.band.side + 0.5f);
        // As large as allowed: it touches the sides or the band's rows.
        const bool sides = left - c.band.side < 1.0f && 540 - c.band.side - right < 1.0f;
        const bool rows = top - c.band.top < 1.0f;
        EXPECT_TRUE(sides || rows) << "left " << left << " right " << right << " top " << top;
    }
}

TEST(BoardFraming, ACameraThatSeesNoGroundStaysWhereItIs) {
    engine::PerspectiveCamera camera;
    camera.position = {1, 2, 3};
    camera.rotationDegrees = {-45, 0, 0};  // looking up: no row of the frame meets the ground
    const engine::Vec3 p = play::FrameSquare(camera, 2, {96, 712, 8});
    EXPECT_EQ(p, camera.position);
}

}  // namespace
