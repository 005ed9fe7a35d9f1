// The software renderer draws a DrawList into pixels: colours, corners, clips, letterboxing,
// images with their fill methods, meshes and text.

#include <gtest/gtest.h>

#include "engine/render/PerspectiveCamera.h"
#include "engine/sdl/DrawListRenderer.h"
#include "tests/engine/sdl/RenderFixture.h"

namespace engine::sdl::testing {
namespace {

// Each of these colours has unequal red, green and blue bytes, so swapped channels would show as a
// mismatch.
constexpr unsigned BACKGROUND = 0x102030;
constexpr unsigned RED = 0xe03020;
constexpr unsigned BLUE = 0x2040e0;

// Gives a list with a known clear colour, which lets a test tell an untouched pixel from a drawn
// one.
DrawList Frame() {
    DrawList list;
    list.clearColor = Color::Hex(BACKGROUND);
    return list;
}

TEST_F(RenderTest, RectFillsItsAreaAndNothingElse) {
    auto canvas = Canvas();
    DrawList list = Frame();
    // The rect covers x from 100 up to but not including 180, and y from 200 up to 240. Pixel
    // (179, 239) is therefore its last one, while column 180 and row 240 already belong to the
    // background.
    list.Add(DrawRect{{100, 200, 80, 40}, Color::Hex(RED)});
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(140, 220), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(100, 200), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(179, 239), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(180, 220), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(140, 240), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(5, 5), Opaque(BACKGROUND)));
}

TEST_F(RenderTest, TranslucentRectBlendsOverWhatIsBelow) {
    auto canvas = Canvas();
    DrawList list = Frame();
    list.Add(DrawRect{{0, 0, 100, 100}, Color::Hex(0xffffff)});
    // Half of white under half of black gives 127.5 per channel. The expected 0x80 is 128, and the
    // tolerance of 2 leaves room for rounding in the blend.
    list.Add(DrawRect{{0, 0, 100, 100}, Color::Hex(0x000000, 0.5f)});
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(50, 50), Opaque(0x808080), 2));
}

TEST_F(RenderTest, RoundedCornersLeaveTheCornerOutAndTheEdgesIn) {
    auto canvas = Canvas();
    DrawList list = Frame();
    // With a radius of 30 the top-left arc is centred on (130, 130). The centre of pixel (101,
    // 101) is about 40 away and falls outside the arc, while that of (112, 112) is about 25 away
    // and stays inside.
    list.Add(DrawRect{{100, 100, 200, 100}, Color::Hex(BLUE), 30});
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(101, 101), Opaque(BACKGROUND)));  // cut corner
    EXPECT_TRUE(Near(canvas->PixelAt(298, 198), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(101, 150), Opaque(BLUE)));  // straight edge
    EXPECT_TRUE(Near(canvas->PixelAt(200, 101), Opaque(BLUE)));
    EXPECT_TRUE(Near(canvas->PixelAt(200, 150), Opaque(BLUE)));
    EXPECT_TRUE(Near(canvas->PixelAt(112, 112), Opaque(BLUE)));  // inside the corner's arc
}

TEST_F(RenderTest, ClipRectsCutDrawingAndNest) {
    auto canvas = Canvas();
    DrawList list = Frame();
    // Pushes and pops are entries in the list, so a clip affects just what is added between them.
    // The three rects lie in separate bands of y, which lets one render show two clips, one clip
    // and none.
    list.PushClip({0, 0, 200, 960});
    list.PushClip({100, 0, 300, 960});  // intersects to x in [100, 200)
    list.Add(DrawRect{{0, 100, 540, 100}, Color::Hex(RED)});
    list.PopClip();
    list.Add(DrawRect{{0, 300, 540, 100}, Color::Hex(BLUE)});  // only the outer clip
    list.PopClip();
    list.Add(DrawRect{{0, 500, 540, 100}, Color::Hex(RED)});  // no clip
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(50, 150), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(150, 150), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(250, 150), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(50, 350), Opaque(BLUE)));
    EXPECT_TRUE(Near(canvas->PixelAt(250, 350), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(500, 550), Opaque(RED)));
}

TEST_F(RenderTest, EmptyClipHidesEverything) {
    auto canvas = Canvas();
    DrawList list = Frame();
    list.PushClip({0, 0, 100, 100});
    // An empty intersection has to remain a clip that admits nothing. If it were taken for the
    // absence of a clip, the rect below would cover the whole frame. The two probes lie one in
    // each clip, so falling back to either clip alone would show as well.
    list.PushClip({200, 200, 50, 50});  // no overlap with the outer clip
    list.Add(DrawRect{{0, 0, 540, 960}, Color::Hex(RED)});
    list.PopClip();
    list.PopClip();
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(50, 50), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(220, 220), Opaque(BACKGROUND)));
}

TEST_F(RenderTest, WiderSurfaceLetterboxesTheFrameWithBlackBars) {
    // 1080x960: the frame keeps scale 1 and sits in the middle, bars of 270 each side.
    auto canvas = Canvas(1080, 960);
    DrawList list = Frame();
    list.Add(DrawRect{{0, 0, 10, 10}, Color::Hex(RED)});
    list.PushClip({100, 100, 50, 50});  // clips stay in the frame's coordinates
    list.Add(DrawRect{{0, 0, 540, 960}, Color::Hex(BLUE)});
    list.PopClip();
    canvas->Render(list);
    // The clip spans x 100 to 150 in the frame, which is 370 to 420 on the surface. Column 390 is
    // inside it and 430 is not. Without the bar's offset the clip would end at 150 and hide the
    // blue at 390.
    EXPECT_TRUE(Near(canvas->PixelAt(270 + 120, 120), Opaque(BLUE)));
    EXPECT_TRUE(Near(canvas->PixelAt(270 + 160, 120), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(100, 480), Opaque(0x000000)));
    EXPECT_TRUE(Near(canvas->PixelAt(1000, 480), Opaque(0x000000)));
    EXPECT_TRUE(Near(canvas->PixelAt(275, 5), Opaque(RED)));
    // The clear colour belongs to the frame alone: its middle shows the background, while the bars
    // stay black.
    EXPECT_TRUE(Near(canvas->PixelAt(540, 480), Opaque(BACKGROUND)));
}

TEST_F(RenderTest, LargerSurfaceScalesTheFrame) {
    // 1080x1920: twice the logical size, no bars.
    auto canvas = Canvas(1080, 1920);
    DrawList list = Frame();
    // At scale 2 the rect covers 200 to 300 on the surface in both directions. Position and size
    // must both scale: (205, 205) would miss a rect that was only enlarged from its centre at
    // (125, 125).
    list.Add(DrawRect{{100, 100, 50, 50}, Color::Hex(RED)});
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(250, 250), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(205, 205), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(310, 250), Opaque(BACKGROUND)));
    // A pixel near the bottom edge shows the clear colour, so the scaled frame reaches all the way
    // down with no black bar.
    EXPECT_TRUE(Near(canvas->PixelAt(5, 1915), Opaque(BACKGROUND)));
}

TEST_F(RenderTest, ImageTakesItsTint) {
    auto canvas = Canvas();
    DrawList list = Frame();
    // The tint multiplies the sprite's colour, so a white sprite comes out in exactly the tint.
    // The image ends at x = 164, which leaves the probe at 170 outside.
    list.Add(DrawImage{{100, 100, 64, 64}, {"ui", "white"}, Color::Hex(BLUE)});
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(132, 132), Opaque(BLUE)));
    EXPECT_TRUE(Near(canvas->PixelAt(170, 132), Opaque(BACKGROUND)));
}

struct FillCase {
    // Also becomes the suffix of the test's name, so it must be unique within the suite and made
    // of letters, digits or underscores.
    const char* name;
    FillMethod method;
    float amount;
    // Offsets from the image's top-left corner; the test adds 100 to each.
    std::vector<std::pair<int, int>> filled;  // points in a 100x100 image at (100, 100)
    std::vector<std::pair<int, int>> empty;
};

// RenderTest already brings the gtest fixture base, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in that base twice.
class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FillsThePartGivenByItsMethod) {
    const FillCase& c = GetParam();
    auto canvas = Canvas();
    DrawList list = Frame();
    list.Add(DrawImage{{100, 100, 100, 100}, {"ui", "white"}, Color::Hex(RED), c.amount, c.method});
    canvas->Render(list);
    for (auto [x, y] : c.filled) {
        EXPECT_TRUE(Near(canvas->PixelAt(100 + x, 100 + y), Opaque(RED))) << x << "," << y;
    }
    for (auto [x, y] : c.empty) {
        EXPECT_TRUE(Near(canvas->PixelAt(100 + x, 100 + y), Opaque(BACKGROUND))) << x << "," << y;
    }
}

// The points sit on both sides of each limit. A horizontal amount of 0.3 fills x below 30, so 25
// is drawn and 40 is not. A vertical amount of 0.25 fills the lowest 25 rows, from y = 75, so 80
// is drawn and 60 is not. A radial amount of 0.75 sweeps 270 degrees clockwise and leaves out just
// the top-left quadrant.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(FillCase{"HorizontalFromTheLeft",
                               FillMethod::Horizontal,
                               0.3f,
                               {{5, 50}, {25, 90}},
                               {{40, 50}, {95, 10}}},
                      FillCase{"VerticalFromTheBottom",
                               FillMethod::Vertical,
                               0.25f,
                               {{50, 95}, {10, 80}},
                               {{50, 60}, {50, 5}}},
                      // A quarter: from 12 o'clock clockwise to 3 o'clock, the top-right quadrant.
                      FillCase{"RadialClockwiseFromTheTop",
                               FillMethod::Radial360,
                               0.25f,
                               {{75, 25}, {95, 5}},
                               {{25, 25}, {25, 75}, {75, 75}}},
                      FillCase{"RadialPastHalf",
                               FillMethod::Radial360,
                               0.75f,
                               {{75, 25}, {75, 75}, {25, 75}},
                               {{25, 25}}},
                      FillCase{
                          "NoneIgnoresTheAmount", FillMethod::None, 0.1f, {{5, 5}, {95, 95}}, {}}),
    [](const ::testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

TEST_F(RenderTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    // The 64x32 pill in a 200x200 rect keeps 2:1: 200x100, centred vertically.
    auto canvas = Canvas();
    DrawList list = Frame();
    DrawImage image{{100, 100, 200, 200}, {"ui", "pill"}, Color::Hex(RED)};
    // The fitted image covers y from 150 to 250. The probes at 140 and 260 are inside the
    // requested rect but outside the fitted image, so a sprite stretched to the full rect would
    // fail there.
    image.preserveAspect = true;
    list.Add(image);
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(200, 200), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(200, 140), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(200, 260), Opaque(BACKGROUND)));
}

TEST_F(RenderTest, RotationTurnsClockwiseAboutTheCentre) {
    // A 200x20 bar turned 90 degrees stands upright through its centre.
    auto canvas = Canvas();
    DrawList list = Frame();
    // The bar's centre is (200, 300), so after the turn it covers x 190 to 210 and y 200 to 400.
    // The probes at y 220 and 380 lie outside the unturned bar, and (120, 300) lies inside it, so
    // both the new place and the old one are checked.
    DrawImage image{{100, 290, 200, 20}, {"ui", "white"}, Color::Hex(RED)};
    image.rotationDegrees = 90;
    list.Add(image);
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(200, 220), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(200, 380), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(120, 300), Opaque(BACKGROUND)));
}

TEST_F(RenderTest, SlicedSpriteKeepsItsCornersWhenStretched) {
    // The button's corners stay 16 px round at 400x100 instead of growing with the rect.
    auto canvas = Canvas();
    DrawList list = Frame();
    // The rect starts at (50, 50), so (70, 70) is 20 px in from both edges, beyond a 16 px corner.
    // The probe at (250, 52) shows that the stretched middle part still reaches the top edge.
    list.Add(DrawImage{{50, 50, 400, 100}, {"ui", "button"}, Color::Hex(BLUE)});
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(51, 51), Opaque(BACKGROUND)));
    EXPECT_TRUE(Near(canvas->PixelAt(70, 70), Opaque(BLUE)));  // stretched it would be cut
    EXPECT_TRUE(Near(canvas->PixelAt(250, 100), Opaque(BLUE)));
    EXPECT_TRUE(Near(canvas->PixelAt(250, 52), Opaque(BLUE)));
}

TEST_F(RenderTest, FlatMeshDrawsItsTriangles) {
    auto canvas = Canvas();
    DrawList list = Frame();
    DrawMesh mesh;
    const Color color = Color::Hex(RED);
    // The long side runs along x + y = 400. Point (150, 150) sums to 300 and is inside; (280, 280)
    // sums to 560 and is outside, yet within the bounding box, so filling the whole box would be
    // caught.
    mesh.vertices = {{{100, 100}, {}, color}, {{300, 100}, {}, color}, {{100, 300}, {}, color}};
    mesh.indices = {0, 1, 2};
    list.Add(mesh);
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(150, 150), Opaque(RED)));
    EXPECT_TRUE(Near(canvas->PixelAt(280, 280), Opaque(BACKGROUND)));
}

// One-colour meshes are filled as runs of pixels: written straight into the canvas's surface
// when opaque and unscaled by bars, drawn as rectangles otherwise. Each way must cover exactly
// the pixels whose centres are inside, blend a translucent mesh once where its triangles
// meet, and keep the list's order with what is drawn before and after.
struct FlatCase {
    const char* name;
    int width, height;  // the canvas; the frame's scale and bars follow from it
    float alpha;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FlatCase.
void PrintTo(const FlatCase& c, std::ostream* out) {
    *out << c.name;
}

class FlatMeshTest : public RenderTest, public ::testing::WithParamInterface<FlatCase> {
protected:
    // The surface pixel at the centre of logical pixel (x, y).
    Rgba8 At(const SoftwareCanvas& canvas, int x, int y) const {
        // The smaller ratio wins, so the whole frame fits. A 700x960 canvas gives min(1.296, 1) =
        // 1 and side bars of (700 - 540) / 2 = 80; a 1080x1920 one gives 2 and no bars.
        const float s = std::min(static_cast<float>(canvas.width()) / 540.0f,
                                 static_cast<float>(canvas.height()) / 960.0f);
        const float ox = (static_cast<float>(canvas.width()) - 540.0f * s) / 2.0f;
        const float oy = (static_cast<float>(canvas.height()) - 960.0f * s) / 2.0f;
        // Adding half a pixel before scaling aims at the middle of the logical pixel, away from
        // its edges. At scale 2 without bars, logical (150, 140) becomes surface (301, 281).
        return canvas.PixelAt(static_cast<int>(ox + (static_cast<float>(x) + 0.5f) * s),
                              static_cast<int>(oy + (static_cast<float>(y) + 0.5f) * s));
    }
    // The rectangle x0..x1, y0..y1 as two triangles sharing its diagonal.
    static DrawMesh TwoTriangles(float x0, float y0, float x1, float y1, Color color) {
        DrawMesh mesh;
        mesh.vertices = {{{x0, y0}, {}, color},
                         {{x1, y0}, {}, color},
                         {{x1, y1}, {}, color},
                         {{x0, y1}, {}, color}};
        // Both triangles use vertices 0 and 2, so their common edge has identical end points and
        // can leave no gap between them.
        mesh.indices = {0, 1, 2, 0, 2, 3};
        return mesh;
    }
};

TEST_P(FlatMeshTest, CoversThePixelsInsideOnceAndNothingElse) {
    const FlatCase& c = GetParam();
    auto canvas = Canvas(c.width, c.height);
    DrawList list = Frame();
    list.Add(TwoTriangles(100, 100, 200, 180, Color::Hex(0xffffff, c.alpha)));
    canvas->Render(list);
    // The reference colour is read from the canvas instead of computed, which lets the same checks
    // serve opaque and translucent cases.
    const Rgba8 inside = At(*canvas, 150, 140);
    EXPECT_FALSE(Near(inside, Opaque(BACKGROUND))) << "the mesh is drawn";
    // Along the shared diagonal the colour is the same as anywhere inside.
    for (int i = 0; i < 100; i += 7) {
        // The diagonal falls 80 over a width of 100, hence the factor 8/10: at i = 49 the probe is
        // (149, 139). A translucent mesh blended twice there would be lighter than the reference,
        // and a gap would show the background.
        EXPECT_TRUE(Near(At(*canvas, 100 + i, 100 + i * 8 / 10), inside, 1)) << "diagonal at " << i;
    }
    // The far edges are exclusive, so 199 and 179 are the last column and row covered.
    for (auto [x, y] : {std::pair{100, 100}, {199, 100}, {100, 179}, {199, 179}}) {
        EXPECT_TRUE(Near(At(*canvas, x, y), inside, 1)) << "corner pixel " << x << "," << y;
    }
    // One pixel beyond each of the four sides. Their centres, such as x = 99.5 and 200.5, are just
    // outside the mesh, so coverage rounded outwards would show here.
    for (auto [x, y] : {std::pair{99, 140}, {200, 140}, {150, 99}, {150, 180}}) {
        EXPECT_TRUE(Near(At(*canvas, x, y), Opaque(BACKGROUND), 1))
            << "outside pixel " << x << "," << y;
    }
}

TEST_P(FlatMeshTest, KeepsTheOrderOfTheListAndItsClip) {
    const FlatCase& c = GetParam();
    auto canvas = Canvas(c.width, c.height);
    DrawList list = Frame();
    list.Add(DrawRect{{0, 0, 300, 300}, Color::Hex(BLUE)});
    list.PushClip({0, 0, 250, 250});
    // The mesh reaches 300 but the clip ends at 250, so at (270, 270) the blue rect must remain
    // visible.
    list.Add(TwoTriangles(100, 100, 300, 300, Color::Hex(RED, c.alpha)));
    list.PopClip();
    // Overlaps the mesh from 180 to 220. A mesh drawn too late would cover it at (190, 190), and
    // one drawn too early would be hidden by the blue rect at (150, 150).
    list.Add(DrawRect{{180, 180, 40, 40}, Color::Hex(0x00ff00)});
    canvas->Render(list);
    EXPECT_TRUE(Near(At(*canvas, 50, 50), Opaque(BLUE))) << "the rect drawn first";
    // Compared only for being different, because a translucent mesh leaves a mix of red and blue
    // here.
    EXPECT_FALSE(Near(At(*canvas, 150, 150), Opaque(BLUE))) << "the mesh over it";
    EXPECT_TRUE(Near(At(*canvas, 190, 190), Opaque(0x00ff00))) << "the rect drawn last";
    EXPECT_TRUE(Near(At(*canvas, 270, 270), Opaque(BLUE))) << "the mesh clipped";
    EXPECT_TRUE(Near(At(*canvas, 400, 400), Opaque(BACKGROUND)));
}

// The unbarred opaque canvases, at scale 1 and 2, take the direct way of filling; translucency or
// bars lead to the rectangles. One case has both, so neither condition is tested only alone.
INSTANTIATE_TEST_SUITE_P(Canvases, FlatMeshTest,
                         ::testing::Values(FlatCase{"Opaque", 540, 960, 1.0f},
                                           FlatCase{"Translucent", 540, 960, 0.5f},
                                           FlatCase{"OpaqueScaled", 1080, 1920, 1.0f},
                                           FlatCase{"OpaqueLetterboxed", 700, 960, 1.0f},
                                           FlatCase{"TranslucentLetterboxed", 700, 960, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RenderTest, MeshWithAnIndexPastItsVerticesDrawsNothing) {
    auto canvas = Canvas();
    DrawList list = Frame();
    DrawMesh mesh;
    mesh.vertices = {{{100, 100}, {}, Color::Hex(RED)}, {{300, 100}, {}, Color::Hex(RED)}};
    // Index 7 points past the two vertices. The mesh must be dropped as a whole, because fetching
    // that vertex would read beyond the array.
    mesh.indices = {0, 1, 7};
    list.Add(mesh);
    canvas->Render(list);
    EXPECT_TRUE(Near(canvas->PixelAt(150, 110), Opaque(BACKGROUND)));
}

TEST_F(RenderTest, TiltedBoardQuadProjectsThroughTheCamera) {
    // A 10x10 board on the ground seen from above and behind: it lands in the frame as a
    // trapezoid, wider at the bottom (nearer) than at the top.
    PerspectiveCamera camera;
    // Eight up and eight back with a downward tilt of 45 degrees puts the origin, the board's
    // middle, on the view axis.
    camera.position = {0, 8, -8};
    camera.rotationDegrees = {45, 0, 0};
    DrawMesh mesh;
    mesh.sprite = {"ui", "white"};
    // The corners go round the board: far left, far right, near right, near left. Swapping two
    // neighbours would cross the quad's edges.
    AddWorldQuad(mesh, camera, {Vec3{-5, 0, 5}, Vec3{5, 0, 5}, Vec3{5, 0, -5}, Vec3{-5, 0, -5}},
                 {0, 0, 1, 1}, Color::Hex(BLUE));
    ASSERT_FALSE(mesh.indices.empty());
    const auto farLeft = camera.Project({-5, 0, 5});
    const auto farRight = camera.Project({5, 0, 5});
    const auto nearLeft = camera.Project({-5, 0, -5});
    const auto nearRight = camera.Project({5, 0, -5});
    // Project gives no value for a point it cannot show, so all four are checked before they are
    // dereferenced.
    ASSERT_TRUE(farLeft && farRight && nearLeft && nearRight);
    EXPECT_LT(farRight->screen.x - farLeft->screen.x, nearRight->screen.x - nearLeft->screen.x);
    // Screen y grows downwards, so the far edge has the smaller value.
    EXPECT_LT(farLeft->screen.y, nearLeft->screen.y);

    auto canvas = Canvas();
    DrawList list = Frame();
    list.Add(mesh);
    canvas->Render(list);
    const auto centre = camera.Project({0, 0, 0});
    ASSERT_TRUE(centre);
    EXPECT_TRUE(Near(
        canvas->PixelAt(static_cast<int>(centre->screen.x), static_cast<int>(centre->screen.y)),
        Opaque(BLUE)));
    // Four pixels above the far edge must still be background, which shows that the board ends
    // where the camera projects that edge.
    EXPECT_TRUE(
        Near(canvas->PixelAt(270, static_cast<int>(farLeft->screen.y) - 4), Opaque(BACKGROUND)));
}

TEST_F(RenderTest, TextDrawsInItsColourAroundItsBaseline) {
    auto canvas = Canvas();
    DrawList list = Frame();
    list.Add(DrawText{100, 300, "HHHH", 40, FontStyle::Bold, Color::Hex(0xffffff)});
    canvas->Render(list);
    // Counts pixels instead of probing single ones, since the exact place of a stroke depends on
    // the font.
    int lit = 0;
    int below = 0;
    for (int y = 250; y < 300; ++y) {
        for (int x = 100; x < 200; ++x) {
            lit += Near(canvas->PixelAt(x, y), Opaque(0xffffff), 10) ? 1 : 0;
        }
    }
    // Starts two rows under the baseline at y = 300, leaving room for softened edges of the
    // strokes.
    for (int y = 302; y < 340; ++y) {
        for (int x = 100; x < 200; ++x) {
            below += Near(canvas->PixelAt(x, y), Opaque(BACKGROUND), 2) ? 0 : 1;
        }
    }
    // The band searched is 100 by 50 pixels, so 500 is a tenth of it.
    EXPECT_GT(lit, 500);  // capital H strokes above the baseline
    EXPECT_EQ(below, 0);  // H has no descender
}

}  // namespace
}  // namespace engine::sdl::testing

namespace engine::sdl::testing {
namespace {

// A popup's title scaling in passes through hundreds of fractional sizes: it is drawn from a
// few rasterised sizes, stretched to the size asked for.
TEST_F(RenderTest, ScalingTextReusesAFewSizesAndKeepsItsWidth) {
    auto canvas = Canvas();
    DrawList list;
    for (float size = 25; size <= 120; size += 0.2f) {
        list = Frame();
        list.Add(DrawText{10, 200, "Tile Acquired", size, FontStyle::Bold, Color::Hex(0xffffff)});
        canvas->Render(list);
    }
    EXPECT_LT(canvas->renderer().stats().textMisses, 40u);

    // The drawn run spans the width the layout measured for its size.
    for (const float size : {30.0f, 61.3f, 97.5f}) {
        list = Frame();
        list.Add(DrawText{10, 300, "Tile", size, FontStyle::Bold, Color::Hex(0xffffff)});
        canvas->Render(list);
        int right = 0;
        for (int x = 10; x < 540; ++x) {
            for (int y = 150; y < 420; ++y) {
                if (canvas->PixelAt(x, y).r > 128) {
                    right = x;
                    break;
                }
            }
        }
        const float measured = SharedFonts().MeasureWidth("Tile", size, FontStyle::Bold);
        EXPECT_NEAR(static_cast<float>(right - 10), measured, measured * 0.04f + 2) << size;
    }
}

TEST_F(RenderTest, TextCacheReusesRunsAndStaysBoundedWhenTextKeepsChanging) {
    auto canvas = Canvas();
    canvas->SetKeepUnchangedFrames(false);  // the same list twice must reach the text cache
    DrawList list = Frame();
    list.Add(DrawText{10, 40, "Roll", 24, FontStyle::Bold, Color::Hex(0xffffff)});
    canvas->Render(list);
    canvas->Render(list);
    EXPECT_EQ(canvas->renderer().stats().textMisses, 1u);
    EXPECT_EQ(canvas->renderer().stats().textHits, 1u);

    // A counter that changes every frame: 40 frames of 60 new strings each.
    for (int frame = 0; frame < 40; ++frame) {
        list.Clear();
        for (int i = 0; i < 60; ++i) {
            list.Add(DrawText{10, 40, std::to_string(frame * 60 + i), 16, FontStyle::Regular,
                              Color::Hex(0xffffff)});
        }
        canvas->Render(list);
        EXPECT_LE(canvas->renderer().stats().cachedTexts, DrawListRenderer::TEXT_CACHE_LIMIT)
            << frame;
    }
    const auto hitsBefore = canvas->renderer().stats().textHits;
    canvas->Render(list);  // the last frame's runs were kept
    EXPECT_EQ(canvas->renderer().stats().textHits, hitsBefore + 60);
}

}  // namespace
// A popup scaling in draws its rounded panels and sliced sprites at every fractional size on
// the way. Wherever the pieces of one shape meet, the inside must stay one colour: a seam of
// background showing through (or of a translucent colour laid twice) is what players saw as
// thin lines crossing the popup.
TEST_F(RenderTest, ScalingRoundedShapesShowNoSeamsAtFractionalSizes) {
    struct Output {
        int width, height;
    };
    const Output outputs[] = {{540, 960}, {720, 1280}, {810, 1440}};
    const Color panel = Color::Hex(0xf5efe2);
    for (const Output& out : outputs) {
        auto canvas = Canvas(out.width, out.height);
        const float pixels = static_cast<float>(out.width) / 540.0f;
        for (int step = 0; step < 24; ++step) {
            const float s = 0.3f + 0.0291f * static_cast<float>(step);
            const Rect r{270 - 230 * s, 480 - 150 * s, 460 * s, 300 * s};
            const float radius = 20 * s;
            struct Shape {
                const char* what;
                Color color;
                bool sprite;
            };
            const Shape shapes[] = {{"opaque panel", panel, false},
                                    {"translucent panel", Color::Hex(0x2040e0, 0.5f), false},
                                    {"sliced sprite", panel, true}};
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(std::string(shape.what) + " at scale " + std::to_string(s) + " on " +
                             std::to_string(out.width) + " px");
                DrawList list = Frame();
                list.clearColor = Color::Hex(0x000000);
                if (shape.sprite) {
                    list.Add(DrawImage{r, {"ui", "panel"}, shape.color});
                } else {
                    list.Add(DrawRect{r, shape.color, radius});
                }
                canvas->Render(list);
                // The inside away from the edges and the corners' arcs (sprite borders reach
                // 24 logical px at most).
                const float inset = (shape.sprite ? 26.0f : radius + 2.0f);
                const int x0 = static_cast<int>(std::ceil((r.x + 2) * pixels));
                const int x1 = static_cast<int>(std::floor((r.x + r.w - 2) * pixels));
                const int y0 = static_cast<int>(std::ceil((r.y + 2) * pixels));
                const int y1 = static_cast<int>(std::floor((r.y + r.h - 2) * pixels));
                const int ix0 = static_cast<int>(std::ceil((r.x + inset) * pixels));
                const int ix1 = static_cast<int>(std::floor((r.x + r.w - inset) * pixels));
                const int iy0 = static_cast<int>(std::ceil((r.y + inset) * pixels));
                const int iy1 = static_cast<int>(std::floor((r.y + r.h - inset) * pixels));
                const Rgba8 inside = canvas->PixelAt((x0 + x1) / 2, (y0 + y1) / 2);
                int seams = 0;
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        const bool band = (x >= ix0 && x < ix1) || (y >= iy0 && y < iy1);
                        if (band && !Near(canvas->PixelAt(x, y), inside, 4)) {
                            if (++seams == 1) {
                                ADD_FAILURE() << "pixel " << x << ", " << y << " differs";
                            }
                        }
                    }
                }
                EXPECT_EQ(seams, 0);
            }
        }
    }
}

}  // namespace engine::sdl::testing

namespace engine::sdl::testing {
namespace {

// A held sprite is drawn from its owner's pixels; new pixels show once its revision moves on.
TEST_F(RenderTest, AHeldSpriteShowsNewPixelsWhenItsRevisionChanges) {
    auto pixels = std::make_shared<Image>(8, 8);
    auto fill = [&](unsigned rgb) {
        const Rgba8 c = Opaque(rgb);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                pixels->Set(x, y, c);
            }
        }
    };
    fill(RED);
    SpriteRef ref;
    ref.held = std::make_shared<Sprite>(Sprite::Whole(pixels));
    ref.revision = 1;
    auto canvas = Canvas();
    auto draw = [&] {
        DrawList list = Frame();
        list.Add(DrawImage{{100, 100, 64, 64}, ref, Color{1, 1, 1, 1}});
        canvas->Render(list);
        return canvas->PixelAt(132, 132);
    };
    EXPECT_TRUE(Near(draw(), Opaque(RED)));
    fill(BLUE);
    EXPECT_TRUE(Near(draw(), Opaque(RED)));  // same revision: the texture made before
    ref.revision = 2;
    EXPECT_TRUE(Near(draw(), Opaque(BLUE)));
    EXPECT_EQ(canvas->renderer().stats().heldUploads, 1u);
}

}  // namespace
}  // namespace engine::sdl::testing
