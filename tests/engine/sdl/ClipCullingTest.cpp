// Leaving out graphics that cannot reach the frame or their clip changes what is listed, never
// what shows: a list scrolled by fractions and a page sliding in and out of the frame look
// the same, pixel for pixel, with culling on and off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/UiPlatform.h"
#include "tests/engine/sdl/RenderFixture.h"

namespace engine::sdl::testing {
namespace {

::testing::AssertionResult SamePixels(const SoftwareCanvas& a, const SoftwareCanvas& b) {
    const Image left = a.Snapshot();
    const Image right = b.Snapshot();
    // Pixels are walked row by row, so in a picture 540 wide index 1085 is reported as (5, 2). The
    // bounds come from the left picture alone: both canvases must have the same size.
    for (int i = 0; i < left.width() * left.height(); ++i) {
        if (!(left.data()[i] == right.data()[i])) {
            return ::testing::AssertionFailure() << "first differing pixel at (" << i % left.width()
                                                 << ", " << i / left.width() << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class ClipCullingTest : public RenderTest {
protected:
    ClipCullingTest() : engine_(clock_), platform_(engine_, SharedFonts()) {
        Scene& scene = engine_.CreateScene("Test");
        GameObject& canvas = scene.CreateObject("Canvas");
        ui::CreateCanvas(canvas, 0);
        page_ = &canvas.CreateChild("Page");
        page_->AddComponent<ui::RectTransform>().Stretch();
        page_->AddComponent<ui::Panel>().color = Color::Hex(0x182030);
        GameObject& list = Element(*page_, "List", {20, 200}, {500, 400});
        list.AddComponent<ui::Clip>();
        // The content is 1280 tall inside a clip of 400. At rest rows 0 to 6 reach into the clip,
        // the last of them starting at 384, and rows 7 to 19 lie wholly below it.
        content_ = &Element(list, "Content", {0, 0}, {500, 20 * 64});
        for (int row = 0; row < 20; ++row) {
            GameObject& entry =
                Element(*content_, "Entry", {0, static_cast<float>(row) * 64}, {500, 58});
            auto& card = entry.AddComponent<ui::Panel>();
            card.color = Color::Hex(0x30405a);
            card.cornerRadius = 10;
            GameObject& picture = Element(entry, "Picture", {8, 5}, {48, 48});
            auto& image = picture.AddComponent<ui::Image>();
            image.sprite = {"ui", "circle"};
            image.color = Color::Hex(0xe0a030);
            if (row % 3 == 0) {
                // Turned by 30 degrees, the 48 pixel square needs upright bounds of about 65.6 a
                // side (48 times cos 30 plus sin 30). Culling by the unturned rectangle could drop
                // a picture whose corner still shows.
                picture.transform().SetLocalEulerAngles({0, 0, 30});
            }
            GameObject& name = Element(entry, "Name", {64, 6}, {300, 28});
            auto& text = name.AddComponent<ui::Text>();
            text.settings.fontSize = 22;
            text.settings.style = FontStyle::Bold;
            text.settings.color = Color::Hex(0xf0f0f0);
            text.SetText("Entry " + std::to_string(row) + " Copper Pot Bakery");
            // A label narrower than its text, which runs past its rectangle.
            GameObject& status = Element(entry, "Status", {380, 30}, {40, 24});
            auto& over = status.AddComponent<ui::Text>();
            over.settings.fontSize = 18;
            over.settings.wrap = false;
            over.settings.color = Color::Hex(0x9fe0ff);
            over.SetText("UPGRADE Q$2500");
        }
    }

    // The position is relative to the parent, so moving the page or the content carries everything
    // below it along. The returned reference lets the caller add the graphic.
    GameObject& Element(GameObject& parent, std::string name, Vec2 at, Vec2 size) {
        GameObject& o = parent.CreateChild(std::move(name));
        o.AddComponent<ui::RectTransform>().Place({0, 0}, at, size);
        return o;
    }

    // Renders the UI as it stands, with clip culling on or off; returns how many texts it listed.
    std::size_t Render(SoftwareCanvas& canvas, bool culling) {
        // The switch stays set on the shared UI between calls, so it is set anew before each
        // render and the order of the two renders does not matter.
        platform_.ui.SetClipCulling(culling);
        DrawList list;
        platform_.ui.Render(list);
        canvas.Render(list);
        return list.texts().size();
    }

    // Members are built in the order they are declared: the engine takes the clock and the
    // platform takes the engine, so these three must keep this order.
    ManualClock clock_;
    Engine engine_;
    views::UiPlatform platform_;
    // Plain pointers to objects made through the scene, filled in by the constructor; the fixture
    // does not delete them.
    GameObject* page_ = nullptr;
    GameObject* content_ = nullptr;
};

TEST_F(ClipCullingTest, AScrolledListAndASlidingPageShowTheSameWithAndWithoutCulling) {
    struct Step {
        const char* what;
        float pageY;    // the page's offset, as a view sliding in from below has
        float scrollY;  // the list's content, scrolled up
    };
    // The offsets put edges between whole pixels. Scrolled by -37.3, row 0 spans -37.3 to 20.7 and
    // is cut by the clip's top. With the page at 400.25 the list starts at 600.25 and ends at
    // 1000.25, past the bottom of a frame 960 high; at 801.6 it starts at 1001.6, so only the
    // page's own panel still shows.
    const std::vector<Step> steps = {
        {"at rest, the list's top", 0, 0},
        {"scrolled half a pixel", 0, -0.5f},
        {"scrolled by a fraction of an entry", 0, -37.3f},
        {"scrolled to the end", 0, -610.7f},
        {"the page sliding in, partly below the frame", 400.25f, -37.3f},
        {"only the page's top in the frame", 801.6f, 0},
        {"the page's top row of pixels", 958.5f, 0},
        {"the page wholly below the frame", 1000, 0},
        {"the page partly above the frame", -300.4f, -12},
    };
    auto culled = Canvas();
    auto full = Canvas();
    // Each step has to be drawn from its own list, not answered with a frame kept from an earlier
    // step.
    culled->SetKeepUnchangedFrames(false);
    full->SetKeepUnchangedFrames(false);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Both offsets are set before either render, so the two canvases draw the same scene and
        // differ only in culling.
        page_->transform().SetLocalPosition({0, step.pageY, 0});
        content_->GetComponent<ui::RectTransform>()->anchoredPosition.y = step.scrollY;
        const std::size_t listedCulled = Render(*culled, true);
        const std::size_t listedFull = Render(*full, false);
        EXPECT_TRUE(SamePixels(*culled, *full));
        // Equal pixels alone would also pass if culling did nothing, so each step must list
        // strictly fewer texts. The scene has 40, two for each row, and at rest the 26 in rows 7
        // to 19 are outside the clip.
        EXPECT_LT(listedCulled, listedFull) << "culling left nothing out";
    }
}

}  // namespace
}  // namespace engine::sdl::testing
