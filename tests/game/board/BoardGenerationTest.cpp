// Laying out partner boards and completing them: ring size, corners, geometry, the fallback
// tile kind, and the zone reward a complete board asks for.
#include <gtest/gtest.h>

#include "game/board/ChanceTile.h"
#include "game/board/SimpleTiles.h"
#include "game/board/ZoneCategoryTile.h"
#include "tests/game/board/BoardScene.h"

namespace boardtest {
namespace {

using Enumerations::GameState;

// Two kinds of board are used here. A scratch board, switched off and never visited, is filled by
// direct GenerateBoard calls, so tile count, position and kind can be read straight back. The
// scene's own partner boards are entered through GoToNewBoard instead, which lets the tests follow
// ownership from the player's record into the tiles, and from the tiles to the board's completion
// event. Popups queue up on that path, so a test has to dismiss the one in front before it can
// examine or press the next.
class BoardGenerationTest : public BoardScene {
protected:
    // A partner-style board of its own, made active so it is not built on its first frame.
    QuorvaleBoard& ScratchBoard() {
        engine::GameObject& root = scene->CreateObject("Scratch");
        // The object is switched off before the board component is added and stays off. Each test
        // calls GenerateBoard itself, so the tiles it counts come from that call alone.
        root.SetActive(false);
        QuorvaleBoard& board = root.AddComponent<QuorvaleBoard>();
        board.boardSlug = "scratch";
        board.p_categoryTile = Board("heritage").p_categoryTile;
        board.p_zoneTile = Board("heritage").p_zoneTile;
        board.p_goodTile = Board("heritage").p_goodTile;
        board.p_cornerTile = Board("heritage").p_cornerTile;
        board.p_goTile = Board("heritage").p_goTile;
        board.p_chanceTile = Board("heritage").p_chanceTile;
        board.p_transportTile = Board("heritage").p_transportTile;
        return board;
    }
    // Height is the same for every tile, so callers pass only x and z. The tolerances absorb float
    // rounding in sums such as 2.9f - 5.0f.
    static void ExpectAt(const Tile& tile, float x, float z) {
        const engine::Vec3 p = tile.transform().localPosition();
        EXPECT_NEAR(p.x, x, 1e-5f);
        EXPECT_NEAR(p.y, 0.0251f, 1e-6f);
        EXPECT_NEAR(p.z, z, 1e-5f);
    }
};

// Neighbouring sides share a corner, so a side length of n gives 4 * (n - 1) tiles: 4 * 9 = 36,
// with a corner at every ninth id.
TEST_F(BoardGenerationTest, SideLengthTenMakesARingOfThirtySixWithCornersAndGeometry) {
    QuorvaleBoard& board = ScratchBoard();
    board.GenerateBoard(10);
    ASSERT_EQ(board.BoardTileList().size(), 36u);
    for (std::int32_t corner : {0, 9, 18, 27}) {
        EXPECT_EQ(dynamic_cast<CategoryTile*>(board.GetTileById(corner)), nullptr) << corner;
    }
    EXPECT_NE(dynamic_cast<GOTile*>(board.GetTileById(0)), nullptr);
    EXPECT_NE(dynamic_cast<TransportTile*>(board.GetTileById(18)), nullptr);
    EXPECT_EQ(board.GetTileById(35)->GetNextTile(), board.GetTileById(0));
    // Neighbouring plain tiles lie 0.6 apart, and a corner lies 0.8 from the tile beside it. From
    // corner 0 at x = 2.9, tile 1 is at 2.1 and tile 8 at 2.9 - (0.8 + 7 * 0.6) = -2.1; another
    // 0.8 reaches corner 9 at -2.9.
    ExpectAt(*board.GetTileById(0), 2.9f, -2.9f);
    ExpectAt(*board.GetTileById(1), 2.1f, -2.9f);
    ExpectAt(*board.GetTileById(8), 2.9f - 5.0f, -2.9f);
    ExpectAt(*board.GetTileById(10), -2.9f, -2.1f);  // side 1 runs toward +z
    EXPECT_FLOAT_EQ(board.GetTileById(10)->transform().localEulerAngles().z, -90.0f);
    // No records were passed to GenerateBoard here, so the tile carries a placeholder name.
    EXPECT_EQ(board.GetTileById(12)->tileName, "Dummy name");
    EXPECT_THROW(board.GetTileById(36), std::out_of_range);
}

// With side length 2 there are no plain tiles between the corners, which then lie 1.0 apart.
// Length 1 would give 4 * 0 = 0 tiles; it is refused before any tile is added, and the same board
// can still be generated afterwards.
TEST_F(BoardGenerationTest, SideLengthTwoIsFourCornersAndOneIsRefused) {
    QuorvaleBoard& board = ScratchBoard();
    EXPECT_THROW(board.GenerateBoard(1), std::invalid_argument);
    EXPECT_TRUE(board.BoardTileList().empty());
    board.GenerateBoard(2);
    ASSERT_EQ(board.BoardTileList().size(), 4u);
    ExpectAt(*board.GetTileById(0), 0.5f, -0.5f);
    ExpectAt(*board.GetTileById(1), -0.5f, -0.5f);
    ExpectAt(*board.GetTileById(2), -0.5f, 0.5f);
    ExpectAt(*board.GetTileById(3), 0.5f, 0.5f);
}

// The records are a copy, so the changed type does not reach the shared game data. The string id
// is put together on the tile from side, code and tile number (the final "1" is tile 1), while the
// shared record's own tileStrId stays empty.
TEST_F(BoardGenerationTest, UnknownTileTypesBecomeChanceTilesAndRecordsKeepNoStringId) {
    std::vector<TileData> records = gm->gameData().tileData_h;
    records[2].type = "bonus";
    QuorvaleBoard& board = ScratchBoard();
    board.GenerateBoard(5, records);
    EXPECT_NE(dynamic_cast<ChanceTile*>(board.GetTileById(2)), nullptr);
    EXPECT_NE(dynamic_cast<ZoneCategoryTile*>(board.GetTileById(1)), nullptr);
    EXPECT_EQ(board.GetTileById(1)->tileId, records[1].side_No + records[1].code + "1");
    EXPECT_TRUE(gm->gameData().tileData_h[1].tileStrId.empty());
}

// The code is what the reward request must carry, and it cannot be derived from the slug: "art"
// sends "AHS1". The tab and the board name are expected in the reward screen's entry and in the
// completion popup.
struct ZoneCase {
    const char* slug;
    const char* code;
    int tab;
    const char* boardName;
};

class ZoneCompletionTest : public BoardGenerationTest,
                           public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneCompletionTest, TheLastZoneTileCompletesTheBoardAndAsksForItsReward) {
    const std::string slug = GetParam().slug;
    objects.boards->GoToNewBoard(slug, false);
    ASSERT_EQ(front.VisiblePopup(), "To Zone");
    // The arrival popup has to go first, or it would stay in front of the acquisition popup that
    // is dismissed further down.
    front.HidePopup();
    QuorvaleBoard& board = Board(slug);
    int completions = 0;
    board.onBoardComplete.Subscribe([&] { ++completions; });
    std::vector<ZoneCategoryTile*> zones;
    for (Tile* tile : board.BoardTileList()) {
        if (auto* zone = dynamic_cast<ZoneCategoryTile*>(tile)) {
            zones.push_back(zone);
        }
    }
    ASSERT_EQ(zones.size(), 10u);
    // One zone more on an incomplete board raises nothing.
    zones[0]->AcquireTileByPaying();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(board.isBoardComplete);
    // Paid from the dashboard: its level-1 content opens in UI, then the player closes it.
    ASSERT_TRUE(front.HidePopup());
    EXPECT_EQ(state(), GameState::UI);
    EXPECT_EQ(front.topBar, "CONTENT L1");
    front.CloseTileScreens();
    inv().Increment(Enumerations::ResourceType::MONEY, 100000);
    // Covers indices 1 to 8 of the ten zones. With index 0 already bought, nine are owned and only
    // the last is missing, so the completion count must still be 0.
    for (std::size_t i = 1; i + 1 < zones.size(); ++i) {
        Own(slug, zones[i]->tileData.tileNo, 1);
    }
    EXPECT_EQ(completions, 0);

    // The last one, by landing.
    const std::int32_t last = zones.back()->tileData.tileNo;
    // One tile short of the target, so a single die showing 1 lands exactly on it. Requests are
    // cleared first, so that the counts below cover only what this landing causes.
    PlaceToken(last - 1);
    front.ClearRequests();
    Roll(1, 0);
    ASSERT_TRUE(AdvanceUntil([&] { return completions == 1; }));
    EXPECT_TRUE(board.isBoardComplete);
    EXPECT_EQ(front.Count("popup Subzone Completion"), 1u);
    EXPECT_EQ(front.Count("sound Effects/Subzone_on_complete"), 1u);
    // The acquisition popup came first; the completion popup waits behind it.
    ASSERT_TRUE(front.HidePopup());
    EXPECT_EQ(state(), GameState::CONTENT);
    ASSERT_EQ(front.VisiblePopup(), "Subzone Completion");
    EXPECT_EQ(front.popupQueue().front().popup.labels,
              (std::vector<std::string>{
                  "", std::string("Every tile of ") + GetParam().boardName + " is yours."}));
    // The reward is requested only by this button press. The backend's answer then opens the zone
    // reward on the board's tab and, after it, the list of rewards.
    ASSERT_TRUE(front.PressPopupButton(0));
    ASSERT_EQ(front.pendingCalls().size(), 1u);
    EXPECT_EQ(front.pendingCalls()[0].functionName, "SubZoneServer");
    EXPECT_EQ(front.pendingCalls()[0].argumentJson,
              std::string(R"({"RewardTileCode":")") + GetParam().code + "\"}");
    front.AnswerCall(0, R"({"rewardKey":"Zone","rewardName":"Zone prize"})");
    EXPECT_EQ(front.Count("zone reward " + std::to_string(GetParam().tab) + " Zone prize"), 1u);
    EXPECT_EQ(front.Count("my rewards"), 1u);
}

// The slug doubles as the test name's suffix, so it must be unique and contain only letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Boards, ZoneCompletionTest,
                         ::testing::Values(ZoneCase{"flavour", "ZaruzUdir", 1, "Flavour District"},
                                           ZoneCase{"heritage", "NATIONALHERITAGE", 2,
                                                    "Heritage Explorer"},
                                           ZoneCase{"diviruz", "PNS1", 3, "DiviRuz"},
                                           ZoneCase{"art", "AHS1", 4, "Arts House"}),
                         [](const auto& p) { return std::string(p.param.slug); });

TEST_F(BoardGenerationTest, ZoneTilesTakeTheirBoardsCategoryAndOneLevel) {
    objects.boards->GoToNewBoard("flavour", false);
    auto* zone = dynamic_cast<ZoneCategoryTile*>(Board("flavour").GetTileById(1));
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->tileCategory, CategoryTile::Category::FOOD);
    EXPECT_EQ(zone->maxTileLevel, 1);
    EXPECT_EQ(zone->tileSprAtlas, "Zone_F");
}

TEST_F(BoardGenerationTest, OwnedTilesOfAPartnerBoardAreAppliedWhenItIsFirstBuilt) {
    // Saved before the board was ever built: the tiles show it on the first visit.
    std::vector<TileData> records = gm->gameData().tileData_a;
    // Ownership is stored under the string id, which the shared records do not hold, so it is
    // created on this copy. It must be saved before GoToNewBoard, because the test is about the
    // first build reading ownership that already exists.
    records[5].CreateStringId();
    inv().SetTileOwned(records[5].tileStrId, 1);
    objects.boards->GoToNewBoard("art", false);
    auto* zone = dynamic_cast<ZoneCategoryTile*>(Board("art").GetTileById(5));
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isAcquired);
    EXPECT_EQ(zone->currentLevel, 1);
}

}  // namespace
}  // namespace boardtest
