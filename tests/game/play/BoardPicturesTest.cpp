// The pictures the board draws: every token design and every tile kind shows art the built-in
// atlases hold (a missing one is drawn as the placeholder checker).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/art/BuiltinArt.h"
#include "game/content/GameData.h"
#include "game/play/BoardRenderer.h"
#include "game/play/MovingCamera.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/GameFixture.h"

namespace {

class BoardPicturesTest : public gametest::GameFixture {
protected:
    BoardPicturesTest() : art({}, nullptr, nullptr) {
        engine::art::RegisterBuiltinArt(art);
        UseInventory(PlayerInventory(3, 10, 5000));
        camera = &scene->CreateObject("Main Camera").AddComponent<TouchCameraController>();
        renderer = &scene->CreateObject("Board View").AddComponent<BoardRenderer>();
        renderer->cameraController = *camera;
        // The first view, over the start corner where the token stands.
        camera->fieldOfViewDegrees = 60;
        camera->transform().SetPosition({1.45f, 6.5f, -6.0f});
        camera->transform().SetLocalEulerAngles({55, 0, 0});
        RunFrame();
    }

    engine::SpriteLibrary art;
    const testing_fonts::FixedFonts fonts;
    TouchCameraController* camera = nullptr;
    BoardRenderer* renderer = nullptr;
};

TEST_F(BoardPicturesTest, EveryTokenDesignIsDrawnWithItsOwnPictureMultiWordSlugsIncluded) {
    const auto& tokens = gm->gameData().tokenDatas;
    ASSERT_FALSE(tokens.empty());
    std::set<std::string> drawn;
    for (const TokenData& design : tokens) {
        SCOPED_TRACE(design.tokenSlug);
        gm->currentPD->activeTok = design.tokenSlug;
        engine::DrawList list;
        renderer->Render(list, fonts);
        int tokenImages = 0;
        for (const engine::DrawImage& image : list.images()) {
            if (image.sprite.atlas != "tokens") {
                continue;
            }
            ++tokenImages;
            EXPECT_TRUE(art.Has("tokens", image.sprite.name))
                << "\"" << image.sprite.name << "\" is not in the tokens atlas";
            drawn.insert(image.sprite.name);
        }
        EXPECT_EQ(tokenImages, 1);
    }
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
    std::set<std::string> mainPictures;
    for (const Case& c : corners) {
        SCOPED_TRACE(std::string(c.code) + " on " + c.board);
        const TileData tile = gm->gameData().FindTileDataByCodeAndBoard(c.board, c.code);
        ASSERT_EQ(tile.type, "corner");
        const engine::SpriteRef picture = BoardRenderer::TilePicture(tile);
        EXPECT_TRUE(art.Has(picture.atlas, picture.name)) << picture.name;
        if (std::string(c.board) == "main") {
            mainPictures.insert(picture.name);
        }
    }
    EXPECT_EQ(mainPictures.size(), 3u);
    EXPECT_EQ(
        BoardRenderer::TilePicture(gm->gameData().FindTileDataByCodeAndBoard("art", "J2")).name,
        BoardRenderer::TilePicture(gm->gameData().FindTileDataByCodeAndBoard("main", "J2")).name);
}

}  // namespace
