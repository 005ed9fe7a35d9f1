#include "game/backend/FrontBackInterface.h"

#include "common/json/Record.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"

namespace BackendComms {

bool FrontBackInterface::LoadGameVarsFromText(std::string_view json) {
    try {
        gameVars_ = GameVariables::FromJsonText(json);
    } catch (const common::json::JsonError& e) {
        engine::Log::Error(std::string("Got error getting titleData: mutables: ") + e.what());
        return false;
    }
    isGameVarsLoaded_ = true;
    GameManager::onGameDataLoaded.Raise();
    return true;
}

}  // namespace BackendComms
