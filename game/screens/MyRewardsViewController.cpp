/*
 * Lists the player's rewards as entries in an active and an inactive area. The controller rebuilds
 * the whole list on its view's show, on the navigation's event and on loaded player data: Clear
 * removes the old entries, then Build copies each stored reward, sorts it into an area and hands
 * it to a RewardItem. An entry works on its own copy and, when tapped, checks the inventory again
 * before passing the reward to `openReward`. Money changes only rewrite the money line.
 */
#include "game/screens/MyRewardsViewController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/PartnerPictures.h"
#include "game/screens/RewardListing.h"

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Ignores case, so "Swipe" and "SWIPE" both count. An unknown type only causes a warning in
// SetReward; the entry is still filled in.
bool KnownRewardType(const std::string& mechanic) {
    const std::string m = Upper(mechanic);
    return m == "UNIVERSAL" || m == "UNIQUE" || m == "SWIPE";
}

void Set(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) {
        t->SetText(value);
    }
}

// Null until there is both a game manager and a player record, so callers check before use.
PlayerInventory* Inventory() {
    GameManager* manager = GameManager::instance.Get();
    return manager != nullptr && manager->currentPD ? &manager->currentPD->inventory() : nullptr;
}

}  // namespace

void RewardItem::Start() {
    if (engine::ui::Button* b = button.Get()) {
        b->onClick.Subscribe([this] { SummonRewardUI(); });
    }
}

void RewardItem::SetReward(const Reward& r) {
    // Stored first because SetUsedStatus reads the member and not the argument.
    reward = r;
    rwdTag = r.rwdTag;
    if (!KnownRewardType(r.mechanic)) {
        engine::Log::Warning("Could not parse reward type");
    }
    Set(rwdNameDisplay, r.rewardName);
    FormatAndSetExpiryText(r.validTo);
    SetLabelText(rwdTag);
    SetUsedStatus();
    if (engine::ui::Image* image = rwdImage.Get()) {
        image->sprite = PartnerPictures::RewardPicture(r, nullptr);
    }
}

// Blanks the expiry and status lines and sets the tag; the name, the picture and the stored reward
// stay as they were.
void RewardItem::SetDefaultLook(const std::string& tag) {
    Set(expiryDateDisplay, "");
    Set(useStatusLabel, "");
    rwdTag = tag;
    SetLabelText(tag);
}

void RewardItem::SetLabelText(const std::string& newText) {
    engine::ui::Text* label = rewardTagLabel.Get();
    if (label == nullptr) {
        return;
    }
    label->SetText(newText);
    if (engine::ui::RectTransform* box = labelContainer.Get()) {
        // Measured after the new text is set, so the box follows the tag: a preferred width of 140
        // gives a box 200 wide.
        box->sizeDelta.x = label->PreferredSize(0) + 60;
    }
}

void RewardItem::FormatAndSetExpiryText(std::int64_t etime) {
    Set(expiryDateDisplay, RewardListing::ExpiryText(etime));
}

void RewardItem::SetUsedStatus() {
    Set(useStatusLabel, RewardListing::UseStatus(reward));
}

// Locking turns the button off, shows the cover and hides the picture. SummonRewardUI checks the
// flag as well, so a direct call on a locked entry does nothing.
void RewardItem::SetLocked(bool toLock) {
    isRewardUnlocked = !toLock;
    if (engine::ui::Button* b = button.Get()) {
        b->SetInteractable(!toLock);
    }
    if (engine::GameObject* cover = lockImg.Get()) {
        cover->SetActive(toLock);
    }
    if (engine::ui::Image* image = rwdImage.Get()) {
        image->gameObject().SetActive(!toLock);
    }
}

// Writes the entry's fields to its widgets again after they were changed directly. The tag comes
// from `rwdTag`, not from the reward, so one set by SetDefaultLook is kept; the picture is not
// chosen anew.
void RewardItem::UpdateAppearance() {
    Set(rwdNameDisplay, reward.rewardName);
    FormatAndSetExpiryText(reward.validTo);
    SetUsedStatus();
    SetLabelText(rwdTag);
    SetLocked(!isRewardUnlocked);
}

void RewardItem::SummonRewardUI() {
    if (!isRewardUnlocked) {
        return;
    }
    // A reward used since the list was built shows as used.
    if (!reward.IsUsed()) {
        if (PlayerInventory* inventory = Inventory()) {
            for (const Reward& stored : inventory->rewardsOwned()) {
                if (stored.tileCode == reward.tileCode) {
                    if (stored.IsUsed()) {
                        // The whole stored record replaces the copy, so `openReward` receives the
                        // inventory's current details along with the used flag.
                        reward = stored;
                    }
                    break;
                }
            }
        }
    }
    if (openReward) {
        openReward(reward);
    }
}

void MyRewardsViewController::Awake() {
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        // The callbacks hold a handle and not `this`, so one that runs after the component is gone
        // finds null and does nothing.
        engine::Handle<MyRewardsViewController> self(this);
        showToken_ = view->onShowStart.SubscribeScoped([self] {
            if (MyRewardsViewController* live = self.Get()) {
                live->ReloadFromPlayerData();
                if (NavigationManager* nav = NavigationManager::instance.Get()) {
                    nav->SetTopBarContentType(Enumerations::NavHeaderType::BLAND, "");
                }
            }
        });
    }
    // Looked up once, here: the navigation manager must already exist when this component wakes
    // for the subscription to be made. If both events fire for one show, the second rebuild
    // replaces the first, since each clears before it builds.
    if (NavigationManager* nav = NavigationManager::instance.Get()) {
        engine::Handle<MyRewardsViewController> self(this);
        navToken_ = nav->onMyRewardsShown.SubscribeScoped([self] {
            if (MyRewardsViewController* live = self.Get()) {
                live->ReloadFromPlayerData();
            }
        });
    }
}

void MyRewardsViewController::OnEnable() {
    engine::Handle<MyRewardsViewController> self(this);
    loadedToken_ = GameManager::onPlayerDataLoaded.SubscribeScoped([self] {
        if (MyRewardsViewController* live = self.Get()) {
            live->UsePlayerData();
        }
    });
    moneyToken_ = GameManager::onMoneyChanged.SubscribeScoped([self](std::int32_t money) {
        if (MyRewardsViewController* live = self.Get()) {
            live->UpdateMoneyView(money);
        }
    });
}

// These two events are static and outlive the component. Changes missed while it is disabled are
// caught up at the next show, because Build rereads both the rewards and the balance.
void MyRewardsViewController::OnDisable() {
    loadedToken_.Reset();
    moneyToken_.Reset();
}

void MyRewardsViewController::UpdateMoneyView(std::int32_t newVal) {
    Set(moneyField, std::string(GameManager::MONEY_NAME) + " " + std::to_string(newVal));
}

// Differs from ReloadFromPlayerData in one step: the inventory updates its rewards before the list
// is read from it.
void MyRewardsViewController::UsePlayerData() {
    if (PlayerInventory* inventory = Inventory()) {
        inventory->UpdateRewards();
    }
    Clear(inactive_);
    Clear(active_);
    Build();
}

void MyRewardsViewController::ReloadFromPlayerData() {
    Clear(inactive_);
    Clear(active_);
    Build();
}

void MyRewardsViewController::Clear(std::vector<engine::Handle<RewardItem>>& entries) {
    for (const auto& entry : entries) {
        if (RewardItem* item = entry.Get()) {
            // Out of the layout at once; the object goes at the end of the frame.
            item->gameObject().SetActive(false);
            item->gameObject().Destroy();
        }
    }
    // Also drops handles whose object was already gone, which the loop passes over.
    entries.clear();
}

// Only appends, so both lists must be cleared first or entries would show twice. The balance is
// written before the areas are checked, so it appears even when the list cannot be built.
void MyRewardsViewController::Build() {
    PlayerInventory* inventory = Inventory();
    if (inventory == nullptr) {
        return;
    }
    UpdateMoneyView(inventory->moneyBalance());
    engine::GameObject* activeArea = activeRwdsLayout.Get();
    engine::GameObject* inactiveArea = inactiveRwdsLayout.Get();
    if (!p_RewardsItem || activeArea == nullptr || inactiveArea == nullptr) {
        return;
    }
    // Read once, so that every reward in this build is judged against the same moment.
    const std::int64_t now = GameManager::GetUnixTime();
    for (const Reward& stored : inventory->rewardsOwned()) {
        // Flags are adjusted on a copy, which leaves the inventory's record as it was. A reward
        // past its time whose flag still says otherwise is marked expired for display; an active
        // one has both flags cleared, so its status agrees with the area it is in.
        Reward copy = stored;
        const bool inactive = RewardListing::IsInactive(stored, now);
        if (inactive) {
            if (RewardListing::IsExpiredByTime(stored, now)) {
                copy.isExpired = true;
            }
        } else {
            copy.isExpired = false;
            copy.isUsed = false;
        }
        RewardItem& item = p_RewardsItem(inactive ? *inactiveArea : *activeArea);
        // Copied into the entry now, so a handler set on the controller later reaches only the
        // entries of the next build.
        item.openReward = openReward;
        item.SetReward(copy);
        (inactive ? inactive_ : active_).emplace_back(&item);
    }
}
