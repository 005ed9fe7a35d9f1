/*
 * Passes a minigame's two signals on to its content view; without a view, the first logs a warning
 * and the second does nothing.
 */
#include "game/minigames/TypeCMiniGame.h"

#include "engine/core/Log.h"
#include "game/screens/TileContentView.h"

void TypeCMiniGame::SetL2ContentSeen() {
    if (TileContentView* view = typeCContentUI.Get()) {
        view->SetTileContentSeen();
    } else {
        engine::Log::Warning("A minigame was played with no content view to mark it seen");
    }
}

void TypeCMiniGame::DeactivateMinigame() {
    if (TileContentView* view = typeCContentUI.Get()) {
        view->DeactivateMinigame();
    }
}
