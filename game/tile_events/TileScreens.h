#pragma once
// What the board's rules ask of the screens: named popups (queued, one at a time), named views
// and the navigation stack, named buttons, sounds by group and name, the collect-money banners,
// the tile journey and goods views, the chance wheel, the dashboard and the token choice.
// The board, its tiles and the tile events controller call it; the screen layer implements it
// (the tests' HeadlessFrontEnd keeps every request when no screens are drawn). Callbacks handed
// over are owned by the implementation until they have run or been dropped.

#include <functional>
#include <string>
#include <vector>

#include "game/content/Enumerations.h"
#include "game/player/Reward.h"

class CategoryTile;
class GoodTile;
class Tile;

// A named popup as the rules fill it: label texts by slot (empty: as laid out), which of its
// images show (by position; absent: as laid out), and a click handler per button (empty: the
// button as laid out).
struct PopupRequest {
    std::string name;
    std::vector<std::string> labels;
    std::vector<bool> images;
    std::vector<std::function<void()>> buttons;
};

// The label slots of a notice popup by name, in the order its template lays them out
// (game/scenes/BoardPopups.cpp: title, body, then the detail line); an empty text keeps the
// template's. `PopupLabels({.body = "..."})` fills PopupRequest::labels.
struct PopupText {
    std::string title = {};
    std::string body = {};
    std::string detail = {};
};

inline std::vector<std::string> PopupLabels(PopupText text) {
    std::vector<std::string> labels{std::move(text.title), std::move(text.body),
                                    std::move(text.detail)};
    while (!labels.empty() && labels.back().empty()) {
        labels.pop_back();
    }
    return labels;
}

// The four collect-money banners (pools of animated objects).
enum class CollectAnim { GO, PLAIN, HOUSE, HOTEL };

class TileScreens {
public:
    virtual ~TileScreens() = default;

    // Queues the popup; `onHidden` (may be empty) runs once its hide animation has finished.
    virtual void QueuePopup(PopupRequest popup, std::function<void()> onHidden) = 0;
    virtual void PlaySound(const std::string& group, const std::string& name) = 0;
    // Plays one banner naming the tile it pays for and `amount` (negative: the laid-out
    // text); `onEnd` runs at its end.
    virtual void PlayCollectAnim(CollectAnim kind, int amount, const std::string& tileName,
                                 std::function<void()> onEnd) = 0;

    // Views found by group and name, shown or hidden outside the navigation stack.
    virtual void ShowView(const std::string& group, const std::string& name) = 0;
    virtual void HideView(const std::string& group, const std::string& name) = 0;

    // The navigation stack. Closing its last view returns the game to IDLE.
    virtual void ShowOtherView(const std::string& viewName) = 0;
    virtual void GoToPreviousScreen() = 0;
    virtual std::string GetTopStackViewName() const = 0;
    virtual void SetTopBarContentType(Enumerations::NavHeaderType type,
                                      const std::string& text) = 0;

    // Buttons found by category and name.
    virtual bool ButtonHasListener(const std::string& category, const std::string& name) const = 0;
    virtual void AddButtonListener(const std::string& category, const std::string& name,
                                   std::function<void()> onClick) = 0;
    virtual void RemoveButtonListeners(const std::string& category, const std::string& name) = 0;

    // The tile journey view ("Tile Journey") and the goods view.
    virtual void InitFromTileInfo(CategoryTile& tile) = 0;
    virtual void ShowTileL1Content() = 0;
    virtual bool JourneyHasQuiz(int level) const = 0;
    virtual void ShowL3AsGenericReward(const Reward& reward) = 0;
    virtual void InitGoodsContent(GoodTile& tile) = 0;

    // The chance wheel turns for `seconds` and stops on `prize`; `onStopped` runs then.
    virtual void SpinChanceWheel(double seconds, const std::string& prize,
                                 std::function<void()> onStopped) = 0;

    // The dashboard: a board's tiles, a completed zone's reward (tab 1-4), the rewards screen.
    virtual void LoadDataIntoTiles(const std::vector<Tile*>& tiles,
                                   const std::string& boardSlug) = 0;
    virtual void AcceptZoneReward(int tabNumber, const Reward& reward) = 0;
    virtual void OpenMyRewards() = 0;
    // The token choice; `firstChoice` shows it without a back button, outside the stack.
    virtual void OpenSelectTokenView(bool firstChoice) = 0;
};
