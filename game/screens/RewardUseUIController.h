#pragma once
// The panel through which a reward is used, under the level-3 screen's reward. How it is used
// depends on the reward: the bonus rewards (money, rolls, rides) are credited at once with the
// collect banner; a PHYSICAL reward is redeemed in front of staff by swiping the slider of the
// swipe popup to its end (released above 0.6 it runs to 1 over half a second, else back to
// 0); an ONLINE reward's code goes on the clipboard and "Code Copied" offers the partner's
// page, which opens in the system browser once the player goes on. A used reward is saved at
// once, in the record and with it on the backend's copy; a universal reward stays usable.
//
// A panel is of one kind, set by the scene builder: a code panel ("UNIVERSAL" or "UNIQUE")
// shows the reward's code, a swipe panel ("SWIPE") keeps the slider in step with the reward.
// The level-3 screen holds several panels that share one swipe popup; only the panel that
// opened the popup answers its slider and close button.
//
// The scene builder wires the texts, buttons, slider and popup and the platform services.
// The code goes on the screen and the clipboard only, never into the log. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/content/Enumerations.h"
#include "game/player/Reward.h"

namespace engine {
class Clipboard;
class UrlOpener;
}  // namespace engine
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui
class GameReports;
class TileScreens;

class RewardUseUIController : public engine::Component {
public:
    static constexpr const char* CODE_COPIED_POPUP = "Code Copied";
    static constexpr float SNAP_ABOVE = 0.6f;
    static constexpr float SNAP_SECONDS = 0.5f;

    Enumerations::RewardType rwType = Enumerations::RewardType::UNIVERSAL;
    // Each may be absent.
    engine::Handle<engine::ui::Text> rwdNameText;
    engine::Handle<engine::ui::Text> tncText;
    engine::Handle<engine::ui::Text> codeText;
    engine::Handle<engine::ui::Button> btn_useReward;
    // May be absent: opens the rewards list.
    engine::Handle<engine::ui::Button> viewRewardsButton;
    // The swipe popup: its slider and its close button (button 0).
    engine::Handle<engine::GameObject> swipePopup;
    engine::Handle<engine::ui::Slider> swipeSlider;
    engine::Handle<engine::ui::Button> swipeClose;
    TileScreens* screens = nullptr;
    GameReports* reports = nullptr;
    engine::Clipboard* clipboard = nullptr;
    engine::UrlOpener* urlOpener = nullptr;

    Reward currReward;

    void InitializeWithReward(const Reward& r);
    void OnUseButtonClicked();
    void SetRewardUsed();
    void SnapSliderToClosest();
    void OnSwipeValueChanged(float value);
    void OpenRewardURL();
    void CopyToClipboard(const std::string& str);

    // The bonus rewards credited at once.
    static bool IsResourceReward(const std::string& key);
    // Where the slider is running to (-1 when still).
    float snapTarget() const { return snapTarget_; }
    // Whether this panel opened the swipe popup now on screen.
    bool swiping() const { return swiping_; }
    // A code panel shows codes; a swipe panel does not.
    bool IsCodePanel() const { return rwType != Enumerations::RewardType::SWIPE; }

protected:
    void Start() override;
    void Update() override;

private:
    void SetButton(const std::string& label, bool tappable);
    void MarkUsed();

    void CloseSwipePopup();

    bool swiping_ = false;
    bool wasDragging_ = false;
    float snapFrom_ = 0;
    float snapTarget_ = -1;
    float snapElapsed_ = 0;
};
