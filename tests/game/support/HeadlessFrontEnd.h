#pragma once
// A test double: the board's screens, HUD, camera, event reports and server functions for a
// board scene that draws nothing. The game itself never uses it (the running game, driven or
// not, has the real screens of ScreensFrontEnd). It keeps every
// request in order, with the game time it was made at, and holds what a player or the network
// would end: queued popups until they are hidden (one visible at a time, the front of the
// queue), banners until their animation is finished, the chance wheel until it stops, server
// function calls until they are answered. The navigation stack is real: closing its last view
// returns the game to IDLE. The camera flight ends at once (there is no camera to fly).
//
// Owned by whoever builds the scene; it must outlive the scene's objects. The roll button and
// the dice camera anchor, when given, are switched on and off as the HUD would.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/board/BoardLinks.h"
#include "game/play/BoardControls.h"
#include "game/tile_events/TileScreens.h"

class HeadlessFrontEnd final : public TileScreens,
                               public BoardControls,
                               public GameReports,
                               public TileBackend {
public:
    struct Request {
        double time = 0.0;
        std::string what;  // "popup Passed GO", "sound Effects/Dice_Roll", "view Tile Journey"...
    };
    struct QueuedPopup {
        PopupRequest popup;
        std::function<void()> onHidden;
    };
    struct Banner {
        CollectAnim kind;
        int amount;
        std::string tileName;
        std::function<void()> onEnd;
    };
    struct Report {
        bool playerEvent;  // a backend player event, else an engine analytics event
        Enumerations::CustomEventEnum ev;
        EventData data;
    };
    struct FunctionCall {
        std::string functionName;
        std::string argumentJson;
        OnResult onResult;
        OnError onError;
    };

    engine::Handle<engine::GameObject> diceBtn;
    engine::Handle<engine::GameObject> diceCam;
    // Levels whose quiz the journey view holds.
    std::set<int> journeyQuizLevels;

    // --- What was asked.
    const std::vector<Request>& requests() const { return requests_; }
    std::size_t Count(std::string_view what) const;
    // The times at which `what` was asked.
    std::vector<double> TimesOf(std::string_view what) const;
    void ClearRequests() { requests_.clear(); }
    const std::vector<Report>& reports() const { return reports_; }
    // The reports of one kind and destination, in order.
    std::vector<EventData> ReportsOf(Enumerations::CustomEventEnum ev, bool playerEvent) const;
    void ClearReports() { reports_.clear(); }

    // --- Popups: the front of the queue is the visible one.
    const std::deque<QueuedPopup>& popupQueue() const { return popups_; }
    // The visible popup's name, "" when none.
    std::string VisiblePopup() const;
    // Hides the visible popup: its hide-finished handler runs and the next one shows.
    bool HidePopup();
    // Presses a button of the visible popup, which then hides.
    bool PressPopupButton(std::size_t index);

    // --- Banners, the wheel, buttons, server functions.
    const std::vector<Banner>& banners() const { return banners_; }
    // Every running banner reaches its last frame, in the order started.
    void FinishBanners();
    bool StopWheel();
    bool PressButton(const std::string& category, const std::string& name);
    std::vector<FunctionCall>& pendingCalls() { return calls_; }
    bool AnswerCall(std::size_t index, const std::string& resultJson);
    bool FailCall(std::size_t index, const std::string& message);

    // --- Views and HUD as they stand.
    const std::vector<std::string>& viewStack() const { return viewStack_; }
    bool IsViewShown(const std::string& group, const std::string& name) const;
    // The player closes every tile screen: the last one ends the tile's feedback.
    void CloseTileScreens();
    bool rollButtonShown = false;
    bool hudBlocked = false;
    bool navigationBlocked = false;
    bool cameraTouch = false;
    bool followingToken = false;
    bool diceCamActive = false;
    bool faderHidden = false;
    std::string topBar;

    // TileScreens.
    void QueuePopup(PopupRequest popup, std::function<void()> onHidden) override;
    void PlaySound(const std::string& group, const std::string& name) override;
    void PlayCollectAnim(CollectAnim kind, int amount, const std::string& tileName,
                         std::function<void()> onEnd) override;
    void ShowView(const std::string& group, const std::string& name) override;
    void HideView(const std::string& group, const std::string& name) override;
    void ShowOtherView(const std::string& viewName) override;
    void GoToPreviousScreen() override;
    std::string GetTopStackViewName() const override;
    void SetTopBarContentType(Enumerations::NavHeaderType type, const std::string& text) override;
    bool ButtonHasListener(const std::string& category, const std::string& name) const override;
    void AddButtonListener(const std::string& category, const std::string& name,
                           std::function<void()> onClick) override;
    void RemoveButtonListeners(const std::string& category, const std::string& name) override;
    void InitFromTileInfo(CategoryTile& tile) override;
    void ShowTileL1Content() override;
    bool JourneyHasQuiz(int level) const override { return journeyQuizLevels.contains(level); }
    void ShowL3AsGenericReward(const Reward& reward) override;
    void InitGoodsContent(GoodTile& tile) override;
    void SpinChanceWheel(double seconds, const std::string& prize,
                         std::function<void()> onStopped) override;
    void LoadDataIntoTiles(const std::vector<Tile*>& tiles, const std::string& boardSlug) override;
    void AcceptZoneReward(int tabNumber, const Reward& reward) override;
    void OpenMyRewards() override;
    void OpenSelectTokenView(bool firstChoice) override;

    // BoardControls.
    void ShowRollDiceButton() override;
    void HideRollDiceButton() override;
    void BlockHudInput(bool blocked) override { hudBlocked = blocked; }
    void BlockNavigationInput(bool blocked) override { navigationBlocked = blocked; }
    void SetTopBarMainGame() override { topBar = "MAINGAME"; }
    void SetCameraTouchInput(bool enabled) override;
    void SetFollowingToken(bool following) override { followingToken = following; }
    void SetDiceCamActive(bool active) override;
    void TweenToTokenCam(std::function<void()> onArrived) override;
    void UpdateCameraClampArea() override {}
    void UpdateHudView(const PlayerInventory& inventory) override;
    void HideFader() override { faderHidden = true; }

    // GameReports.
    void TrackCustomEvent(Enumerations::CustomEventEnum ev, const EventData& data) override;
    void TrackCustomPFEvent(Enumerations::CustomEventEnum ev, const EventData& data) override;

    // TileBackend.
    void ExecuteFunction(const std::string& functionName, const std::string& argumentJson,
                         OnResult onResult, OnError onError) override;

private:
    void Record(std::string what);

    std::vector<Request> requests_;
    std::vector<Report> reports_;
    std::deque<QueuedPopup> popups_;
    std::vector<Banner> banners_;
    std::function<void()> wheelStopped_;
    std::map<std::pair<std::string, std::string>, std::vector<std::function<void()>>> buttons_;
    std::vector<FunctionCall> calls_;
    std::vector<std::string> viewStack_;
    std::set<std::pair<std::string, std::string>> shownViews_;
};
