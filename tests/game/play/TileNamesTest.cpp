// Tile names on the drawn board: the fitting of a name into the room its tile leaves, and the
// board drawn through cameras that look at each side from near and far, where every name must
// stay inside the tile it names and clear of the tiles' pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/PerspectiveCamera.h"
#include "game/board/QuorvaleBoard.h"
#include "game/play/BoardRenderer.h"
#include "game/play/MovingCamera.h"
#include "game/play/TileNameFit.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/GameFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// FixedFonts: each character is half the size wide, a line is 1.25 sizes.
TEST(TileNameFit, WrapsShrinksAndCutsOnlyWhenItMust) {
    const testing_fonts::FixedFonts fonts;
    struct Case {
        const char* what;
        const char* name;
        Vec2 box;
        float preferred;
        std::vector<std::string> lines;
        float size;
        int maxLines = 3;
        bool breakLongWords = false;
    };
    const Case cases[] = {
        {"fits on one line at the preferred size", "Start", {100, 20}, 12, {"Start"}, 12},
        {"wraps at spaces", "Copper Pot Bakery", {40, 60}, 10, {"Copper", "Pot", "Bakery"}, 10},
        {"shrinks until the words fit",
         "Harbour Pottery",
         {40, 40},
         12,
         {"Harbour", "Pottery"},
         11},
        {"shrinks until the lines fit the height",
         "Vale Youth Theatre",
         {60, 24},
         12,
         {"Vale Youth", "Theatre"},
         9.5f},
        {"cuts the last line it can hold",
         "Zavad Iradez Kopi House",
         {40, 8},
         10,
         {"Zavad Irad..."},
         6},
        {"cuts a word too long for the width",
         "Supercalifragilistic",
         {40, 20},
         10,
         {"Supercalif..."},
         6},
        {"breaks a word too long for the width with a hyphen, where asked",
         "Supercalifragilistic",
         {40, 40},
         10,
         {"Supercalifra-", "gilistic"},
         6,
         3,
         true},
        {"cuts all the same when the broken word needs more lines than the room",
         "Supercalifragilistic",
         {40, 8},
         10,
         {"Supercalif..."},
         6,
         3,
         true},
        {"holds a fourth line where asked",
         "Spice Lane Curry House",
         {30, 50},
         10,
         {"Spice", "Lane", "Curry", "House"},
         10,
         4},
        {"no room for a line at the smallest size", "Start", {100, 5}, 12, {}, 0},
        {"an empty name", "  ", {100, 20}, 12, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const play::FittedName fitted =
            play::FitTileName(c.name, c.box, c.preferred, 6, fonts, c.maxLines, c.breakLongWords);
        EXPECT_EQ(fitted.lines, c.lines);
        EXPECT_FLOAT_EQ(fitted.size, c.size);
        for (const std::string& line : fitted.lines) {
            EXPECT_LE(fonts.MeasureWidth(line, fitted.size, engine::FontStyle::Bold), c.box.x)
                << line;
        }
        EXPECT_LE(fonts.LineHeight(fitted.size) * static_cast<float>(fitted.lines.size()), c.box.y);
    }
}

// Draws the main board through a camera the test can place freely, and works out where each tile
// lands on the screen. The camera and the renderer must be linked before the first frame runs.
class BoardNamesTest : public gametest::GameFixture {
protected:
    BoardNamesTest() {
        UseInventory(PlayerInventory(3, 10, 5000));
        engine::GameObject& cameraObject = scene->CreateObject("Main Camera");
        camera = &cameraObject.AddComponent<TouchCameraController>();
        camera->fieldOfViewDegrees = 60;
        renderer = &scene->CreateObject("Board View").AddComponent<BoardRenderer>();
        renderer->cameraController = *camera;
        RunFrame();
    }

    // The screen box around a tile of the main board (36 tiles, ten to a side).
    engine::Rect TileBox(int index) const {
        constexpr int COUNT = 36;
        // Each side owns nine tiles starting with its corner. Tile 13 gives side 1 and 13 % 9 = 4,
        // so it is no corner and its long edge lies along x; on sides 0 and 2 it lies along z. A
        // corner is TILE_HEIGHT both ways.
        const int side = index / 9;
        const bool corner = index % 9 == 0;
        const float halfX = corner || side % 2 == 1 ? QuorvaleBoard::TILE_HEIGHT / 2
                                                    : QuorvaleBoard::TILE_WIDTH / 2;
        const float halfZ = corner || side % 2 == 0 ? QuorvaleBoard::TILE_HEIGHT / 2
                                                    : QuorvaleBoard::TILE_WIDTH / 2;
        const Vec3 c = BoardRenderer::TileCentre(index, COUNT);
        const engine::PerspectiveCamera view = camera->Camera();
        // Starts inside out, so that the first projected corner sets all four bounds.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec3 corner3 :
             {Vec3{c.x - halfX, 0, c.z - halfZ}, Vec3{c.x + halfX, 0, c.z - halfZ},
              Vec3{c.x + halfX, 0, c.z + halfZ}, Vec3{c.x - halfX, 0, c.z + halfZ}}) {
            const auto p = view.Project(corner3);
            // One corner without a projection empties the whole box. Its width of 0 then keeps the
            // tile from holding a name and from being required to show one.
            if (!p) {
                return {};
            }
            x0 = std::min(x0, p->screen.x);
            y0 = std::min(y0, p->screen.y);
            x1 = std::max(x1, p->screen.x);
            y1 = std::max(y1, p->screen.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // The same fonts serve the renderer and the checks, so both measure a text alike.
    const testing_fonts::FixedFonts fonts;
    // Both pointers are set in the constructor and own nothing; the components belong to objects
    // created in the scene.
    TouchCameraController* camera = nullptr;
    BoardRenderer* renderer = nullptr;
};

TEST_F(BoardNamesTest, EveryNameStaysInsideItsTileOnEverySideNearAndFar) {
    struct View {
        const char* what;
        Vec3 position;
        float pitch;
    };
    const View views[] = {
        {"the first view, over the start corner", {1.45f, 6.5f, -6.0f}, 55},
        {"following along the left side", {-1.45f, 6.5f, -4.5f}, 55},
        {"following along the far side", {0, 6.5f, -3.0f}, 55},
        {"zoomed in on the right side", {2.9f, 3.0f, -2.5f}, 55},
        {"zoomed in on the left side", {-2.9f, 3.0f, -1.0f}, 55},
        {"zoomed out over the whole board", {0, 11, -7.5f}, 55},
        {"looking straight down", {0, 9, 0}, 90},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        camera->transform().SetPosition(v.position);
        camera->transform().SetLocalEulerAngles({v.pitch, 0, 0});
        engine::DrawList list;
        renderer->Render(list, fonts);
        std::array<engine::Rect, 36> boxes;
        for (int i = 0; i < 36; ++i) {
            boxes[static_cast<std::size_t>(i)] = TileBox(i);
        }
        // A tile too small on screen for its name sets it on a plate off the ring: above a
        // tile of the far side (the third corner to the fourth), within the tile's width;
        // beside a tile of the left or the right column, within the tile's height. Where that
        // plate would leave the frame, or for the near row, a side tile's plate stands beyond
        // its inner edge instead, on the board's middle, just as wide or as tall.
        std::vector<std::pair<engine::Rect, std::size_t>> plates;
        const float plateReach = 4 * fonts.LineHeight(10) + 8;
        constexpr float SIDE_REACH = 84 + 4;
        for (int i = 0; i < 36; ++i) {
            const engine::Rect& b = boxes[static_cast<std::size_t>(i)];
            const auto tile = static_cast<std::size_t>(i);
            const engine::Rect above{b.x, b.y - plateReach, b.w, plateReach + b.h};
            const engine::Rect below{b.x, b.y, b.w, b.h + plateReach};
            const engine::Rect left{b.x - SIDE_REACH, b.y, b.w + SIDE_REACH, b.h};
            const engine::Rect right{b.x, b.y, b.w + SIDE_REACH, b.h};
            const bool corner = i % 9 == 0;
            if (i < 9) {
                if (!corner) {
                    plates.emplace_back(above, tile);
                }
            } else if (i < 18) {
                plates.emplace_back(left, tile);
                if (!corner) {
                    plates.emplace_back(right, tile);
                }
            } else if (i < 27) {
                plates.emplace_back(above, tile);
                if (!corner) {
                    plates.emplace_back(below, tile);
                }
            } else {
                plates.emplace_back(right, tile);
                if (!corner) {
                    plates.emplace_back(left, tile);
                }
            }
        }
        // The tiles' pictures are the textured meshes; a name must not run over one.
        std::vector<engine::Rect> pictures;
        for (const engine::DrawMesh& m : list.meshes()) {
            if (m.sprite.empty() || m.indices.empty()) {
                continue;
            }
            // Only the drawn triangles count: corners behind the camera are left in the
            // vertex list unprojected.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const int index : m.indices) {
                const engine::DrawVertex& vertex = m.vertices[static_cast<std::size_t>(index)];
                x0 = std::min(x0, vertex.position.x);
                y0 = std::min(y0, vertex.position.y);
                x1 = std::max(x1, vertex.position.x);
                y1 = std::max(y1, vertex.position.y);
            }
            pictures.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        std::array<int, 36> linesIn{};
        int names = 0;
        for (const engine::DrawText& t : list.texts()) {
            if (t.utf8 == "QUORVALE" || t.utf8 == "Main Board") {
                continue;
            }

            const float w = fonts.MeasureWidth(t.utf8, t.size, t.style);
            const float top = t.y - fonts.Ascent(t.size);
            const float bottom = top + fonts.LineHeight(t.size);
            // Far off screen the projection runs wild; what no player sees is not checked.
            if (t.x + w < 0 || t.x > 540 || bottom < 0 || top > 960) {
                continue;
            }
            ++names;
            const auto inside = [&](const engine::Rect& b) {
                constexpr float SLACK = 0.5f;
                return b.w > 0 && t.x >= b.x - SLACK && t.x + w <= b.x + b.w + SLACK &&
                       top >= b.y - SLACK && bottom <= b.y + b.h + SLACK;
            };
            for (const engine::Rect& p : pictures) {
                constexpr float SLACK = 0.5f;
                const bool overlaps = t.x + w > p.x + SLACK && t.x < p.x + p.w - SLACK &&
                                      bottom > p.y + SLACK && top < p.y + p.h - SLACK;
                EXPECT_FALSE(overlaps) << "\"" << t.utf8 << "\" runs over a picture";
            }
            auto home = std::find_if(boxes.begin(), boxes.end(), inside);
            std::size_t tile = static_cast<std::size_t>(home - boxes.begin());
            if (home == boxes.end()) {
                const auto plate = std::find_if(plates.begin(), plates.end(),
                                                [&](const auto& p) { return inside(p.first); });
                tile = plate != plates.end() ? plate->second : boxes.size();
                if (plate != plates.end()) {
                    EXPECT_GE(t.size, 8.5f) << "\"" << t.utf8 << "\" on a plate";
                }
            }
            EXPECT_LT(tile, boxes.size()) << "\"" << t.utf8 << "\" at " << t.x << ", " << t.y
                                          << " (size " << t.size << ") leaves its tile";
            if (tile < boxes.size()) {
                ++linesIn[tile];
            }
        }
        EXPECT_GT(names, 0);
        // A tile shown whole on screen and large enough to read carries its name.
        for (int i = 0; i < 36; ++i) {
            const engine::Rect& b = boxes[static_cast<std::size_t>(i)];
            const bool whole = b.x >= 0 && b.y >= 0 && b.x + b.w <= 540 && b.y + b.h <= 960;
            if (whole && b.w >= 40 && b.h >= 30) {
                EXPECT_GT(linesIn[static_cast<std::size_t>(i)], 0) << "tile " << i;
            }
        }
    }
}

}  // namespace
