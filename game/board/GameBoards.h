#pragma once
// The game manager's board half: the roots of the five boards and the board scene's other
// references (dice, dice camera anchor, roll button, jail view, centre piece, tile events
// controller), board travel, and the outside services the board rules use (screens, HUD and
// camera, event reports, server functions). It sits beside the game manager; the first one
// created becomes `instance`. References are non-owning; the scene builder fills the wiring
// fields before the object is activated, and owns the service implementations.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/board/BoardLinks.h"

class BoardControls;
class DiceController;
class GameManager;
class PlayerController;
class PlayerData;
class QuorvaleBoard;
class TileEventsViewController;
class TileScreens;
struct GameVariables;

class GameBoards : public engine::Component {
public:
    static engine::Handle<GameBoards> instance;

    // Wiring.
    engine::Handle<engine::GameObject> geCanvas;  // carries the tile events controller
    engine::Handle<engine::GameObject> mBrd, fBrd, hBrd, pBrd, aBrd;
    engine::Handle<engine::GameObject> centerPiece;
    engine::Handle<engine::GameObject> diceCam;  // the dice camera anchor
    engine::Handle<engine::GameObject> diceBtn;
    engine::Handle<engine::GameObject> jailUI;
    engine::Handle<DiceController> dice;
    TileScreens* screens = nullptr;
    BoardControls* controls = nullptr;
    GameReports* reports = nullptr;
    TileBackend* backend = nullptr;

    // The live instance; throws std::logic_error when the board scene is not built.
    static GameBoards& Get();
    static GameManager& Manager();
    // The current record; throws std::logic_error while none is loaded.
    static PlayerData& Record();
    static const GameVariables& Vars();
    static void Track(Enumerations::CustomEventEnum ev, const EventData& data = {});
    static void TrackPF(Enumerations::CustomEventEnum ev, const EventData& data = {});

    QuorvaleBoard* mainBoard() const { return mainBoard_.Get(); }
    PlayerController* playerctl() const { return playerctl_.Get(); }
    TileEventsViewController* gameEventsCanvas() const { return gameEventsCanvas_.Get(); }

    // One ride spent, with its USE_RIDE report; "No ride!! ..." when there is none.
    void UseRide();
    // One ride granted, with its GAINS_RIDE report.
    void AddRide();
    void GoToNewBoardUsingRide(const std::string& boardSlug);
    void GoToNewBoard(const std::string& boardSlug, bool viaRandom);
    void GoToRandBoard();
    void SetActiveBoard(const std::string& boardSlug);
    engine::GameObject* GetActiveBoard() const;
    engine::GameObject* GetCurrentBoardObject() const;
    QuorvaleBoard* GetBoardBySlug(std::string_view slug) const;
    std::string GetCurrentBoardSlug() const;
    std::string GetCurrentBoardFullName() const;
    void DisplayInJailOption();
    // The roll-dice button: "No More Dice" without a roll, else the player's turn starts.
    void RollDiceButtonPressed();

    static const char* BoardFullName(std::string_view slug);
    // Wires the root of the board with that slug (mBrd ... aBrd); an unknown slug is an error
    // in the log.
    void SetRoot(std::string_view slug, engine::GameObject& root);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* RootOf(std::string_view slug) const;

    engine::Handle<QuorvaleBoard> mainBoard_;
    engine::Handle<PlayerController> playerctl_;
    engine::Handle<TileEventsViewController> gameEventsCanvas_;
};
