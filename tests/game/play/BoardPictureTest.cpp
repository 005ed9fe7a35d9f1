// The board at rest is drawn once and kept: a renderer that has drawn many frames must draw
// exactly what a renderer drawing its first frame would, after every kind of change (camera,
// board, the player's tiles, the fonts), and must not draw the still board again while
// nothing it shows has changed. The token is drawn afresh every frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "game/content/TileData.h"
#include "game/play/BoardRenderer.h"
#include "game/play/MovingCamera.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/GameFixture.h"

namespace {

using engine::DrawList;
using engine::Vec3;

// The same font metrics with wider letters, as another font would measure.
class WideFonts final : public engine::FontMetrics {
public:
    // Only widths grow, by 1.4; line height and ascent stay those of the fixed fonts. A kept
    // picture must therefore notice a change that shows in measured widths alone.
    float MeasureWidth(const std::string& utf8, float size,
                       engine::FontStyle style) const override {
        return fixed.MeasureWidth(utf8, size, style) * 1.4f;
    }
    float LineHeight(float size) const override { return fixed.LineHeight(size); }
    float Ascent(float size) const override { return fixed.Ascent(size); }
    testing_fonts::FixedFonts fixed;
};

// Two lists that would draw the same pixels: the same commands in the same order with the
// same contents.
void ExpectSameDrawing(const DrawList& a, const DrawList& b) {
    // The sizes must match before the loop, which reads both lists with one index.
    ASSERT_EQ(a.commands().size(), b.commands().size());
    for (std::size_t i = 0; i < a.commands().size(); ++i) {
        const DrawList::Command& ca = a.commands()[i];
        const DrawList::Command& cb = b.commands()[i];
        ASSERT_EQ(ca.kind, cb.kind) << "command " << i;
        switch (ca.kind) {
            case DrawList::Kind::Mesh: {
                // A command holds an index into its own list's array for that kind, so each side
                // is looked up through its own index.
                const engine::DrawMesh& ma = a.meshes()[ca.index];
                const engine::DrawMesh& mb = b.meshes()[cb.index];
                EXPECT_EQ(ma.sprite.name, mb.sprite.name) << "command " << i;
                EXPECT_EQ(ma.indices, mb.indices) << "command " << i;
                // Stops on unequal lengths, since the loop reads both vertex arrays with the same
                // v.
                ASSERT_EQ(ma.vertices.size(), mb.vertices.size()) << "command " << i;
                for (std::size_t v = 0; v < ma.vertices.size(); ++v) {
                    // Compared exactly, without a tolerance: a kept picture must hold the very
                    // values a new drawing would compute.
                    EXPECT_EQ(ma.vertices[v].position, mb.vertices[v].position);
                    EXPECT_EQ(ma.vertices[v].color, mb.vertices[v].color);
                }
                break;
            }
            case DrawList::Kind::Text: {
                const engine::DrawText& ta = a.texts()[ca.index];
                const engine::DrawText& tb = b.texts()[cb.index];
                EXPECT_EQ(ta.utf8, tb.utf8) << "command " << i;
                EXPECT_EQ(ta.size, tb.size) << ta.utf8;
                EXPECT_EQ(ta.x, tb.x) << ta.utf8;
                EXPECT_EQ(ta.y, tb.y) << ta.utf8;
                break;
            }
            case DrawList::Kind::Image: {
                const engine::DrawImage& ia = a.images()[ca.index];
                const engine::DrawImage& ib = b.images()[cb.index];
                EXPECT_EQ(ia.sprite.name, ib.sprite.name) << "command " << i;
                EXPECT_EQ(ia.rect, ib.rect) << ia.sprite.name;
                break;
            }
            default:
                break;
        }
    }
}

class BoardPictureTest : public gametest::GameFixture {
protected:
    BoardPictureTest() {
        inventory = &UseInventory(PlayerInventory(3, 10, 5000));
        gm->currentPD->cBrd = "main";
        engine::GameObject& cameraObject = scene->CreateObject("Main Camera");
        camera = &cameraObject.AddComponent<TouchCameraController>();
        camera->fieldOfViewDegrees = 60;
        camera->transform().SetPosition({1.45f, 6.5f, -6.0f});
        camera->transform().SetLocalEulerAngles({55, 0, 0});
        // The camera must exist by now, because AddRenderer dereferences it. The frame after this
        // runs with the whole setup in place, before a test first calls Render.
        warm = AddRenderer();
        RunFrame();
    }

    // Every renderer made here looks through the same camera and at the same game state, so two of
    // them differ only in what they have drawn before.
    BoardRenderer* AddRenderer() {
        BoardRenderer* r = &scene->CreateObject("Board View").AddComponent<BoardRenderer>();
        r->cameraController = *camera;
        return r;
    }

    // Sets the player's level on a tile of the current board.
    void Own(int index, std::int32_t level) {
        // This is a copy, so building its id leaves the game data alone. The board is read at the
        // time of the call, so the same index means another tile once the player has ridden
        // elsewhere.
        TileData tile = gm->gameData().TilesOfBoard(gm->currentPD->cBrd)[index];
        // The id has to be built before the next line uses it as the inventory's key.
        tile.CreateStringId();
        inventory->SetTileOwned(tile.tileStrId, level);
    }

    // What the long-running renderer draws now, checked against a renderer's first frame.
    void ExpectAsIfDrawnAfresh(const engine::FontMetrics& metrics) {
        DrawList kept;
        // Both draws happen with no frame run and no state changed between them, so a difference
        // can come only from what the long-running renderer has kept.
        warm->Render(kept, metrics);
        DrawList fresh;
        AddRenderer()->Render(fresh, metrics);
        // Two nearly empty lists would also match, so the comparison counts only if a real board
        // was drawn.
        ASSERT_GT(fresh.commands().size(), 36u);
        ExpectSameDrawing(kept, fresh);
    }

    const testing_fonts::FixedFonts fonts;
    const WideFonts wideFonts;
    PlayerInventory* inventory = nullptr;
    TouchCameraController* camera = nullptr;
    BoardRenderer* warm = nullptr;
};

TEST_F(BoardPictureTest, EveryChangeIsDrawnAsAFirstFrameWouldDrawIt) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool fontsWide;
    };
    // The changes pile up: each starts from the state the one before left. One tile goes through
    // levels 1, 2, 3 and back to 0. The last step returns to the main board with the wide fonts
    // still in use, though that board was last drawn with the narrow ones, so a picture kept from
    // then would be caught.
    const std::vector<Change> changes = {
        {"nothing", [] {}, false},
        {"the camera pans",
         [&] {
             camera->transform().SetPosition({-1.0f, 6.5f, -4.5f});
         },
         false},
        {"the camera pitches",
         [&] {
             camera->transform().SetLocalEulerAngles({65, 0, 0});
         },
         false},
        {"the camera zooms", [&] { camera->fieldOfViewDegrees = 45; }, false},
        {"a tile is bought", [&] { Own(1, 1); }, false},
        {"the tile gets a house", [&] { Own(1, 2); }, false},
        {"the tile gets a hotel", [&] { Own(1, 3); }, false},
        {"the tile is lost", [&] { Own(1, 0); }, false},
        {"the player rides to another board", [&] { gm->currentPD->cBrd = "flavour"; }, false},
        {"a tile of that board is bought", [&] { Own(2, 1); }, false},
        {"the fonts measure wider", [] {}, true},
        {"the player rides back", [&] { gm->currentPD->cBrd = "main"; }, true},
    };
    DrawList frame;
    // Gives the long-running renderer a picture to keep before the first step, so that "nothing"
    // tests reuse and not a first drawing.
    warm->Render(frame, fonts);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // The two font classes are siblings, so the conditional needs one side cast to their base
        // to have a common type.
        ExpectAsIfDrawnAfresh(c.fontsWide ? static_cast<const engine::FontMetrics&>(wideFonts)
                                          : fonts);
    }
}

TEST_F(BoardPictureTest, TheStillBoardIsDrawnOnceWhileTheTokenMoves) {
    DrawList frame;
    warm->Render(frame, fonts);
    // Later counts are measured against this one, taken after a single draw.
    const std::uint64_t first = warm->stillPictureRedraws();
    EXPECT_EQ(first, 1u);
    std::vector<engine::Rect> tokenRects;
    for (int location = 0; location < 5; ++location) {
        // Writing the location is enough to move the token: the next Render reads it, without a
        // frame in between.
        gm->currentPD->boardLocations()[0] = location;
        // Render adds to the list it is given, so the last frame's commands are cleared first.
        frame.Clear();
        warm->Render(frame, fonts);
        ASSERT_FALSE(frame.images().empty());
        // The token's picture is the last image in the list, drawn after the board's own.
        tokenRects.push_back(frame.images().back().rect);
    }
    EXPECT_EQ(warm->stillPictureRedraws(), first) << "nothing the still board shows changed";
    // Neighbouring positions are compared, so a token that stood still for one step would show.
    for (std::size_t i = 1; i < tokenRects.size(); ++i) {
        EXPECT_NE(tokenRects[i], tokenRects[i - 1]) << "the token moved to the next tile";
    }
    camera->transform().SetPosition({1.0f, 6.5f, -5.0f});
    frame.Clear();
    warm->Render(frame, fonts);
    // Exactly one more redraw. It also shows that the counter does react, which gives the
    // unchanged count above its meaning.
    EXPECT_EQ(warm->stillPictureRedraws(), first + 1);
}

}  // namespace
