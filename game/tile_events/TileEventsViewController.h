#pragma once
// Turns a tile's decision into screens: after an acquisition, an upgrade or a chance prize it
// shows the matching popup, opens the journey view, the level-1 content or the goods view,
// moves the game to CONTENT or UI, grants chance prizes, and lets the board go on through the
// class-wide `onTileFeedbackFinished`. The screens themselves are reached through TileScreens
// (GameBoards::screens); this controller holds no screen objects of its own, only the names of
// its popups. One instance, on the object the game manager knows as `geCanvas`.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/player/Reward.h"
#include "game/tile_events/PopupNames.h"

class CategoryTile;
class GoodTile;
class ZoneCategoryTile;

class TileEventsViewController : public engine::Component {
public:
    using OnTileFeedbackFinished = engine::Event<>;
    // Raised when the board may go on after a tile's feedback.
    static OnTileFeedbackFinished onTileFeedbackFinished;

    std::string tileAcqPopup = popup_names::TILE_ACQUIRED;
    std::string tileUpgrPopup = popup_names::TILE_UPGRADED;
    std::string tileAcqPaidPopup = popup_names::TILE_ACQUIRED_PAID;
    std::string chanceWinPopup = popup_names::CHANCE_PRIZE;
    std::string plsDonateView = "Please Donate";

    // "land" or "paid"; any other method does nothing.
    void ShowTileBeingAcquired(const std::string& acqMethod);
    void ShowTileBeingAcquired(const std::string& acqMethod, CategoryTile& tile);
    void ShowTileBeingAcquired(const std::string& acqMethod, ZoneCategoryTile& tile);
    void ShowTileBeingAcquired(const std::string& acqMethod, GoodTile& tile);
    void ShowTileUpgradePrompt(const std::string& acqMethod, CategoryTile& tile);
    void ShowTileUpgradePrompt(const std::string& acqMethod, ZoneCategoryTile& tile);
    void ShowTileBeingUpgraded(int toLevel);
    // The upgrade popup naming the tile, the price of the rise and the rent at `toLevel`.
    void ShowTileBeingUpgraded(int toLevel, const CategoryTile& tile);
    void ShowWinningChancePrize(const std::string& prize);
    void OnChanceRewardSuccess(const std::string& result);
    void OnChanceRewardError(const std::string& error);
    void ClaimPrize(const std::string& prize, int amount);
    void ClaimPrize(const Reward& rwd);
    void ShowGoodTileJourney(GoodTile& tile);
    void ShowDonationPrompt();
    // Raises onTileFeedbackFinished when anyone waits for it.
    void EndEventView();

private:
    // The acquisition follow-up waiting for an acquisition popup to hide; a hide whose
    // follow-up was dropped (the next screen already opened) starts nothing.
    std::function<void()> PendingFollowUp(std::function<void()> followUp);
    void RemoveFollowUps() { ++followUpGeneration_; }
    void QueueChancePopup(const std::string& prizeName, std::function<void()> onClaim);

    std::uint64_t followUpGeneration_ = 0;
};
