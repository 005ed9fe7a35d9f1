// The state machine's entry effects and refusals, and the board scene's start-up: a new game,
// a record on a partner board, settings that are already there.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/GameStartupHandler.h"
#include "tests/game/board/BoardScene.h"

namespace boardtest {
namespace {

using Enumerations::GameState;

// These tests move the game between states with GoToState and compare what the scene's objects and
// the recording front show afterwards. The scene begins in IDLE, so a test of entering IDLE has to
// leave it first.
class StateMachineTest : public BoardScene {};

// One row per state: the flags expected once its entry effects have run.
struct EntryCase {
    GameState state;
    bool cameraTouch, hudBlocked, navigationBlocked, centerPiece;
};

class EntryTest : public StateMachineTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryTest, EachStateSetsUpInputsCameraAndCentrePiece) {
    const EntryCase& c = GetParam();
    // Start from a state that differs from the target in every flag that can differ.
    GameStateManager::GoToState(c.state == GameState::DICE ? GameState::CONTENT : GameState::DICE);
    // From DICE to IDLE all four flags must flip: touch comes on, both blocks are lifted and the
    // centre piece returns. DICE itself is entered from CONTENT, since entering the current state
    // would run nothing.
    GameStateManager::GoToState(c.state);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(front.cameraTouch, c.cameraTouch);
    EXPECT_EQ(front.hudBlocked, c.hudBlocked);
    EXPECT_EQ(front.navigationBlocked, c.navigationBlocked);
    EXPECT_EQ(objects.centerPiece->activeSelf(), c.centerPiece);
}

// Only DICE hides the centre piece and only IDLE lets the camera be touched. PLAYERMOVE has no row
// because it needs a roll first.
INSTANTIATE_TEST_SUITE_P(States, EntryTest,
                         ::testing::Values(EntryCase{GameState::IDLE, true, false, false, true},
                                           EntryCase{GameState::DICE, false, true, true, false},
                                           EntryCase{GameState::PASSBY, false, true, true, true},
                                           EntryCase{GameState::LANDING, false, true, true, true},
                                           EntryCase{GameState::CONTENT, false, true, false, true},
                                           EntryCase{GameState::UI, false, true, false, true},
                                           EntryCase{GameState::TUTORIAL, false, true, true, true}),
                         [](const auto& p) {
                             // The state's name becomes part of the test's name, so it must be
                             // unique and made of characters that GoogleTest accepts there.
                             return std::string(GameStateManager::StateName(p.param.state));
                         });

TEST_F(StateMachineTest, EnteringTheCurrentStateRunsNothing) {
    engine::ScopedLogCapture capture;
    GameStateManager::GoToState(GameState::IDLE);
    EXPECT_TRUE(states.empty());
    EXPECT_FALSE(front.rollButtonShown);
    EXPECT_FALSE(capture.Sink().Contains("onEnterState"));
    // A real change under the same capture does log its entry, which shows that the missing
    // message above came from the repeated state.
    GameStateManager::GoToState(GameState::DICE);
    EXPECT_TRUE(capture.Sink().Contains("onEnterState DICE"));
}

TEST_F(StateMachineTest, IdleInJailShowsTheJailViewAndStillTheRollButton) {
    record().ij = true;
    // The scene is already in IDLE, so it goes through DICE to make the entry effects run with the
    // jail flag set.
    GameStateManager::GoToState(GameState::DICE);
    GameStateManager::GoToState(GameState::IDLE);
    EXPECT_TRUE(objects.jailUI->activeSelf());
    EXPECT_TRUE(objects.diceBtn->activeSelf());
    EXPECT_TRUE(front.rollButtonShown);
    EXPECT_EQ(front.topBar, "MAINGAME");
}

TEST_F(StateMachineTest, AnUnknownValueIsStoredAndOnlyTheCentrePieceRuleRuns) {
    engine::ScopedLogCapture capture;
    GameStateManager::GoToState(GameState::DICE);
    // 9 matches no state's entry effects. The HUD block set by DICE therefore stays, while the
    // centre piece that DICE had hidden comes back.
    GameStateManager::GoToState(9);
    EXPECT_EQ(static_cast<int>(state()), 9);
    EXPECT_TRUE(capture.Sink().Contains("onEnterState 9"));
    EXPECT_TRUE(objects.centerPiece->activeSelf());
    EXPECT_TRUE(front.hudBlocked);
}

TEST_F(StateMachineTest, AWalkWithoutARollIsRefusedWithItsMessage) {
    engine::ScopedLogCapture capture;
    GameStateManager::GoToState(GameState::PLAYERMOVE);
    EXPECT_TRUE(capture.Sink().Contains("Y U NO ROLL BEFORE TRY TO MOVE"));
    Advance(1.0);
    // After a second no movement sound has been asked for, so the walk did not start late either.
    EXPECT_EQ(front.Count("sound Effects/Token_Movement"), 0u);
}

class StartupTest : public BoardScene {};

TEST_F(StartupTest, ANewGameStartsFromTheStartingResourcesOnTileZeroOfMain) {
    gm->currentPD.reset();
    gm->loggedInPId = "p-new";
    // Set to false so that the true read at the end can only come from the start-up.
    gm->isDiceCDEnabled = false;
    prefs->DeleteAll();
    objects.startup->StartNewGame();
    ASSERT_TRUE(gm->currentPD);
    EXPECT_EQ(record().playerId(), "p-new");
    EXPECT_EQ(inv().rollsBalance(), 10);
    EXPECT_EQ(inv().ridesBalance(), 3);
    EXPECT_EQ(inv().moneyBalance(), 5000);
    for (const char* key : {"SFX", "BGM", "PushN", "FB", "isReturning"}) {
        EXPECT_TRUE(prefs->GetBool(key)) << key;
    }
    // A lower bound, so further saves during start-up do not break the test.
    EXPECT_GE(cloud.saves().size(), 2u);
    EXPECT_EQ(front.Count("token choice first"), 1u);
    EXPECT_EQ(record().cBrd, "main");
    EXPECT_EQ(token().currentTile.Get(), &MainTile(0));
    EXPECT_TRUE(gm->isDiceCDEnabled);
    EXPECT_TRUE(front.faderHidden);
    // The default token's model shows, and only it.
    int shown = 0;
    for (const auto& model : token().modelHolder->children()) {
        shown += model->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(StartupTest, TheFirstTokenChoiceIsOfferedAgainUntilItIsMade) {
    gm->currentPD.reset();
    prefs->DeleteAll();
    objects.startup->StartNewGame();
    ASSERT_EQ(front.Count("token choice first"), 1u);

    // The player quits with the choice open; the next session loads the saved record.
    const auto nextSession = [this] {
        engine::GameObject& object = scene->CreateObject("Next Session Startup");
        object.AddComponent<GameStartupHandler>();
        RunFrame();
        front.ClearRequests();
        GameManager::onPlayerDataLoaded.Raise();
        const std::size_t offers = front.Count("token choice first");
        object.Destroy();
        RunFrame();
        return offers;
    };
    EXPECT_EQ(nextSession(), 1u) << "the choice comes back";
    EXPECT_EQ(nextSession(), 1u) << "and again, until it is made";

    GameStartupHandler::FirstChoiceMade(prefs.get());
    EXPECT_FALSE(prefs->HasKey(GameStartupHandler::FIRST_CHOICE_PENDING_KEY));
    EXPECT_EQ(nextSession(), 0u);
    // A returning player of old, without the mark, is not asked either.
    EXPECT_EQ(nextSession(), 0u);
}

TEST_F(StartupTest, ARecordOnHeritageActivatesItAndPlacesTheTokenThere) {
    record().cBrd = "heritage";
    // Entry 2 of bLoc belongs to heritage, while main uses entry 0.
    record().bLoc[2] = 7;
    objects.startup->UsePlayerData();
    EXPECT_EQ(objects.boards->GetActiveBoard(), &Board("heritage").gameObject());
    EXPECT_EQ(token().currentTile.Get(), Board("heritage").GetTileById(7));
    // Tile 7 of a side-5 board is on its second side: a quarter turn.
    EXPECT_FLOAT_EQ(token().modelHolder->transform().localEulerAngles().y, 90.0f);
}

TEST_F(StartupTest, SettingsAlreadyStoredAreKept) {
    prefs->SetBool("SFX", false);
    objects.startup->UsePlayerData();
    // The fallback is true, so a false result proves that the stored value is still there. BGM,
    // which was not stored by this test, must read true.
    EXPECT_FALSE(prefs->GetBool("SFX", true));
    EXPECT_TRUE(prefs->GetBool("BGM"));
}

TEST_F(StartupTest, AStoredLocationOffTheRingPlacesTheTokenOnTileZero) {
    record().bLoc[0] = 99;
    objects.startup->UsePlayerData();
    EXPECT_EQ(token().currentTile.Get(), &MainTile(0));
    record().bLoc[0] = -1;
    // Moves the token off tile zero, so the second check cannot pass on the position left by the
    // first.
    PlaceToken(5);
    // Set again after the placing, so that start-up reads -1 whatever PlaceToken left in the
    // record.
    record().bLoc[0] = -1;
    objects.startup->UsePlayerData();
    EXPECT_EQ(token().currentTile.Get(), &MainTile(0));
}

}  // namespace
}  // namespace boardtest
