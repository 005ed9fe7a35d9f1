/*
 * Gives the start, corner and transport tiles their passing and landing rules. Passing either
 * releases the walk at once or, on a start tile that shows its popup, from that popup's callback.
 * Landing first enters the landing state through the base class, then reports the visit and moves
 * on to idle, except on the corner coded "J1", which sends the player to jail instead.
 */
#include "game/board/SimpleTiles.h"

#include "engine/core/Log.h"
#include "game/board/GameBoards.h"
#include "game/content/GameVariables.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/play/PlayerController.h"
#include "game/player/PlayerData.h"
#include "game/tile_events/PopupNames.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::CustomEventEnum;
using Enumerations::GameState;
using Enumerations::ResourceType;

void GOTile::InitWithTileData(const TileData& td) {
    Tile::InitWithTileData(td);
    tileImageSprite = td.imgSrc;
}

void GOTile::ResolvePassby() {
    // With this set the pass pays nothing, but the walk still has to be released or the token
    // would stay where it is.
    if (GameBoards::Record().ij) {
        RaiseFeedbackFinished();
        return;
    }
    GameBoards& boards = GameBoards::Get();
    // Slug and amount are fixed now, because the popup's callback runs later, when the current
    // board may have changed. UpdateMoney reads the stored amount, so it must be set before either
    // path below.
    const std::string slug = boards.GetCurrentBoardSlug();
    passGOReward = GameBoards::Vars().MoneyPerPassGO();
    // With no popup to wait for, the money is credited and the walk released straight away.
    if (boards.screens == nullptr) {
        UpdateMoney();
        RaiseFeedbackFinished();
        return;
    }
    engine::Handle<GOTile> self(this);
    // The popup says which tile paid and how much; the banner after it shows the amount again
    // as it flies to the wallet.
    const std::string amount =
        std::string(GameManager::MONEY_NAME_SHORT) + std::to_string(passGOReward);
    boards.screens->QueuePopup(
        {popup_names::PASSED_GO,
         PopupLabels({.body = "You passed " + tileData.name + ".", .detail = "+" + amount}),
         {},
         {}},
        [self, slug] {
            if (!self) {
                return;
            }
            GameBoards::Track(
                CustomEventEnum::PASS_GO,
                {{"rent_amt", std::int64_t{self->passGOReward}}, {"zone_slug", slug}});
            if (TileScreens* screens = GameBoards::Get().screens) {
                // The wallet is credited from the animation's callback, not when the popup closes.
                screens->PlayCollectAnim(CollectAnim::GO, self->passGOReward, self->tileData.name,
                                         [self] {
                                             if (self) {
                                                 self->UpdateMoney();
                                             }
                                         });
            }
            // Called outside the animation's callback, so the walk does not depend on the money
            // having been credited.
            RaiseFeedbackFinished();
        });
}

// Pays whatever passGOReward holds, so ResolvePassby has to set it first.
void GOTile::UpdateMoney() {
    GameBoards::Record().inventory().Increment(ResourceType::MONEY, passGOReward);
}

void GOTile::ResolveLanding() {
    Tile::ResolveLanding();
    RaiseFeedbackFinished();
    GameBoards::Track(CustomEventEnum::LAND_TILE,
                      {{"tile_category", "GO"},
                       {"tile_slug", tileName},
                       {"zone_slug", GameBoards::Get().GetCurrentBoardSlug()}});
    GameStateManager::GoToState(GameState::IDLE);
}

void CornerTile::InitWithTileData(const TileData& td) {
    Tile::InitWithTileData(td);
    tileImageSprite = td.imgSrc;
}

void CornerTile::ResolvePassby() {
    RaiseFeedbackFinished();
}

void CornerTile::ResolveLanding() {
    Tile::ResolveLanding();
    GameBoards::Track(
        CustomEventEnum::LAND_TILE,
        {{"tile_category", "CORNER"}, {"tile_slug", tileName}, {"zone_slug", "main"}});
    // Every other corner, the jail "J2" included, is a plain stop that ends in idle. The "J1" path
    // sets no state here after the move.
    if (tileData.code != "J1") {
        GameStateManager::GoToState(GameState::IDLE);
        return;
    }
    GameBoards& boards = GameBoards::Get();
    if (PlayerController* player = boards.playerctl()) {
        player->MoveToJail();
        player->SetInJail(true);
    }
    if (boards.screens != nullptr) {
        boards.screens->PlaySound(sound_names::EFFECTS, sound_names::LANDING_IN_JAIL);
    }
}

void TransportTile::InitWithTileData(const TileData& td) {
    Tile::InitWithTileData(td);
    tileImageSprite = td.imgSrc;
}

void TransportTile::ResolvePassby() {
    // Tops up an empty balance only: a player with 0 rides gains one, a player with 2 gains
    // nothing. The ride is granted even without screens; just the sound and popup are skipped.
    if (GameBoards::Record().inventory().ridesBalance() <= 0) {
        GameBoards& boards = GameBoards::Get();
        if (boards.screens != nullptr) {
            boards.screens->PlaySound(sound_names::EFFECTS, sound_names::RIDE_ON_ACQUIRE);
        }
        boards.AddRide();
        if (boards.screens != nullptr) {
            boards.screens->QueuePopup({popup_names::RIDE_ADDED, {}, {}, {}}, {});
        }
        engine::Log::Info("gain a free ride");
    }
    // The popup was queued without a callback, so the walk goes on without waiting for it to
    // close.
    RaiseFeedbackFinished();
}

// Landing grants no ride itself; that happens in ResolvePassby, which the walk runs on each tile
// it steps onto.
void TransportTile::ResolveLanding() {
    Tile::ResolveLanding();
    engine::Log::Info("select bonus zone to ride to?");
    engine::Log::Info("updating state");
    GameStateManager::GoToState(GameState::IDLE);
    GameBoards::Track(
        CustomEventEnum::LAND_TILE,
        {{"tile_category", "TRANSPORT"}, {"tile_slug", tileName}, {"zone_slug", "main"}});
}
