#pragma once
// Brings the board scene into a playable state once a player record is there: applies the
// record (active board, token position and look, HUD balances), writes the missing default
// settings, enables the roll refill and lifts the loading fader. With no saved record for the
// signed-in player it starts a new game from the economy's starting resources and opens the
// first token choice. Lives as long as the game manager.
//
// The fader stays up until the game is ready for play (GameManager::IsReadyForPlay): a
// returning player's record usually arrives a frame before the economy variables, and a roll
// in between would run on an empty economy. The economy's arrival then lifts it.
//
// The first token choice (and the tutorial after it) is offered until the player makes it:
// a new game marks it pending in the local preference store, the choice clears the mark, and
// a record loaded while the mark stands opens the first choice again. The saved record keeps
// its form; a record brought to another device starts there with the token it has.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class PreferenceStore;
}

class GameStartupHandler : public engine::Component {
public:
    // The built-in rewards list (a RewardsWrapper as JSON), kept as the test data's rewards.
    std::string jsonRwdsFile;

    // Called by the backend interface once the economy variables are loaded.
    void StartNewGame();
    void UsePlayerData();
    void SetupInitialAccSettings();
    // The backend interface kept the device's earlier record aside (another account's): the
    // player is told with the popup "Progress Kept".
    void TellRecordKeptAside();
    static constexpr const char* PROGRESS_KEPT_POPUP = "Progress Kept";

    // The local mark of a first token choice not made yet.
    static constexpr const char* FIRST_CHOICE_PENDING_KEY = "firstChoicePending";
    // Called when the first choice is confirmed.
    static void FirstChoiceMade(engine::PreferenceStore* prefs);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LiftFaderWhenReady();
    void OnPlayerDataLoaded();

    bool firstChoiceOffered_ = false;

    engine::ScopedSubscription<> playerLoadedToken_;
    engine::ScopedSubscription<> gameLoadedToken_;
};
