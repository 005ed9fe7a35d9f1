/*
 * Carries a tile's outcome from the board rules to the screens. Acquisitions queue a popup whose
 * hide callback opens the tile's next screen and sets the game state; upgrades only queue a popup;
 * chance prizes are granted from the popup's button, except the server's reward, which is stored
 * when the answer arrives. Callbacks run later than the call that made them, so they hold handles
 * and test them first. Acquisition follow-ups also share a generation counter: opening a tile's
 * next screen raises it, which cancels those still waiting.
 */
#include "game/tile_events/TileEventsViewController.h"

#include <utility>
#include <vector>

#include "common/api/ServerFunctionCalls.h"
#include "common/json/Record.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/GoodTile.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/content/GameVariables.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/play/PlayerController.h"
#include "game/player/PlayerData.h"
#include "game/screens/ViewNames.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::GameState;
using Enumerations::NavHeaderType;
using Enumerations::ResourceType;

// Static, so the board can subscribe without having a controller instance at hand.
TileEventsViewController::OnTileFeedbackFinished TileEventsViewController::onTileFeedbackFinished;

namespace {

constexpr const char* JOURNEY_VIEW = view_names::TILE_JOURNEY;

// Screens are a precondition of nearly everything here: without them this throws instead of
// returning null, so callers use the result unchecked.
TileScreens& Screens() {
    TileScreens* screens = GameBoards::Get().screens;
    if (screens == nullptr) {
        throw std::logic_error("the board has no screens wired");
    }
    return *screens;
}

std::string WonText(const std::string& prizeName) {
    return "You've won " + prizeName + "!";
}

std::string Money(std::int32_t amount) {
    return std::string(GameManager::MONEY_NAME_SHORT) + std::to_string(amount);
}

// The acquisition popups name the tile and what it cost: nothing on landing (with the rent a
// category tile earns from now on), the price when paid for.
std::vector<std::string> AcquiredLabels(const std::string& acqMethod, const std::string& tileName,
                                        bool earnsRent) {
    const GameVariables& vars = GameBoards::Vars();
    // Neither branch sets a title, so the labels come out as {"", body, detail} and the empty
    // first slot keeps the template's own title.
    if (acqMethod == "paid") {
        return PopupLabels({.body = tileName + " is yours: money well spent.",
                            .detail = "Paid " + Money(vars.AcquisitionCost())});
    }
    return PopupLabels(
        {.body = tileName + " is yours, free of charge.",
         .detail = earnsRent ? "Rent " + Money(vars.GetTileRentAmount(1)) + " a pass" : "Level 1"});
}

// Images and buttons stay empty, which leaves both as the template lays them out.
PopupRequest AcquiredPopup(const std::string& popupName, const std::string& acqMethod,
                           const std::string& tileName, bool earnsRent) {
    return {popupName, AcquiredLabels(acqMethod, tileName, earnsRent), {}, {}};
}

// The name test matters: going back unconditionally would close whatever other view the player has
// on top.
void CloseJourneyIfOnTop() {
    if (Screens().GetTopStackViewName() == JOURNEY_VIEW) {
        Screens().GoToPreviousScreen();
    }
}

}  // namespace

// Wraps a follow-up so that it runs only if the controller still exists and no next screen has
// opened since. Say two popups are queued at generation 4: the first one's follow-up opens a
// screen and raises the counter to 5, so the second one hides without starting anything. The
// handle is tested before the counter is read, and that test also covers the bare this inside the
// wrapped callbacks.
std::function<void()> TileEventsViewController::PendingFollowUp(std::function<void()> followUp) {
    const std::uint64_t generation = followUpGeneration_;
    engine::Handle<TileEventsViewController> self(this);
    return [self, generation, followUp = std::move(followUp)] {
        if (self && self->followUpGeneration_ == generation) {
            followUp();
        }
    };
}

// Without a tile there is nothing to name or open, so the popup keeps its laid-out texts and has
// no follow-up.
void TileEventsViewController::ShowTileBeingAcquired(const std::string& acqMethod) {
    if (acqMethod == "land") {
        Screens().QueuePopup({tileAcqPopup, {}, {}, {}}, {});
    } else if (acqMethod == "paid") {
        Screens().QueuePopup({tileAcqPaidPopup, {}, {}, {}}, {});
    }
}

void TileEventsViewController::ShowTileBeingAcquired(const std::string& acqMethod,
                                                     CategoryTile& tile) {
    // The popup may wait in the queue, so the callback keeps a handle and skips the prompt if the
    // tile is gone by then.
    engine::Handle<CategoryTile> target(tile);
    const std::string& name = tile.tileData.name;
    if (acqMethod == "land") {
        Screens().QueuePopup(AcquiredPopup(tileAcqPopup, acqMethod, name, true),
                             PendingFollowUp([this, target] {
                                 if (target) {
                                     ShowTileUpgradePrompt("land", *target);
                                 }
                             }));
    } else if (acqMethod == "paid") {
        // Only an in-house tile moves on to its level-1 content after a purchase.
        if (!tile.isInHouse) {
            // The journey view the player paid from stays open and refreshes itself.
            Screens().QueuePopup(AcquiredPopup(tileAcqPaidPopup, acqMethod, name, true), {});
            return;
        }
        Screens().QueuePopup(AcquiredPopup(tileAcqPaidPopup, acqMethod, name, true),
                             PendingFollowUp([this, target] {
                                 // The journey closes before the prompt opens. Closing the last
                                 // view returns the game to IDLE, so in the other order the state
                                 // set by the prompt could be overwritten. It closes even if the
                                 // tile is gone.
                                 CloseJourneyIfOnTop();
                                 if (target) {
                                     ShowTileUpgradePrompt("paid", *target);
                                 }
                             }));
    }
}

// Unlike the plain category tile, a zone tile has no in-house case: both methods lead on to its
// level-1 content.
void TileEventsViewController::ShowTileBeingAcquired(const std::string& acqMethod,
                                                     ZoneCategoryTile& tile) {
    engine::Handle<ZoneCategoryTile> target(tile);
    const std::string& name = tile.tileData.name;
    if (acqMethod == "land") {
        Screens().QueuePopup(AcquiredPopup(tileAcqPopup, acqMethod, name, true),
                             PendingFollowUp([this, target] {
                                 if (target) {
                                     ShowTileUpgradePrompt("land", *target);
                                 }
                             }));
    } else if (acqMethod == "paid") {
        Screens().QueuePopup(AcquiredPopup(tileAcqPaidPopup, acqMethod, name, true),
                             PendingFollowUp([this, target] {
                                 CloseJourneyIfOnTop();
                                 if (target) {
                                     ShowTileUpgradePrompt("paid", *target);
                                 }
                             }));
    }
}

// A good earns no rent, so the landing popup's detail reads "Level 1"; the paid popup shows the
// price as for other tiles. Both methods then open the goods view.
void TileEventsViewController::ShowTileBeingAcquired(const std::string& acqMethod, GoodTile& tile) {
    engine::Handle<GoodTile> target(tile);
    const std::string& name = tile.tileData.name;
    if (acqMethod == "land") {
        Screens().QueuePopup(AcquiredPopup(tileAcqPopup, acqMethod, name, false),
                             PendingFollowUp([this, target] {
                                 if (target) {
                                     ShowGoodTileJourney(*target);
                                 }
                             }));
    } else if (acqMethod == "paid") {
        Screens().QueuePopup(AcquiredPopup(tileAcqPaidPopup, acqMethod, name, false),
                             PendingFollowUp([this, target] {
                                 CloseJourneyIfOnTop();
                                 if (target) {
                                     ShowGoodTileJourney(*target);
                                 }
                             }));
    }
}

// Opens the screen that follows an acquisition. On landing, an in-house tile goes straight to its
// level-1 content and any other to the journey view, in state CONTENT. After a purchase only an
// in-house tile opens anything, in state UI. The tile's data is loaded into the screens before
// either view is shown.
void TileEventsViewController::ShowTileUpgradePrompt(const std::string& acqMethod,
                                                     CategoryTile& tile) {
    TileScreens& screens = Screens();
    if (acqMethod == "land") {
        screens.InitFromTileInfo(tile);
        if (tile.isInHouse) {
            screens.ShowTileL1Content();
        } else {
            screens.ShowOtherView(JOURNEY_VIEW);
        }
        GameStateManager::GoToState(GameState::CONTENT);
    } else if (acqMethod == "paid" && tile.isInHouse) {
        screens.InitFromTileInfo(tile);
        screens.ShowTileL1Content();
        GameStateManager::GoToState(GameState::UI);
    }
    // Runs on every path, even when nothing was opened. A follow-up that led here has already
    // passed its own generation check, so raising the counter cancels only the others.
    RemoveFollowUps();
}

// The overload is chosen by the tile's static type. A zone tile also passes as a CategoryTile, so
// calling through a base reference would take the other version, with its in-house test and
// without the top bar text.
void TileEventsViewController::ShowTileUpgradePrompt(const std::string& acqMethod,
                                                     ZoneCategoryTile& tile) {
    if (acqMethod == "land" || acqMethod == "paid") {
        TileScreens& screens = Screens();
        screens.InitFromTileInfo(tile);
        screens.ShowTileL1Content();
        GameStateManager::GoToState(acqMethod == "land" ? GameState::CONTENT : GameState::UI);
        // The bar shows the tile's current level, for example "L1" for a tile at level 1.
        screens.SetTopBarContentType(NavHeaderType::CONTENT,
                                     "L" + std::to_string(tile.currentLevel));
    }
    RemoveFollowUps();
}

void TileEventsViewController::ShowGoodTileJourney(GoodTile& tile) {
    TileScreens& screens = Screens();
    screens.InitGoodsContent(tile);
    // The view's name comes from the tile, so different goods can open different views; its
    // content is filled in first.
    screens.ShowOtherView(tile.goodsViewName);
    GameStateManager::GoToState(GameState::CONTENT);
    screens.SetTopBarContentType(NavHeaderType::CONTENT, "L" + std::to_string(tile.currentLevel));
    RemoveFollowUps();
}

// The two flags show or hide the template's first two images: level 2 gives {true, false}, level 3
// gives {false, true}, and any other level hides both.
void TileEventsViewController::ShowTileBeingUpgraded(int toLevel) {
    Screens().QueuePopup({tileUpgrPopup, {}, {toLevel == 2, toLevel == 3}, {}}, {});
}

void TileEventsViewController::ShowTileBeingUpgraded(int toLevel, const CategoryTile& tile) {
    // It names the tile, what the rise cost and the rent it earns now.
    const GameVariables& vars = GameBoards::Vars();
    // The price is looked up by the level being left, the rent by the level reached. A rise to 3
    // reads "a hotel", with GetUpgradeCost(2) and GetTileRentAmount(3).
    const std::string building = toLevel >= 3 ? "a hotel" : "a house";
    Screens().QueuePopup(
        {tileUpgrPopup,
         PopupLabels({.body = "You paid " + Money(vars.GetUpgradeCost(toLevel - 1)) + ": " +
                              tile.tileData.name + " is now " + building + ".",
                      .detail = "Rent " + Money(vars.GetTileRentAmount(toLevel)) + " a pass"}),
         {toLevel == 2, toLevel == 3},
         {}},
        {});
}

// An empty onClaim adds no button entry, so the button stays as laid out. The sound is requested
// at once, even if the popup still has to wait its turn in the queue.
void TileEventsViewController::QueueChancePopup(const std::string& prizeName,
                                                std::function<void()> onClaim) {
    PopupRequest popup{chanceWinPopup, PopupLabels({.title = WonText(prizeName)}), {}, {}};
    if (onClaim) {
        popup.buttons.push_back(std::move(onClaim));
    }
    Screens().QueuePopup(std::move(popup), {});
    Screens().PlaySound(sound_names::EFFECTS, sound_names::CHANCE_REWARD);
}

// Maps a prize key to its popup. For the fixed keys and money nothing is granted here: the button
// carries a claim that calls ClaimPrize when pressed.
void TileEventsViewController::ShowWinningChancePrize(const std::string& prize) {
    engine::Handle<TileEventsViewController> self(this);
    // Builds the click handler for one prize. It owns its copy of the key and holds the controller
    // by handle, since the click may come long after this call has returned.
    auto claim = [self](std::string key, int amount) {
        return [self, key = std::move(key), amount] {
            if (self) {
                self->ClaimPrize(key, amount);
            }
        };
    };
    // The fixed prizes pass 0 because ClaimPrize reads the amount only for "money".
    if (prize == "ride") {
        QueueChancePopup("A FREE RIDE", claim("ride", 0));
    } else if (prize == "booster") {
        QueueChancePopup("A BOOSTER", claim("booster", 0));
    } else if (prize == "roll1") {
        QueueChancePopup("A FREE ROLL", claim("roll1", 0));
    } else if (prize == "roll2") {
        QueueChancePopup("2 FREE ROLLS", claim("roll2", 0));
    } else if (prize == "go") {
        QueueChancePopup("ADVANCE TO GO", claim("go", 0));
    } else if (prize == "money") {
        // Drawn once, from 20 to 200 with both ends possible, and used for the title and the claim
        // alike, so the player receives exactly the sum shown.
        const int amount = engine::Random::Shared().RangeInclusive(20, 200);
        QueueChancePopup(std::string(GameManager::MONEY_NAME) + std::to_string(amount),
                         claim("money", amount));
    } else if (prize == "real") {
        // The server picks this prize, so no popup is queued until its answer arrives. A missing
        // backend is logged and ends the attempt, unlike missing screens, which throw.
        TileBackend* backend = GameBoards::Get().backend;
        if (backend == nullptr) {
            engine::Log::Error("ChanceTilesServer: the board has no backend wired");
            return;
        }
        backend->ExecuteFunction(
            common::api::functions::ChanceReward::NAME, "",
            [self](const std::string& result) {
                if (self) {
                    self->OnChanceRewardSuccess(result);
                }
            },
            [self](const std::string& error) {
                if (self) {
                    self->OnChanceRewardError(error);
                }
            });
    } else {
        // An unknown key shows the text unfilled and puts nothing on the button.
        Screens().QueuePopup({chanceWinPopup, PopupLabels({.title = "You've won {0}!"}), {}, {}},
                             {});
        Screens().PlaySound(sound_names::EFFECTS, sound_names::CHANCE_REWARD);
    }
}

// Stores the server's reward, then announces it. The inventory gets it before the popup is queued,
// so it doesn't depend on the button being pressed; claiming only displays it.
void TileEventsViewController::OnChanceRewardSuccess(const std::string& result) {
    Reward reward;
    try {
        reward = Reward(common::json::FromJson<common::records::Reward>(result));
    } catch (const common::json::JsonError& error) {
        // An answer that is no reward grants nothing, like a failed call.
        engine::Log::Error(std::string("ChanceTilesServer answer unreadable: ") + error.what());
        return;
    }
    // Set before storing, so the inventory's copy and the one kept for the claim carry the same
    // tags.
    reward.source = "chance";
    reward.rwdTag = "Chance Tile Reward";
    GameBoards::Record().inventory().AddRewardToInventory(reward, "Chance");
    engine::Handle<TileEventsViewController> self(this);
    QueueChancePopup(reward.rewardName, [self, reward] {
        if (self) {
            self->ClaimPrize(reward);
        }
    });
}

void TileEventsViewController::OnChanceRewardError(const std::string&) {}

// Grants a prize when its button is pressed, then ends the chance turn if nothing else will. An
// unknown key grants nothing but still reaches that last step, so it can't hold up the board.
void TileEventsViewController::ClaimPrize(const std::string& prize, int amount) {
    PlayerInventory& inv = GameBoards::Record().inventory();
    if (prize == "ride") {
        inv.Increment(ResourceType::RIDES);
    } else if (prize == "booster") {
        // A booster grants nothing yet.
    } else if (prize == "money") {
        inv.Increment(ResourceType::MONEY, amount);
    } else if (prize == "roll1") {
        inv.Increment(ResourceType::ROLL);
    } else if (prize == "roll2") {
        inv.Increment(ResourceType::ROLL, 2);
    } else if (prize == "go") {
        // With no player controller there is no walk to start, and the prize has no other effect.
        if (PlayerController* player = GameBoards::Get().playerctl()) {
            player->MoveToGO();
        }
    } else {
        engine::Log::Info("You do not belong here >:(");
    }
    // The popup's claim handler is dropped with the popup: the next prize brings its own.
    // The prize popup is the chance flow's last screen, and the wheel and information views
    // are not on the navigation stack, so nothing else would end the turn: with no view left
    // open the board takes its turns again. "go" walks the token, whose walk ends the turn.
    if (prize != "go" && GameManager::instance &&
        GameManager::instance->currentState == GameState::CONTENT &&
        Screens().GetTopStackViewName().empty()) {
        // Reached only from CONTENT with an empty navigation stack; in any other state, or with a
        // view still open, the state is left alone.
        GameStateManager::GoToState(GameState::IDLE);
    }
}

// Display only: OnChanceRewardSuccess has already added this reward to the inventory, so adding it
// here would store it twice.
void TileEventsViewController::ClaimPrize(const Reward& rwd) {
    Screens().ShowL3AsGenericReward(rwd);
}

// Shown outside the navigation stack, so GetTopStackViewName doesn't report it and
// GoToPreviousScreen doesn't close it.
void TileEventsViewController::ShowDonationPrompt() {
    Screens().ShowView(view_names::TILE_EVENTS, plsDonateView);
}

void TileEventsViewController::EndEventView() {
    if (onTileFeedbackFinished.HasSubscribers()) {
        onTileFeedbackFinished.Raise();
    }
}
