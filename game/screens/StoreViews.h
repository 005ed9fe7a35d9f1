#pragma once
// The reward store: the "Store" page lists the catalogue the server function "GetItemsShop"
// answers, fetched afresh on every show (each entry a UIStoreItem: picture, reward, partner,
// "Q$ N" and what is left in stock); a tap opens the view "Store/Item Details"
// (StoreItemDetailsView) with the unlock button, "OWNED" when the player has the reward, else
// "UNLOCK FOR Q$ N", tappable only when the wallet holds the price. Unlocking asks "Confirm
// Buy"; confirming runs "oderItem", and only the server's answer adds the reward (source
// "STORE", tag "Reward Store") and takes the price. A refused order (sold out, too little
// money on the server's books, no connection) shows "Order Refused" and takes nothing.
//
// The scene builder wires the texts, areas, the entry maker and the callbacks; the backend is
// the game manager's. Main thread only; backend answers arrive on it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/content/RewardData.h"
#include "game/content/TokenData.h"
#include "game/player/StoreRewards.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace engine::views {
class View;
}
namespace BackendComms {
struct BackendError;
}
class TileScreens;

// How the store words a refused order to the player, by the service's error name.
std::string OrderRefusalText(const std::string& errorName);
// "Unlimited" or "N left".
std::string StockText(std::int32_t stock);

class UIStoreItem : public engine::Component {
public:
    engine::Handle<engine::ui::Image> itemImage;
    engine::Handle<engine::ui::Text> itemNameDisplay;
    engine::Handle<engine::ui::Text> partnerNameDisplay;
    engine::Handle<engine::ui::Text> itemPriceDisplay;
    engine::Handle<engine::ui::Text> stockDisplay;
    engine::Handle<engine::ui::Button> button;
    std::function<void(const StoreRewardItem&, const RewardData&)> showDetails;

    StoreRewardItem storeItem;
    RewardData planBRwdData;

    void InitWithStoreRewardItem(const StoreRewardItem& s);
    void ShowRewardDetails();
    void AddToWishlist() {}

protected:
    void Start() override;
};

class StoreItemDetailsView : public engine::Component {
public:
    static constexpr const char* ALTBTNTEXT_OWNED = "OWNED";
    static constexpr const char* CONFIRM_POPUP = "Confirm Buy";
    static constexpr const char* REFUSED_POPUP = "Order Refused";
    static constexpr const char* STORE_TAG = "Reward Store";

    engine::Handle<engine::ui::Image> headerImg;
    engine::Handle<engine::ui::Text> brandNameUIText;
    engine::Handle<engine::ui::Text> rwdNameUIText;
    engine::Handle<engine::ui::Text> bodyUIText;
    engine::Handle<engine::ui::Text> tncUIText;
    engine::Handle<engine::ui::Text> priceUIText;
    engine::Handle<engine::ui::Button> unlockButton;
    engine::Handle<engine::ui::Button> viewRewardsButton;
    TileScreens* screens = nullptr;
    std::function<void()> openMyRewards;
    // Raised after a bought reward is in the inventory.
    engine::Event<> onBought;

    StoreRewardItem currStoreRewardItem;
    RewardData currRewardData;

    void InitFromRewardItemAndData(const StoreRewardItem& item, const RewardData& data);
    void OnUnlockButtonPressed();
    void OnConfirmBuyButtonPressed();
    void OnBuyRewardSuccess(const std::string& result);
    void OnBuyRewardError(const BackendComms::BackendError& error);
    void DisableBuyingReward(const std::string& altbtntext);
    bool orderInFlight() const { return orderInFlight_; }

protected:
    void Start() override;

private:
    void SetUnlockLabel(const std::string& text, bool tappable);
    bool orderInFlight_ = false;
};

// A premium token's button on the store page: its price with the currency mark, or "Owned"
// (dimmed, not tappable) once the player has it.
class StoreTokenItem : public engine::Component {
public:
    engine::Handle<engine::ui::Button> button;
    engine::Handle<engine::ui::Image> picture;
    engine::Handle<engine::ui::Text> label;
    std::function<void(const TokenData&)> promptBuyToken;
    TokenData token;

    void InitWithToken(const TokenData& td);
    // Reads ownership from the inventory again.
    void UpdateOwned();
    bool owned() const { return owned_; }

protected:
    void Start() override;

private:
    bool owned_ = false;
};

class TabGroup;

class StoreMainViewController : public engine::Component {
public:
    engine::Handle<engine::ui::Text> moneyField;
    engine::Handle<engine::ui::Text> statusText;
    engine::Handle<engine::ui::Button> btn_MyRewards;
    engine::Handle<engine::GameObject> currLayoutGroup;
    std::function<UIStoreItem&(engine::GameObject& area)> p_StoreItem;
    std::function<void()> openMyRewards;
    // Opens the details view on an item.
    std::function<void(const StoreRewardItem&, const RewardData&)> showDetails;
    // Runs on every show, after the catalogue is asked for (the premium tokens' refresh).
    std::function<void()> onShown;
    // Premium tokens: the row and its button maker; `promptBuyToken` asks to buy one.
    engine::Handle<engine::GameObject> tokenLayoutGroup;
    std::function<StoreTokenItem&(engine::GameObject& area)> p_PremTokenItem;
    std::function<void(const TokenData&)> promptBuyToken;
    // The tabs: 0 the catalogue, 1 the premium tokens.
    engine::Handle<TabGroup> tabs;
    const std::vector<engine::Handle<StoreTokenItem>>& tokenItems() const { return tokens_; }
    // Builds the token buttons once (after the record has loaded); later calls refresh them.
    void LoadPremTokenShop();
    void UpdatePremTokenShop();

    const std::vector<engine::Handle<UIStoreItem>>& entries() const { return entries_; }
    // Asks the backend for the catalogue.
    void RequestCatalog();
    void OnRewardCatalogSuccess(const std::string& result);
    void OnRewardCatalogError(const BackendComms::BackendError& error);
    void LoadFromRewardCatalog(const std::vector<StoreRewardItem>& catalog);
    void UpdateMoneyView(std::int32_t newVal);

protected:
    // Listens to its view from the first activation, so the first show already loads.
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Handle<UIStoreItem>> entries_;
    std::vector<engine::Handle<StoreTokenItem>> tokens_;
    engine::ScopedSubscription<> loadedToken_;
    bool refreshTokens_ = false;
    engine::ScopedSubscription<std::int32_t> moneyToken_;
    engine::ScopedSubscription<> showToken_;
};
