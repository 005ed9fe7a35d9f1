#pragma once
// Builds the board objects of the "MainGameBoard" scene, as an editor would have placed them:
// the main board with its tiles already laid out in ring order (each named by its string id),
// the four partner boards (inactive, with their tile templates), the player's token with its
// controller and models, the dice, the dice camera anchor, the roll button, the jail view, the
// centre piece, the tile events controller, and the object carrying GameBoards, the state
// machine and the start-up handler, wired to the given services. Nothing here draws.
//
// The game manager must be awake (content loaded) before this runs; the services must outlive
// the scene's objects. The scene owns everything built.

#include "engine/core/Scene.h"
#include "game/content/BoardSizes.h"

class BoardControls;
class DiceController;
class GameBoards;
class GameManager;
class GameReports;
class GameStartupHandler;
class GameStateManager;
class PlayerController;
class QuorvaleBoard;
class TileBackend;
class TileEventsViewController;
class TileScreens;

struct BoardSceneServices {
    TileScreens* screens = nullptr;
    BoardControls* controls = nullptr;
    GameReports* reports = nullptr;
    TileBackend* backend = nullptr;
};

struct BoardSceneObjects {
    GameBoards* boards = nullptr;
    GameStateManager* states = nullptr;
    GameStartupHandler* startup = nullptr;
    TileEventsViewController* events = nullptr;
    PlayerController* player = nullptr;
    DiceController* dice = nullptr;
    QuorvaleBoard* mainBoard = nullptr;
    engine::GameObject* diceBtn = nullptr;
    engine::GameObject* diceCam = nullptr;
    engine::GameObject* jailUI = nullptr;
    engine::GameObject* centerPiece = nullptr;
};

BoardSceneObjects BuildBoardObjects(engine::Scene& scene, GameManager& manager,
                                    const BoardSizes& sizes, const BoardSceneServices& services);
