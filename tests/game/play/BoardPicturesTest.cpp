// The pictures the board draws: every token design and every tile kind shows art the built-in
// atlases hold (a missing one is drawn as the placeholder checker).
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/art/BuiltinArt.h"
#include "engine/sdl/ImageFiles.h"
#include "game/content/GameData.h"
#include "game/play/BoardRenderer.h"
#include "game/play/BoardTheme.h"
#include "game/play/MovingCamera.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"

namespace {

// Checks the sprites the board asks for against a sprite library the fixture loads for itself. A
// test sets the player's token or board, renders into a DrawList, and searches the list's images,
// texts and meshes for what should be there. Corner pictures are asked of
// BoardRenderer::TilePicture directly, with no drawing. The theme parsing test needs no game and
// hands JSON text straight to BoardThemes::FromJson.
class BoardPicturesTest : public gametest::GameFixture {
protected:
    // The built-in atlases and the shipped file atlases, read as the game reads them.
    BoardPicturesTest() : art(gametest::AssetRoot() / "sprites", &decoder, nullptr) {
        // Adds the built-in atlases to the library that already points at the shipped sprite
        // files, so one Has call answers for both sources.
        engine::art::RegisterBuiltinArt(art);
        UseInventory(PlayerInventory(3, 10, 5000));
        camera = &scene->CreateObject("Main Camera").AddComponent<TouchCameraController>();
        renderer = &scene->CreateObject("Board View").AddComponent<BoardRenderer>();
        renderer->cameraController = *camera;
        // The first view, over the start corner where the token stands.
        camera->fieldOfViewDegrees = 60;
        camera->transform().SetPosition({1.45f, 6.5f, -6.0f});
        camera->transform().SetLocalEulerAngles({55, 0, 0});
        // Runs after the camera and renderer are joined and placed, so a test can call Render
        // straight away.
        RunFrame();
    }

    // Declared before art, whose constructor is given its address; the reverse order of
    // destruction also keeps it alive until art is gone.
    engine::sdl::SdlImageDecoder decoder;
    engine::SpriteLibrary art;
    const testing_fonts::FixedFonts fonts;
    TouchCameraController* camera = nullptr;
    BoardRenderer* renderer = nullptr;
};

TEST_F(BoardPicturesTest, EveryTokenDesignIsDrawnWithItsOwnPictureMultiWordSlugsIncluded) {
    const auto& tokens = gm->gameData().tokenDatas;
    // With no designs the loop would check nothing and the final comparison would pass as 0 == 0.
    ASSERT_FALSE(tokens.empty());
    std::set<std::string> drawn;
    for (const TokenData& design : tokens) {
        SCOPED_TRACE(design.tokenSlug);
        // The slug alone selects the design; the next Render picks it up.
        gm->currentPD->activeTok = design.tokenSlug;
        engine::DrawList list;
        renderer->Render(list, fonts);
        int tokenImages = 0;
        for (const engine::DrawImage& image : list.images()) {
            // Images from other atlases belong to the rest of the board and are passed over.
            if (image.sprite.atlas != "tokens") {
                continue;
            }
            ++tokenImages;
            EXPECT_TRUE(art.Has("tokens", image.sprite.name))
                << "\"" << image.sprite.name << "\" is not in the tokens atlas";
            drawn.insert(image.sprite.name);
        }
        // One token on the board means one image from its atlas: zero would be a missing token,
        // two a doubled one.
        EXPECT_EQ(tokenImages, 1);
    }
    // The set merges equal names, so two designs sharing a picture leave it one short of the
    // number of designs.
    EXPECT_EQ(drawn.size(), tokens.size()) << "two designs drawn with one picture";
}

TEST_F(BoardPicturesTest, EachCornerKindHasAPictureOfItsOwn) {
    struct Case {
        const char* code;
        const char* board;
    };
    // Jail, go-to-jail, and a corner where nothing happens, as the content lays them.
    const Case corners[] = {
        {"J2", "main"}, {"J1", "main"}, {"FP", "main"}, {"J2", "art"}, {"J1", "heritage"}};
    // Only the main board's names are collected. Kinds must differ from one another within a
    // board, while the same kind may look alike on several boards.
    std::set<std::string> mainPictures;
    for (const Case& c : corners) {
        SCOPED_TRACE(std::string(c.code) + " on " + c.board);
        // The lookup takes the board first and the code second, the reverse of the fields in Case.
        const TileData tile = gm->gameData().FindTileDataByCodeAndBoard(c.board, c.code);
        ASSERT_EQ(tile.type, "corner");
        const engine::SpriteRef picture = BoardRenderer::TilePicture(tile);
        EXPECT_TRUE(art.Has(picture.atlas, picture.name)) << picture.name;
        if (std::string(c.board) == "main") {
            mainPictures.insert(picture.name);
        }
    }
    // The three main corners J2, J1 and FP must give three names.
    EXPECT_EQ(mainPictures.size(), 3u);
    // The picture follows the corner's kind and not its board: J2 on art looks like J2 on main.
    EXPECT_EQ(
        BoardRenderer::TilePicture(gm->gameData().FindTileDataByCodeAndBoard("art", "J2")).name,
        BoardRenderer::TilePicture(gm->gameData().FindTileDataByCodeAndBoard("main", "J2")).name);
}

TEST_F(BoardPicturesTest, EachDistrictIsDrawnInItsOwnColoursWithItsCentrePieceAndTransport) {
    struct Case {
        const char* board;
        const char* title;
    };
    // A title need not be the board's key in capitals: "art" reads ARTS and "main" reads QUORVALE.
    const Case boards[] = {{"main", "QUORVALE"},
                           {"flavour", "FLAVOUR"},
                           {"heritage", "HERITAGE"},
                           {"diviruz", "DIVIRUZ"},
                           {"art", "ARTS"}};
    std::set<unsigned> backgrounds;
    // Both sets live outside the loop, since they compare the boards with one another.
    std::set<std::string> transportNames;
    for (const Case& c : boards) {
        SCOPED_TRACE(c.board);
        gm->currentPD->cBrd = c.board;
        engine::DrawList list;
        renderer->Render(list, fonts);
        const engine::Color bg = list.clearColor;
        // Packs the colour into one number the set can compare. Red 1, green 0.5, blue 0 become
        // 255, 127 and 0, so 0xFF7F00. Fractions are cut off, so colours that differ by less than
        // a step may count as one.
        backgrounds.insert(static_cast<unsigned>(bg.r * 255) << 16 |
                           static_cast<unsigned>(bg.g * 255) << 8 |
                           static_cast<unsigned>(bg.b * 255));
        bool titled = false;
        for (const engine::DrawText& text : list.texts()) {
            // The whole text must equal the title; a longer line containing it does not count.
            titled |= text.utf8 == c.title;
        }
        EXPECT_TRUE(titled) << "the centre piece reads " << c.title;
        // A partner board's centre shows its picture, and the atlases hold it.
        const play::BoardTheme& theme = play::ThemeOf(c.board);
        // The main board is left out because the picture is asked of partner boards only.
        if (std::string(c.board) != "main") {
            ASSERT_FALSE(theme.picture.empty());
            EXPECT_TRUE(art.Has(theme.picture.atlas, theme.picture.name)) << theme.picture.name;
            bool pictured = false;
            for (const engine::DrawMesh& mesh : list.meshes()) {
                // The centre picture is looked for among the meshes, not the images. Atlas and
                // name must both match, since a name is unique only within its atlas.
                pictured |= mesh.sprite.atlas == theme.picture.atlas &&
                            mesh.sprite.name == theme.picture.name;
            }
            EXPECT_TRUE(pictured);
        }
        for (const TileData& tile : gm->gameData().TilesOfBoard(c.board)) {
            if (tile.type == "transport") {
                // The second member of insert's result is false when the name is already in the
                // set, so a repeat fails at the tile that brings it.
                EXPECT_TRUE(transportNames.insert(tile.name).second)
                    << "\"" << tile.name << "\" names a transport tile on two boards";
            }
        }
    }
    EXPECT_EQ(backgrounds.size(), 5u) << "every board has a background of its own";
}

TEST(BoardThemesTest, ReadsEachBoardsFieldsKeepsTheCityLookForTheRestAndRefusesBadText) {
    // Gives some fields and leaves out others, such as the tile colour, to test both reading and
    // defaults.
    const play::BoardThemes themes = play::BoardThemes::FromJson(R"({"themes": [
        {"board": "flavour", "base": "#102030", "title": "FLAVOUR", "centreFrame": "#ff000080",
         "picture": {"atlas": "icons", "name": "category_food"}}]})");
    const play::BoardTheme& flavour = themes.Of("flavour");
    // The hex pairs are red, green and blue: 0x10 is 16, so red is 16 / 255, about 0.063.
    EXPECT_FLOAT_EQ(flavour.base.r, 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(flavour.base.b, 0x30 / 255.0f);
    // A fourth pair is the alpha: 0x80 is 128, so about 0.5.
    EXPECT_FLOAT_EQ(flavour.centreFrame.a, 0x80 / 255.0f);
    EXPECT_EQ(flavour.title, "FLAVOUR");
    EXPECT_EQ(flavour.picture.name, "category_food");
    // A theme built with no arguments carries the city's look, so it serves as the expected value
    // for whatever the JSON leaves out.
    const play::BoardTheme city;
    EXPECT_FLOAT_EQ(flavour.tile.r, city.tile.r) << "a field left out keeps the city's look";
    EXPECT_EQ(themes.Of("art").title, city.title) << "a board not named looks like the city";

    // Each text breaks one rule: not JSON, no themes list, an entry without a board, a colour
    // without its hash, a colour of five digits, a title that is a number.
    const char* bad[] = {
        "not json",
        R"({"boards": []})",
        R"({"themes": [{"base": "#000000"}]})",
        R"({"themes": [{"board": "art", "base": "red"}]})",
        R"({"themes": [{"board": "art", "base": "#12345"}]})",
        R"({"themes": [{"board": "art", "title": 7}]})",
    };
    for (const char* text : bad) {
        // All of them must arrive as the same exception type, the failed JSON parse included, so a
        // caller needs one handler.
        EXPECT_THROW(play::BoardThemes::FromJson(text), std::runtime_error) << text;
    }
}

}  // namespace
