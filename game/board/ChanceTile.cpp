/*
 * Runs the draw in stages that hand over through callbacks: landing queues a popup, its callback
 * opens the information view, the button there picks a prize, and the end of the wheel's spin
 * passes that prize on. The walk doesn't wait for this; it is released as soon as the popup is
 * queued. Views and popups go through the board's screens service.
 */
#include "game/board/ChanceTile.h"

#include "game/board/GameBoards.h"
#include "game/board/WeightedRandomizer.h"
#include "game/core/GameStateManager.h"
#include "game/screens/ViewNames.h"
#include "game/tile_events/PopupNames.h"
#include "game/tile_events/TileEventsViewController.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::CustomEventEnum;
using Enumerations::GameState;

namespace {
constexpr const char* VIEW_GROUP = view_names::DUMP;
constexpr const char* INFO_VIEW = view_names::CHANCE_INFO;
constexpr const char* WHEEL_VIEW = view_names::CHANCE_WHEEL;
constexpr const char* BUTTON_CATEGORY = "Tester";
constexpr const char* WHEEL_BUTTON = "Chance/Wheel";
constexpr double SPIN_SECONDS = 5.0;
}  // namespace

void ChanceTile::Start() {
    // The weights add up to 100, so each reads as a percentage: "money" at 25 is drawn about one
    // time in four.
    prizeChanceDict = {{"real", 15},  {"ride", 15},  {"money", 25},
                       {"roll1", 15}, {"roll2", 20}, {"go", 10}};
}

void ChanceTile::InitWithTileData(const TileData& td) {
    Tile::InitWithTileData(td);
    tileImageSprite = td.imgSrc;
}

void ChanceTile::ResolvePassby() {
    RaiseFeedbackFinished();
}

void ChanceTile::ResolveLanding() {
    Tile::ResolveLanding();
    GameBoards& boards = GameBoards::Get();
    if (boards.screens != nullptr) {
        // The popup's callback can run after the tile is gone, so it holds a handle and does
        // nothing once that is empty.
        engine::Handle<ChanceTile> self(this);
        boards.screens->QueuePopup({popup_names::CHANCE_LANDED, {}, {}, {}}, [self] {
            if (self) {
                self->ShowChanceInfo();
            }
        });
    }
    GameBoards::Track(CustomEventEnum::LAND_TILE, {{"tile_category", "CHANCE"},
                                                   {"tile_slug", tileName},
                                                   {"zone_slug", boards.GetCurrentBoardSlug()}});
    RaiseFeedbackFinished();
}

void ChanceTile::ShowChanceInfo() {
    GameStateManager::GoToState(GameState::CONTENT);
    TileScreens* screens = GameBoards::Get().screens;
    screens->ShowView(VIEW_GROUP, INFO_VIEW);
    // Coming back to the view must not stack a second listener, or one click would roll twice.
    if (!screens->ButtonHasListener(BUTTON_CATEGORY, WHEEL_BUTTON)) {
        engine::Handle<ChanceTile> self(this);
        screens->AddButtonListener(BUTTON_CATEGORY, WHEEL_BUTTON, [self] {
            if (self) {
                self->OnClickRollChanceButton();
            }
        });
    }
}

void ChanceTile::OnClickRollChanceButton() {
    RollReward();
    TileScreens* screens = GameBoards::Get().screens;
    screens->HideView(VIEW_GROUP, INFO_VIEW);
    screens->RemoveButtonListeners(BUTTON_CATEGORY, WHEEL_BUTTON);
}

void ChanceTile::RollReward() {
    const std::string prize = WeightedRandomizer::From(prizeChanceDict).TakeOne();
    TileScreens* screens = GameBoards::Get().screens;
    screens->ShowView(VIEW_GROUP, WHEEL_VIEW);
    // The callback copies the prize and not the tile, so the result shown is the one the wheel was
    // told to stop on.
    screens->SpinChanceWheel(SPIN_SECONDS, prize, [prize] {
        if (TileEventsViewController* events = GameBoards::Get().gameEventsCanvas()) {
            events->ShowWinningChancePrize(prize);
        }
    });
}
