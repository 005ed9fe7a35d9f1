#pragma once
// The player's rewards: the navigation view "Rewards". MyRewardsViewController lists the
// inventory's rewards in two areas, the active ones and the used or expired ones (by `validTo`
// on the backend clock, or their flags), in the inventory's order; each entry (RewardItem)
// shows the reward's picture by where it came from, its name, its "Valid til ..." line, its tag
// and its status ("Use", "Used", "Expired"), and a tap opens it on the level-3 screen.
//
// The scene builder wires the texts, the two areas, the entry maker (the list's template) and
// `openReward`. The list is rebuilt on every show of its view, whenever player data finishes
// loading and when the navigation comes back to it. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/player/Reward.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace engine::ui

// One entry of the list.
class RewardItem : public engine::Component {
public:
    static constexpr const char* ZONE_ATLAS_NAME = "ZoneRewards";
    static constexpr const char* CHANCE_ATLAS_NAME = "Chance Rewards";
    static constexpr const char* STORE_ATLAS_NAME = "Shop Rewards";

    engine::Handle<engine::ui::Text> rwdNameDisplay;
    engine::Handle<engine::ui::Text> expiryDateDisplay;
    engine::Handle<engine::ui::Text> rewardTagLabel;
    engine::Handle<engine::ui::Text> useStatusLabel;
    engine::Handle<engine::ui::RectTransform> labelContainer;
    engine::Handle<engine::ui::Image> rwdImage;
    engine::Handle<engine::GameObject> lockImg;
    engine::Handle<engine::ui::Button> button;
    // Opens the reward on the level-3 screen.
    std::function<void(const Reward&)> openReward;

    std::string rwdTag = "default tag";
    Reward reward;
    bool isRewardUnlocked = true;

    void SetReward(const Reward& r);
    void SetDefaultLook(const std::string& tag);
    void SetLabelText(const std::string& newText);
    void FormatAndSetExpiryText(std::int64_t etime);
    void SetUsedStatus();
    void SetLocked(bool toLock);
    void UpdateAppearance();
    void SummonRewardUI();

protected:
    void Start() override;
};

class MyRewardsViewController : public engine::Component {
public:
    engine::Handle<engine::ui::Text> moneyField;
    engine::Handle<engine::GameObject> activeRwdsLayout;
    engine::Handle<engine::GameObject> inactiveRwdsLayout;
    // The list's template: a new entry in `area`.
    std::function<RewardItem&(engine::GameObject& area)> p_RewardsItem;
    std::function<void(const Reward&)> openReward;
    std::function<void()> goToStore;

    // The entries made by the last build, in each area's order.
    const std::vector<engine::Handle<RewardItem>>& activeEntries() const { return active_; }
    const std::vector<engine::Handle<RewardItem>>& inactiveEntries() const { return inactive_; }

    void UsePlayerData();
    void ReloadFromPlayerData();
    void UpdateMoneyView(std::int32_t newVal);

protected:
    // Listens to its view from the first activation, so the first show already lists.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void Clear(std::vector<engine::Handle<RewardItem>>& entries);

    std::vector<engine::Handle<RewardItem>> active_;
    std::vector<engine::Handle<RewardItem>> inactive_;
    engine::ScopedSubscription<> loadedToken_;
    engine::ScopedSubscription<std::int32_t> moneyToken_;
    engine::ScopedSubscription<> showToken_;
    engine::ScopedSubscription<> navToken_;
};
