// A canvas that leaves unchanged frames as they are shows, frame for frame, exactly the
// pixels of one that draws every frame in full.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/sdl/DrawListRenderer.h"
#include "tests/engine/sdl/RenderFixture.h"

namespace engine::sdl::testing {
namespace {

// What a frame of the sequence shows; every step changes one thing of the one before, or
// nothing.
struct Scene {
    std::string price = "Q$ 120";
    float tweenX = 40;
    Color panel = Color::Hex(0x2a6f4e);
    Rect clip{20, 300, 500, 200};
    float meshTop = 620;
};

// The change is applied to a scene that lives on through the whole sequence, so steps build on
// each other. The redraw flag only feeds the expected count of kept frames and has no effect on
// drawing.
struct Step {
    const char* what;
    std::function<void(Scene&)> change;  // null: the same frame again
    bool redraw = true;                  // whether the frame itself changes
};

class KeptFrameTest : public RenderTest {
protected:
    KeptFrameTest() {
        video_ = std::make_shared<Image>(16, 16);
        PaintVideo(0x3050c0);
        video_ref_.held = std::make_shared<Sprite>(Sprite::Whole(video_));
        video_ref_.revision = 1;
    }

    // Repaints the same Image in place, left half in rgb and right half in its complement:
    // 0x3050c0 stands beside 0xcfaf3f. The sprite and its pointer stay the same, so a caller that
    // repaints between frames also has to raise the revision.
    void PaintVideo(unsigned rgb) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                video_->Set(x, y, Opaque(x < 8 ? rgb : rgb ^ 0xffffff));
            }
        }
    }

    // Makes a new list on each call, so two frames of an unchanged scene are equal in content
    // without being the same object.
    DrawList Build(const Scene& scene) const {
        DrawList list;
        list.clearColor = Color::Hex(0x101820);
        list.Add(DrawRect{{10, 10, 520, 120}, scene.panel, 18});
        list.Add(DrawText{30, 80, scene.price, 32, FontStyle::Bold, Color::Hex(0xffffff)});
        list.Add(DrawText{30, 118, "Valid til 31/12", 18, FontStyle::Regular, Color::Hex(0xd0d0d0),
                          true});
        list.Add(DrawRect{{scene.tweenX, 150, 120, 90}, Color::Hex(0xe0a030, 0.7f), 12});
        list.Add(DrawImage{{300, 150, 180, 120}, video_ref_, Color{1, 1, 1, 1}});
        list.PushClip(scene.clip);
        // Rows start 44 apart from y 290, so the first clip (300 to 500) cuts rows 0 and 4 and
        // leaves row 5, at 510, wholly outside. The narrowed clip ends at 450 and cuts row 3
        // instead.
        for (int row = 0; row < 6; ++row) {
            const float y = 290 + static_cast<float>(row) * 44;
            list.Add(DrawRect{{30, y, 480, 38}, Color::Hex(0x30405a), 8});
            list.Add(DrawText{44, y + 27, "Entry " + std::to_string(row), 20, FontStyle::Regular,
                              Color::Hex(0xf0f0f0)});
        }
        list.PopClip();
        DrawMesh mesh;
        mesh.vertices = {{{60, scene.meshTop}, {0, 0}, Color::Hex(0x8040a0)},
                         {{480, 640}, {1, 0}, Color::Hex(0x8040a0)},
                         {{270, 900}, {0.5f, 1}, Color::Hex(0x8040a0)}};
        mesh.indices = {0, 1, 2};
        list.Add(std::move(mesh));
        return list;
    }

    std::shared_ptr<Image> video_;
    SpriteRef video_ref_;
};

::testing::AssertionResult SamePixels(const SoftwareCanvas& a, const SoftwareCanvas& b) {
    const Image left = a.Snapshot();
    const Image right = b.Snapshot();
    const std::size_t bytes = static_cast<std::size_t>(left.width()) * left.height() * 4;
    for (std::size_t i = 0; i < bytes / 4; ++i) {
        // Stops at the first difference and turns the index back into a position: in a 540 wide
        // picture, index 1085 is (5, 2). Both canvases must have the same size, as only the left
        // one's is read.
        if (!(left.data()[i] == right.data()[i])) {
            return ::testing::AssertionFailure() << "first differing pixel at (" << i % left.width()
                                                 << ", " << i / left.width() << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(KeptFrameTest, UnchangedFramesAreKeptAndEveryFrameMatchesAFullDraw) {
    // The last step resets the scene but not the video, which keeps its second painting, so that
    // frame is not the very first one again.
    const std::vector<Step> steps = {
        {"first frame", nullptr, true},
        {"at rest", nullptr, false},
        {"at rest again", nullptr, false},
        {"one text changes", [](Scene& s) { s.price = "Q$ 95"; }},
        {"at rest after the text", nullptr, false},
        {"a tween moves a fraction", [](Scene& s) { s.tweenX = 40.4f; }},
        {"the tween moves on", [](Scene& s) { s.tweenX = 57.25f; }},
        {"a held sprite's revision changes", nullptr, true},
        {"at rest after the video frame", nullptr, false},
        {"a clip narrows",
         [](Scene& s) {
             s.clip = {20, 300, 300, 150};
         }},
        {"a colour changes", [](Scene& s) { s.panel = Color::Hex(0x6f2a4e); }},
        {"a mesh vertex moves", [](Scene& s) { s.meshTop = 600.5f; }},
        {"back to the first picture", [](Scene& s) { s = Scene{}; }},
    };
    // At the frame's size, scaled up, and letterboxed with bars.
    const std::vector<std::pair<int, int>> sizes = {{540, 960}, {810, 1440}, {700, 960}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto kept = Canvas(width, height);
        auto full = Canvas(width, height);
        full->SetKeepUnchangedFrames(false);
        // The previous size left the video repainted and its revision raised; both go back so that
        // each size runs the same sequence.
        video_ref_.revision = 1;
        PaintVideo(0x3050c0);
        Scene scene;
        std::uint64_t expectKept = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (step.change) {
                step.change(scene);
            }
            // The video belongs to the fixture and not to the scene, so this step is recognised by
            // its text. Renaming it in the table alone would skip the repaint.
            if (std::string(step.what) == "a held sprite's revision changes") {
                PaintVideo(0xc05030);
                ++video_ref_.revision;
            }
            const DrawList list = Build(scene);
            kept->Render(list);
            full->Render(list);
            if (!step.redraw) {
                // Four of the thirteen steps repeat their predecessor, so the count ends at 4 for
                // each size. Checking it after every step catches both a needless redraw and a
                // change that was missed.
                ++expectKept;
            }
            EXPECT_EQ(kept->renderer().stats().framesKept, expectKept);
            EXPECT_TRUE(SamePixels(*kept, *full));
        }
        EXPECT_EQ(full->renderer().stats().framesKept, 0u);
    }
}

TEST_F(KeptFrameTest, AFrameDrawnAfterTheSurfaceWasEmptiedIsDrawnAgain) {
    auto kept = Canvas();
    auto full = Canvas();
    full->SetKeepUnchangedFrames(false);
    const DrawList list = Build(Scene{});
    kept->Render(list);
    // The next list equals the last one rendered, but the surface no longer holds its picture.
    // Comparing lists alone would keep an empty frame here.
    kept->RenderEmpty();
    full->RenderEmpty();
    kept->Render(list);
    full->Render(list);
    EXPECT_EQ(kept->renderer().stats().framesKept, 0u);
    EXPECT_TRUE(SamePixels(*kept, *full));
}

}  // namespace
}  // namespace engine::sdl::testing
