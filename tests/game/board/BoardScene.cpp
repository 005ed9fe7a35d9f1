/*
 * Sets up a playable board scene with a known player and gives tests shortcuts to a wanted
 * situation. The constructor builds the objects, runs one frame, applies the player data and then
 * clears what the front end and the cloud recorded, so tests count from zero. PlaceToken and Own
 * change the record and the scene together, so the two agree. SeedRoll and SeedPrize search for a
 * seed of the shared random generator that gives the wanted result, so they must come right before
 * the draw they fix.
 */
#include "tests/game/board/BoardScene.h"

#include <map>

#include "game/board/WeightedRandomizer.h"
#include "game/core/GameStartupHandler.h"
#include "tests/game/support/AssetText.h"

namespace boardtest {

BoardScene::BoardScene() {
    LoadVars();
    sizes = BoardSizes::FromJsonText(gametest::ReadAsset("content/boards.json"));
    UseInventory(PlayerInventory(1, 10, 5000));
    objects = BuildBoardObjects(*scene, *gm, sizes, {&front, &front, &front, &front});
    front.diceBtn = objects.diceBtn;
    front.diceCam = objects.diceCam;
    stateToken_ = GameStateManager::onEnterState.Subscribe([this](Enumerations::GameState s) {
        states.push_back({s, Now()});
    });
    RunFrame();
    objects.startup->UsePlayerData();
    // The list of entered states is not cleared here, so it keeps any entry made during start-up.
    front.ClearRequests();
    front.ClearReports();
    cloud.Clear();
}

BoardScene::~BoardScene() {
    // The event is static and its handler captures this fixture, so it would outlive the fixture
    // and write into a destroyed object.
    GameStateManager::onEnterState.Unsubscribe(stateToken_);
}

void BoardScene::PlaceToken(std::int32_t id) {
    engine::GameObject* root = objects.boards->GetActiveBoard();
    QuorvaleBoard& board = *root->GetComponent<QuorvaleBoard>();
    board.EnsureBuilt();
    Tile& tile = *board.GetTileById(id);
    token().MoveToTile(tile);
    record().UpdateBoardLocation(tile.tileData.tileNo);
}

void BoardScene::Own(const std::string& slug, std::int32_t id, std::int32_t level) {
    QuorvaleBoard& board = Board(slug);
    // The tiles must exist before their string ids can be read.
    board.EnsureBuilt();
    inv().SetTileOwned(board.GetTileById(id)->tileId, level);
    board.LoadPlayerInventoryToTiles();
}

void BoardScene::SeedRoll(int d1, int d2) {
    for (std::uint64_t seed = 1;; ++seed) {
        engine::Random probe(seed);
        const int a = probe.RangeInclusive(1, 6);
        // One die takes one number from the generator and two dice take two, so the probe draws
        // just as many as the roll will. Faces outside 1 to 6 would never match and the search
        // would not end.
        const int b = d2 == 0 ? 0 : probe.RangeInclusive(1, 6);
        if (a == d1 && b == d2) {
            engine::Random::Shared().Seed(seed);
            return;
        }
    }
}

void BoardScene::SeedPrize(const std::string& prize) {
    const std::map<std::string, std::int32_t> weights = {
        {"real", 15}, {"ride", 15}, {"money", 25}, {"roll1", 15}, {"roll2", 20}, {"go", 10}};
    for (std::uint64_t seed = 1;; ++seed) {
        engine::Random::Shared().Seed(seed);
        if (WeightedRandomizer::From(weights).TakeOne() == prize) {
            // The trial draw has moved the shared generator on, so it is seeded again to make the
            // next draw repeat the match.
            engine::Random::Shared().Seed(seed);
            return;
        }
    }
}

void BoardScene::Roll(int d1, int d2) {
    SeedRoll(d1, d2);
    objects.boards->RollDiceButtonPressed();
}

std::vector<Enumerations::GameState> BoardScene::StateOrder() const {
    std::vector<Enumerations::GameState> order;
    for (const auto& entry : states) {
        order.push_back(entry.state);
    }
    return order;
}

std::vector<std::string> BoardScene::PopupLabels() const {
    return front.popupQueue().empty() ? std::vector<std::string>{}
                                      : front.popupQueue().front().popup.labels;
}

}  // namespace boardtest
