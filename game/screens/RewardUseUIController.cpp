/*
 * Runs the use panel of one reward, held as a copy in currReward. A tap on the use button takes
 * one of three paths: a resource reward is credited at once, a physical one opens a swipe popup,
 * and an online one copies its code and queues a popup whose action finishes the use. The swipe
 * path continues in Update, which moves a released slider to an end; reaching 1 confirms the use.
 * The swipe and online paths meet in SetRewardUsed, while the resource path goes straight to
 * MarkUsed.
 */
#include "game/screens/RewardUseUIController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/tile_events/TileScreens.h"

namespace {

using Enumerations::ResourceType;

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void Set(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) {
        t->SetText(value);
    }
}

// Exact, case-sensitive match against the whole key.
bool OneOf(const std::string& key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

RewardData DefinitionOf(const std::string& key) {
    GameManager* manager = GameManager::instance.Get();
    return manager != nullptr ? manager->gameData().FindRewardDataByKey(key) : RewardData{};
}

// Fetched for each use rather than stored, as the pointer goes into the current player data. Null
// without a manager or a player.
PlayerInventory* Inventory() {
    GameManager* manager = GameManager::instance.Get();
    return manager != nullptr && manager->currentPD ? &manager->currentPD->inventory() : nullptr;
}

}  // namespace

bool RewardUseUIController::IsResourceReward(const std::string& key) {
    return OneOf(key, {"DiviruzL3R_DiviruzL3R_G8_Universal", "DiviruzL3R_FA6_Universal_Desc",
                       "Diviruz_SubZone_Universal_Desc", "DevizozL3RUniversal"});
}

// Each widget is subscribed only if wired, so a panel may lack the slider or the rewards button.
void RewardUseUIController::Start() {
    if (engine::ui::Button* b = btn_useReward.Get()) {
        b->onClick.Subscribe([this] { OnUseButtonClicked(); });
    }
    if (engine::ui::Button* b = viewRewardsButton.Get()) {
        b->onClick.Subscribe([this] {
            if (screens != nullptr) {
                screens->OpenMyRewards();
            }
        });
    }
    if (engine::ui::Slider* slider = swipeSlider.Get()) {
        slider->onValueChanged.Subscribe([this](float value) { OnSwipeValueChanged(value); });
    }
    if (engine::ui::Button* close = swipeClose.Get()) {
        close->onClick.Subscribe([this] {
            if (swiping_) {
                CloseSwipePopup();
            }
        });
    }
}

// A snap target may remain set here; Update ignores it while swiping_ is false, and the next
// opening resets it.
void RewardUseUIController::CloseSwipePopup() {
    swiping_ = false;
    wasDragging_ = false;
    if (engine::GameObject* popup = swipePopup.Get()) {
        popup->SetActive(false);
    }
}

void RewardUseUIController::SetButton(const std::string& label, bool tappable) {
    engine::ui::Button* b = btn_useReward.Get();
    if (b == nullptr) {
        return;
    }
    b->SetInteractable(tappable);
    if (engine::ui::Text* text = b->label.Get()) {
        text->SetText(label);
    }
}

void RewardUseUIController::InitializeWithReward(const Reward& r) {
    currReward = r;
    // A refresh while the popup is open must not cancel a snap that is under way.
    if (!swiping_) {
        snapTarget_ = -1;
    }
    // Used is tested before expired, so a reward with both flags reads "USED". Only the last case
    // leaves the button tappable.
    if (r.IsUsed()) {
        SetButton("USED", false);
    } else if (r.IsExpired()) {
        SetButton("EXPIRED", false);
    } else {
        SetButton("USE NOW", true);
    }
    if (engine::ui::Slider* slider = swipeSlider.Get(); slider != nullptr && !IsCodePanel()) {
        slider->SetValue(r.IsUsed() ? 1.0f : 0.0f, false);
        slider->SetInteractable(!r.IsUsed());
    }
    if (IsCodePanel()) {
        Set(codeText, r.RedemptionCode());
    }
    // The prefix goes on a local copy, so currReward keeps the plain name and repeated calls do
    // not stack prefixes.
    std::string name = r.rewardName;
    if (OneOf(r.rewardKey, {"RaredaverFood_Promo", "RaredaverGood_Promo"})) {
        name = "NEW USERS: " + name;
    } else if (OneOf(r.rewardKey, {"RaredaverFoodB1", "RaredaverFoodB2", "RaredaverGoodB1",
                                   "RaredaverGoodB2"})) {
        name = "EXISTING USERS: " + name;
    }
    Set(rwdNameText, name);
    // The reward's own terms win; the definition's are used only when those are empty.
    Set(tncText, !r.TnC.empty() ? r.TnC : DefinitionOf(r.rewardKey).tnc);
}

void RewardUseUIController::MarkUsed() {
    // currReward is a copy, so the flag is set here for this panel and again in the inventory,
    // which finds its record by coupon and key.
    currReward.isUsed = true;
    if (PlayerInventory* inventory = Inventory()) {
        inventory->FindAndSetRewardsUsed(currReward.Coupon, currReward.rewardKey);
    }
    SetButton("USED", false);
}

void RewardUseUIController::OnUseButtonClicked() {
    const RewardData definition = DefinitionOf(currReward.rewardKey);
    if (IsResourceReward(currReward.rewardKey)) {
        if (PlayerInventory* inventory = Inventory()) {
            inventory->Increment(ResourceType::MONEY, definition.MoneyPrize());
            inventory->Increment(ResourceType::ROLL, definition.RollsPrize());
            inventory->Increment(ResourceType::RIDES, definition.RidesPrize());
        }
        // Follows the credit and disables the button, so a second tap cannot credit the reward
        // again. This path sends no REWARD_CLAIMED report.
        MarkUsed();
        // Only money has a banner; a reward of rolls or rides alone is credited without one.
        if (definition.MoneyPrize() > 0 && screens != nullptr) {
            // Credited already: the banner only shows it.
            screens->PlayCollectAnim(CollectAnim::PLAIN, definition.MoneyPrize(),
                                     currReward.brandName, {});
            screens->PlaySound(sound_names::EFFECTS, sound_names::REWARD_ON_CLAIM);
        }
        return;
    }
    // Compared in upper case, so "Online" and "ONLINE" are the same. A platform that is neither of
    // the two below makes the tap do nothing.
    const std::string platform = Upper(currReward.platform);
    if (platform == "PHYSICAL") {
        if (engine::ui::Slider* slider = swipeSlider.Get()) {
            // Reset while swiping_ is still false, so OnSwipeValueChanged would ignore a change
            // event from it.
            slider->SetValue(0, false);
            slider->SetInteractable(true);
        }
        if (engine::ui::Button* close = swipeClose.Get()) {
            // SnapSliderToClosest may have disabled the close button during the last confirmed
            // swipe.
            close->SetInteractable(true);
        }
        snapTarget_ = -1;
        wasDragging_ = false;
        swiping_ = true;
        if (engine::GameObject* popup = swipePopup.Get()) {
            popup->SetActive(true);
        }
    } else if (platform == "ONLINE") {
        if (screens != nullptr) {
            // Queuing does not mark the reward used: that waits for the popup's callback, which
            // reports and marks before it opens the link. The code is copied below even without
            // screens.
            screens->QueuePopup({CODE_COPIED_POPUP,
                                 {},
                                 {},
                                 {{},
                                  [this] {
                                      SetRewardUsed();
                                      OpenRewardURL();
                                  }}},
                                {});
        }
        CopyToClipboard(currReward.Coupon);
    }
}

void RewardUseUIController::SetRewardUsed() {
    if (reports != nullptr) {
        reports->TrackCustomPFEvent(
            Enumerations::CustomEventEnum::REWARD_CLAIMED,
            {{"RewardName", currReward.rewardKey}, {"FromTileID", currReward.tileCode}});
    }
    // A reward whose mechanic is "universal", in whatever case, is reported but not marked, so it
    // can be used again.
    if (Upper(currReward.mechanic) != "UNIVERSAL") {
        MarkUsed();
    }
}

void RewardUseUIController::SnapSliderToClosest() {
    engine::ui::Slider* slider = swipeSlider.Get();
    if (slider == nullptr) {
        return;
    }
    snapFrom_ = slider->value();
    snapElapsed_ = 0;
    // Strictly above the threshold, so a slider released exactly on it goes back to 0. Past it,
    // the slider and the close button are locked, so the player cannot cancel while it runs to the
    // end.
    if (snapFrom_ > SNAP_ABOVE) {
        slider->SetInteractable(false);
        if (engine::ui::Button* close = swipeClose.Get()) {
            close->SetInteractable(false);
        }
        snapTarget_ = 1;
    } else {
        snapTarget_ = 0;
    }
}

void RewardUseUIController::Update() {
    engine::ui::Slider* slider = swipeSlider.Get();
    if (slider == nullptr || !swiping_) {
        return;
    }
    const bool dragging = slider->dragging();
    // Dragging in the last frame but not in this one means the slider was just released; that
    // starts a snap from its present value.
    if (wasDragging_ && !dragging) {
        SnapSliderToClosest();
    }
    wasDragging_ = dragging;
    if (snapTarget_ < 0) {
        return;
    }
    // Unscaled time keeps the snap moving at its own pace when game time is slowed or paused.
    snapElapsed_ += static_cast<float>(time().unscaledDeltaTime());
    const float t = std::min(1.0f, snapElapsed_ / SNAP_SECONDS);
    const float target = snapTarget_;
    // A straight line from release to target: from 0.8 to 1, half the time gives 0.9. The last
    // step uses the target itself, because OnSwipeValueChanged compares with exactly 1.0 and
    // rounding could miss it.
    const float value = t >= 1.0f ? target : snapFrom_ + (target - snapFrom_) * t;
    if (t >= 1.0f) {
        // Cleared before SetValue, so the snap is already over when a change handler closes the
        // popup.
        snapTarget_ = -1;
    }
    slider->SetValue(value);
}

void RewardUseUIController::OnSwipeValueChanged(float value) {
    // Accepts only the full end while the popup is open. Closing it below clears swiping_, so a
    // later change event cannot confirm the same swipe twice.
    if (!swiping_ || value != 1.0f) {
        return;
    }
    SetRewardUsed();
    if (engine::ui::Slider* slider = swipeSlider.Get()) {
        slider->SetInteractable(false);
    }
    CloseSwipePopup();
}

void RewardUseUIController::OpenRewardURL() {
    std::string link = DefinitionOf(currReward.rewardKey).rewardLink;
    if (OneOf(currReward.rewardKey, {"ZavadIradezL3R10ff", "ZavadIradezL3R5ff"})) {
        // For these keys only the part before the first backtick is the link: "a`b" gives "a".
        // Without a backtick, find returns npos and substr keeps the whole text.
        link = link.substr(0, link.find('`'));
    }
    if (link.empty() || urlOpener == nullptr) {
        return;
    }
    urlOpener->Open(link);
}

void RewardUseUIController::CopyToClipboard(const std::string& str) {
    if (clipboard != nullptr) {
        clipboard->SetText(str);
    }
}
