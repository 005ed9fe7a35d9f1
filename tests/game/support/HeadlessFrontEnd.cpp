/*
 * Stands in for the board's screens by writing requests down as short text lines and storing the
 * callbacks that came with them. A test reads the lines back with Count or TimesOf, then plays the
 * part of the player or the network by hiding a popup, finishing banners, stopping the wheel or
 * answering a call, which runs the stored callback. Callbacks may make new requests, so they are
 * taken out of storage or copied before they run.
 */
#include "tests/game/support/HeadlessFrontEnd.h"

#include "engine/core/Engine.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/GoodTile.h"
#include "game/core/GameStateManager.h"
#include "game/player/PlayerInventory.h"
#include "game/tile_events/TileEventsViewController.h"

// Stamped with the current engine's game time, or 0 when no engine is current.
void HeadlessFrontEnd::Record(std::string what) {
    const engine::Engine* engine = engine::Engine::Current();
    requests_.push_back({engine != nullptr ? engine->time().time() : 0.0, std::move(what)});
}

// Matches the whole line, not a prefix: "popup Passed GO" is counted under exactly that text, and
// "popup" alone finds nothing.
std::size_t HeadlessFrontEnd::Count(std::string_view what) const {
    std::size_t count = 0;
    for (const auto& request : requests_) {
        count += request.what == what ? 1 : 0;
    }
    return count;
}

std::vector<double> HeadlessFrontEnd::TimesOf(std::string_view what) const {
    std::vector<double> times;
    for (const auto& request : requests_) {
        if (request.what == what) {
            times.push_back(request.time);
        }
    }
    return times;
}

// Both the event and its destination must match, so an event sent to both places is returned once
// for each value of `playerEvent`.
std::vector<EventData> HeadlessFrontEnd::ReportsOf(Enumerations::CustomEventEnum ev,
                                                   bool playerEvent) const {
    std::vector<EventData> out;
    for (const auto& report : reports_) {
        if (report.ev == ev && report.playerEvent == playerEvent) {
            out.push_back(report.data);
        }
    }
    return out;
}

std::string HeadlessFrontEnd::VisiblePopup() const {
    return popups_.empty() ? std::string() : popups_.front().popup.name;
}

// The popup leaves the queue before its handler runs, so the handler already sees the next popup
// as the visible one, and anything it queues goes behind that. False means there was nothing to
// hide.
bool HeadlessFrontEnd::HidePopup() {
    if (popups_.empty()) {
        return false;
    }
    QueuedPopup hidden = std::move(popups_.front());
    popups_.pop_front();
    Record("hidden " + hidden.popup.name);
    if (hidden.onHidden) {
        hidden.onHidden();
    }
    return true;
}

// An index past the last button changes nothing and returns false; a button without a handler
// still hides the popup.
bool HeadlessFrontEnd::PressPopupButton(std::size_t index) {
    if (popups_.empty() || index >= popups_.front().popup.buttons.size()) {
        return false;
    }
    // The handler may queue further popups; it runs before this one hides.
    std::function<void()> onClick = popups_.front().popup.buttons[index];
    if (onClick) {
        onClick();
    }
    return HidePopup();
}

// The list is emptied first, so a banner started by one of these handlers is kept for the next
// call instead of being finished in this one.
void HeadlessFrontEnd::FinishBanners() {
    std::vector<Banner> running = std::move(banners_);
    banners_.clear();
    for (auto& banner : running) {
        if (banner.onEnd) {
            banner.onEnd();
        }
    }
}

// The handler is cleared before it runs, so it can start another spin without that spin's handler
// being wiped afterwards. Returns false when no handler is waiting.
bool HeadlessFrontEnd::StopWheel() {
    if (!wheelStopped_) {
        return false;
    }
    std::function<void()> stopped = std::move(wheelStopped_);
    wheelStopped_ = nullptr;
    Record("wheel stopped");
    stopped();
    return true;
}

// Runs the listeners in the order they were added, and returns false when the button has none.
bool HeadlessFrontEnd::PressButton(const std::string& category, const std::string& name) {
    auto it = buttons_.find({category, name});
    if (it == buttons_.end() || it->second.empty()) {
        return false;
    }
    // Handlers may remove the button's listeners while it is pressed.
    const std::vector<std::function<void()>> handlers = it->second;
    for (const auto& handler : handlers) {
        handler();
    }
    return true;
}

// The call is taken out before its callback runs, because the callback may ask for another
// function and grow the list. Later calls move down one place: with three pending, answering index
// 1 leaves the third at index 1.
bool HeadlessFrontEnd::AnswerCall(std::size_t index, const std::string& resultJson) {
    if (index >= calls_.size()) {
        return false;
    }
    FunctionCall call = std::move(calls_[index]);
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(index));
    call.onResult(resultJson);
    return true;
}

// Same removal as AnswerCall, but ends the call through its error callback.
bool HeadlessFrontEnd::FailCall(std::size_t index, const std::string& message) {
    if (index >= calls_.size()) {
        return false;
    }
    FunctionCall call = std::move(calls_[index]);
    calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(index));
    call.onError(message);
    return true;
}

bool HeadlessFrontEnd::IsViewShown(const std::string& group, const std::string& name) const {
    return shownViews_.contains({group, name});
}

// Ends the event view first, then goes back one view at a time, so each closing is recorded and
// the last one sets IDLE. With an empty stack no state change is made here.
void HeadlessFrontEnd::CloseTileScreens() {
    if (TileEventsViewController* events = GameBoards::Get().gameEventsCanvas()) {
        events->EndEventView();
    }
    while (!viewStack_.empty()) {
        GoToPreviousScreen();
    }
}

void HeadlessFrontEnd::QueuePopup(PopupRequest popup, std::function<void()> onHidden) {
    // Recorded before the popup is moved into the queue, while its name can still be read.
    Record("popup " + popup.name);
    popups_.push_back({std::move(popup), std::move(onHidden)});
}

void HeadlessFrontEnd::PlaySound(const std::string& group, const std::string& name) {
    Record("sound " + group + "/" + name);
}

void HeadlessFrontEnd::PlayCollectAnim(CollectAnim kind, int amount, const std::string& tileName,
                                       std::function<void()> onEnd) {
    // Indexed by the numeric value of `kind`, so the order must follow the enumeration. Value 2
    // with amount 50 records "banner HOUSE 50"; the tile name is kept in the banner only.
    static constexpr const char* NAMES[] = {"GO", "PLAIN", "HOUSE", "HOTEL"};
    Record(std::string("banner ") + NAMES[static_cast<int>(kind)] + " " + std::to_string(amount));
    banners_.push_back({kind, amount, tileName, std::move(onEnd)});
}

void HeadlessFrontEnd::ShowView(const std::string& group, const std::string& name) {
    Record("show " + group + "/" + name);
    // A set, so showing a view twice records two lines but a single hide removes it.
    shownViews_.insert({group, name});
}

void HeadlessFrontEnd::HideView(const std::string& group, const std::string& name) {
    Record("hide " + group + "/" + name);
    shownViews_.erase({group, name});
}

void HeadlessFrontEnd::ShowOtherView(const std::string& viewName) {
    Record("view " + viewName);
    viewStack_.push_back(viewName);
}

// With two views open, the first call uncovers the lower one and the second empties the stack and
// sends the game to IDLE. On an empty stack it records nothing and leaves the state alone.
void HeadlessFrontEnd::GoToPreviousScreen() {
    if (viewStack_.empty()) {
        return;
    }
    Record("back " + viewStack_.back());
    viewStack_.pop_back();
    if (viewStack_.empty()) {
        GameStateManager::GoToState(Enumerations::GameState::IDLE);
    }
}

std::string HeadlessFrontEnd::GetTopStackViewName() const {
    return viewStack_.empty() ? std::string() : viewStack_.back();
}

void HeadlessFrontEnd::SetTopBarContentType(Enumerations::NavHeaderType type,
                                            const std::string& text) {
    // Keeps just the latest header and adds no request line; each type but CONTENT reads as
    // "OTHER".
    topBar = (type == Enumerations::NavHeaderType::CONTENT ? "CONTENT " : "OTHER ") + text;
}

bool HeadlessFrontEnd::ButtonHasListener(const std::string& category,
                                         const std::string& name) const {
    auto it = buttons_.find({category, name});
    return it != buttons_.end() && !it->second.empty();
}

void HeadlessFrontEnd::AddButtonListener(const std::string& category, const std::string& name,
                                         std::function<void()> onClick) {
    // Adds to the earlier listeners without replacing them, so adding the same one twice makes a
    // press run it twice.
    buttons_[{category, name}].push_back(std::move(onClick));
}

void HeadlessFrontEnd::RemoveButtonListeners(const std::string& category, const std::string& name) {
    buttons_.erase({category, name});
}

void HeadlessFrontEnd::InitFromTileInfo(CategoryTile& tile) {
    Record("journey " + tile.tileId);
}

void HeadlessFrontEnd::ShowTileL1Content() {
    // Goes through the stack like other views, so it records "view Tile L1 Content" and needs a
    // matching step back.
    ShowOtherView("Tile L1 Content");
}

void HeadlessFrontEnd::ShowL3AsGenericReward(const Reward& reward) {
    Record("L3 reward " + reward.rewardName);
}

void HeadlessFrontEnd::InitGoodsContent(GoodTile& tile) {
    Record("goods " + tile.tileId);
}

void HeadlessFrontEnd::SpinChanceWheel(double seconds, const std::string& prize,
                                       std::function<void()> onStopped) {
    // The seconds are cut to a whole number in the line: 3.9 is recorded as 3. A new spin replaces
    // the handler of one still waiting.
    Record("wheel " + std::to_string(static_cast<int>(seconds)) + " " + prize);
    wheelStopped_ = std::move(onStopped);
}

void HeadlessFrontEnd::LoadDataIntoTiles(const std::vector<Tile*>&, const std::string& slug) {
    Record("dashboard " + slug);
}

void HeadlessFrontEnd::AcceptZoneReward(int tabNumber, const Reward& reward) {
    Record("zone reward " + std::to_string(tabNumber) + " " + reward.rewardName);
}

void HeadlessFrontEnd::OpenMyRewards() {
    Record("my rewards");
}

void HeadlessFrontEnd::OpenSelectTokenView(bool firstChoice) {
    Record(firstChoice ? "token choice first" : "token choice");
}

void HeadlessFrontEnd::ShowRollDiceButton() {
    // The flag is set even when no button object was given, so tests without one can still read
    // it.
    rollButtonShown = true;
    if (diceBtn) {
        diceBtn->SetActive(true);
    }
}

void HeadlessFrontEnd::HideRollDiceButton() {
    rollButtonShown = false;
    if (diceBtn) {
        diceBtn->SetActive(false);
    }
}

void HeadlessFrontEnd::SetCameraTouchInput(bool enabled) {
    cameraTouch = enabled;
}

void HeadlessFrontEnd::SetDiceCamActive(bool active) {
    diceCamActive = active;
    if (diceCam) {
        diceCam->SetActive(active);
    }
}

// The callback runs before this returns, so code after the call already sees the camera as
// arrived.
void HeadlessFrontEnd::TweenToTokenCam(std::function<void()> onArrived) {
    Record("camera to token");
    if (onArrived) {
        onArrived();
    }
}

void HeadlessFrontEnd::UpdateHudView(const PlayerInventory& inventory) {
    // The order is rolls, rides, money: balances of 5, 2 and 100 give "hud 5 2 100".
    Record("hud " + std::to_string(inventory.rollsBalance()) + " " +
           std::to_string(inventory.ridesBalance()) + " " +
           std::to_string(inventory.moneyBalance()));
}

void HeadlessFrontEnd::TrackCustomEvent(Enumerations::CustomEventEnum ev, const EventData& data) {
    // Reports have their own list without times, so Count and TimesOf do not see them; the first
    // value marks the destination.
    reports_.push_back({false, ev, data});
}

void HeadlessFrontEnd::TrackCustomPFEvent(Enumerations::CustomEventEnum ev, const EventData& data) {
    reports_.push_back({true, ev, data});
}

void HeadlessFrontEnd::ExecuteFunction(const std::string& functionName,
                                       const std::string& argumentJson, OnResult onResult,
                                       OnError onError) {
    // Recorded with its arguments at the time of asking; neither callback runs until AnswerCall or
    // FailCall picks the call by its index.
    Record("function " + functionName + " " + argumentJson);
    calls_.push_back({functionName, argumentJson, std::move(onResult), std::move(onError)});
}
