#pragma once
// The link on a minigame's root back to the level-2 content view that shows it. The minigame
// calls `SetL2ContentSeen()` once it has been played (that unlocks the tile's next tiers) and
// `DeactivateMinigame()` when the player leaves; the view calls `handleExitGame` once its
// fader covers the way back, so the game can score and reset what was left midway. It owns
// nothing.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class TileContentView;

class TypeCMiniGame : public engine::Component {
public:
    engine::Handle<TileContentView> typeCContentUI;
    // Set by the minigame; may be empty.
    std::function<void()> handleExitGame;

    void SetL2ContentSeen();
    void DeactivateMinigame();
};
