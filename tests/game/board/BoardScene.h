#pragma once
// The board scene headless: the data core's fixture (engine on a manual clock, preference store
// in a temporary folder, economy from the shipped title data, a game manager with the shipped
// content) plus every board object, wired to a HeadlessFrontEnd, and a fresh record applied by
// the start-up handler. Helpers place the token, fix the next roll through the shared random
// generator's seed, and run the frame loop.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/board/Tile.h"
#include "game/content/BoardSizes.h"
#include "game/core/GameStateManager.h"
#include "game/play/DiceController.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerToken.h"
#include "game/player/PlayerData.h"
#include "game/scenes/MainGameBoardScene.h"
#include "tests/game/support/GameFixture.h"
#include "tests/game/support/HeadlessFrontEnd.h"

namespace boardtest {

struct StateEntry {
    Enumerations::GameState state;
    double time;
};

class BoardScene : public gametest::GameFixture {
protected:
    BoardScene();
    ~BoardScene() override;

    PlayerData& record() { return *gm->currentPD; }
    PlayerInventory& inv() { return gm->currentPD->inventory(); }
    PlayerToken& token() { return objects.player->Token(); }
    Tile& MainTile(std::int32_t id) { return *objects.mainBoard->GetTileById(id); }
    QuorvaleBoard& Board(const std::string& slug) { return *objects.boards->GetBoardBySlug(slug); }
    Enumerations::GameState state() const { return gm->currentState; }
    double Now() const { return engine.time().time(); }

    // Puts the token on tile `id` of the active board and stores it as the board's location.
    void PlaceToken(std::int32_t id);
    // Owns a tile of a board at a level, applied to the board's tiles.
    void Own(const std::string& slug, std::int32_t id, std::int32_t level);
    // Seeds the shared generator so that the next roll shows these faces (d2 0: one die).
    static void SeedRoll(int d1, int d2);
    // Seeds the shared generator so that the next chance draw is `prize`.
    static void SeedPrize(const std::string& prize);
    // Presses the roll button with the faces fixed.
    void Roll(int d1, int d2);
    void Advance(double seconds) { engine.Advance(clock, seconds); }
    // Runs frames until `done` holds; false after `maxSeconds`.
    template <typename Pred>
    bool AdvanceUntil(Pred done, double maxSeconds = 30.0) {
        const double end = Now() + maxSeconds;
        while (!done()) {
            if (Now() > end) {
                return false;
            }
            RunFrame();
        }
        return true;
    }
    std::vector<Enumerations::GameState> StateOrder() const;
    // The labels of a visible popup.
    std::vector<std::string> PopupLabels() const;

    BoardSizes sizes;
    HeadlessFrontEnd front;
    BoardSceneObjects objects;
    std::vector<StateEntry> states;

private:
    engine::EventToken stateToken_ = engine::kNoEventToken;
};

}  // namespace boardtest
