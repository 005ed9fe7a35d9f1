#pragma once
// The one component through which the game talks to its backend service. For now it holds
// what the rest of the game reads from it: the backend clock (`serverUnixTime`, -1 until first
// set) and the economy variables (`gameVars`, all zero until loaded). Loading, saving and the
// server functions are added with the backend client.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/content/GameVariables.h"

namespace BackendComms {

class FrontBackInterface : public engine::Component {
public:
    const GameVariables& gameVars() const { return gameVars_; }
    bool IsGameVarsLoaded() const { return isGameVarsLoaded_; }

    // Handles the title data "mutables": parses it into a fresh GameVariables that replaces
    // the held one, marks the variables loaded and raises GameManager::onGameDataLoaded. A
    // text that does not parse is logged with what is wrong and changes nothing (the
    // variables stay as they were, not loaded if they never were); returns whether it loaded.
    bool LoadGameVarsFromText(std::string_view json);

    std::int32_t autoSaveInterval = 60;  // seconds
    bool isAutoSaveEnabled = false;
    bool newGameQueued = false;
    // The backend clock in Unix seconds; -1 until first set.
    std::int64_t serverUnixTime = -1;
    // When the player's reward texts were last brought up to date.
    std::int64_t userRewardTimestamp = 0;
    std::string json_pdata_in;  // last record text read from the backend
    std::string json_pdata;     // last record text sent to the backend

private:
    GameVariables gameVars_;
    bool isGameVarsLoaded_ = false;
};

}  // namespace BackendComms
