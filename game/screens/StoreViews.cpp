/*
 * Runs the reward store on the client: the page rebuilds its entries from the server's catalogue,
 * a tapped entry hands its item and reward definition to the details view, and an order's answer
 * changes the local inventory. Player data and the backend are looked up through the game manager
 * at each use, and a missing one is met with a default, a message or no action. Backend callbacks
 * hold handles, so an answer that arrives after its view is gone is dropped. The flag
 * orderInFlight_ keeps a second order from starting before the first is answered.
 */
#include "game/screens/StoreViews.h"

#include "common/json/Record.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/backend/BackendClient.h"
#include "game/backend/FrontBackInterface.h"
#include "game/core/GameManager.h"
#include "game/play/TokenPicture.h"
#include "game/player/PlayerData.h"
#include "game/player/Reward.h"
#include "game/screens/PartnerPictures.h"
#include "game/tile_events/TileScreens.h"

namespace {

using Enumerations::ResourceType;

void Set(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) {
        t->SetText(value);
    }
}

std::string Price(std::int32_t price) {
    return std::string(GameManager::MONEY_NAME_SHORT) + " " + std::to_string(price);
}

PlayerInventory* Inventory() {
    GameManager* manager = GameManager::instance.Get();
    return manager != nullptr && manager->currentPD ? &manager->currentPD->inventory() : nullptr;
}

// The backend interface when it has a client to ask; an offline game has none.
BackendComms::FrontBackInterface* Backend() {
    GameManager* manager = GameManager::instance.Get();
    BackendComms::FrontBackInterface* backend =
        manager != nullptr ? manager->frntBkInterface() : nullptr;
    return backend != nullptr && backend->client != nullptr ? backend : nullptr;
}

// Without a manager the result is a default RewardData, whose empty name makes the callers show
// the reward's key instead.
RewardData DefinitionOf(const std::string& key) {
    GameManager* manager = GameManager::instance.Get();
    return manager != nullptr ? manager->gameData().FindRewardDataByKey(key) : RewardData{};
}

// The picture lookup takes a whole Reward, so a temporary one is filled with just the key and the
// store source. It never enters the inventory.
engine::SpriteRef ShopPicture(const std::string& key) {
    Reward probe;
    probe.rewardKey = key;
    probe.source = "STORE";
    return PartnerPictures::RewardPicture(probe, nullptr);
}

}  // namespace

std::string OrderRefusalText(const std::string& errorName) {
    if (errorName == "OutOfStock") {
        return "This reward is sold out. Nothing was taken from your wallet.";
    }
    if (errorName == "InsufficientFunds") {
        return "Your wallet on our servers holds less than the price. Nothing was taken.";
    }
    if (errorName == "ConnectionError") {
        return "The store could not be reached. Check your connection; nothing was taken.";
    }
    return "The order did not go through. Nothing was taken from your wallet.";
}

std::string StockText(std::int32_t stock) {
    // UNLIMITED_STOCK is a marker value and must be tested before the number is printed; a stock
    // of 3 gives "3 left".
    return stock == StoreRewardItem::UNLIMITED_STOCK ? std::string("Unlimited")
                                                     : std::to_string(stock) + " left";
}

// ---- catalogue entry ----

void UIStoreItem::Start() {
    if (engine::ui::Button* b = button.Get()) {
        b->onClick.Subscribe([this] { ShowRewardDetails(); });
    }
}

// Keeps copies of the item and its definition, because a later tap passes exactly these to
// showDetails. The name falls back to the key when the definition has no reward name, while an
// empty brand is simply shown blank.
void UIStoreItem::InitWithStoreRewardItem(const StoreRewardItem& s) {
    storeItem = s;
    planBRwdData = DefinitionOf(s.Keys);
    if (engine::ui::Image* image = itemImage.Get()) {
        image->sprite = ShopPicture(s.Keys);
    }
    Set(itemNameDisplay, planBRwdData.rewardName.empty() ? s.Keys : planBRwdData.rewardName);
    Set(partnerNameDisplay, planBRwdData.brandName);
    Set(itemPriceDisplay, Price(s.Price));
    Set(stockDisplay, StockText(s.Stock()));
}

void UIStoreItem::ShowRewardDetails() {
    if (showDetails) {
        showDetails(storeItem, planBRwdData);
    }
}

// ---- details ----

void StoreItemDetailsView::Start() {
    if (engine::ui::Button* b = viewRewardsButton.Get()) {
        b->onClick.Subscribe([this] {
            if (openMyRewards) {
                openMyRewards();
            }
        });
    }
    if (engine::ui::Button* b = unlockButton.Get()) {
        b->onClick.Subscribe([this] { OnUnlockButtonPressed(); });
    }
}

void StoreItemDetailsView::SetUnlockLabel(const std::string& text, bool tappable) {
    engine::ui::Button* b = unlockButton.Get();
    if (b == nullptr) {
        return;
    }
    // Set before the label is looked up, so a button without a text is still enabled or disabled.
    b->SetInteractable(tappable);
    if (engine::ui::Text* label = b->label.Get()) {
        label->SetText(text);
    }
}

void StoreItemDetailsView::InitFromRewardItemAndData(const StoreRewardItem& item,
                                                     const RewardData& data) {
    // OnBuyRewardError passes these same members back in, so the parameters may alias them; the
    // fields must not be cleared before they are assigned.
    currStoreRewardItem = item;
    currRewardData = data;
    if (engine::ui::Image* image = headerImg.Get()) {
        image->sprite = ShopPicture(item.Keys);
    }
    Set(brandNameUIText, data.brandName);
    Set(rwdNameUIText, data.rewardName.empty() ? item.Keys : data.rewardName);
    Set(bodyUIText, item.Desc);
    Set(tncUIText, item.TnC);
    Set(priceUIText, Price(item.Price) + "  ·  " + StockText(item.Stock()));
    // Ownership is decided by key alone, so a reward with the same key that came from another
    // source also counts as owned. Without an inventory the player owns nothing and has 0 money,
    // which leaves the button untappable for any price above 0.
    bool owned = false;
    std::int32_t money = 0;
    if (const PlayerInventory* inventory = Inventory()) {
        money = inventory->moneyBalance();
        for (const Reward& r : inventory->rewardsOwned()) {
            if (r.rewardKey == item.Keys) {
                owned = true;
                break;
            }
        }
    }
    if (owned) {
        DisableBuyingReward(ALTBTNTEXT_OWNED);
        return;
    }
    // A balance equal to the price is enough: with a price of 250, 250 unlocks and 249 does not.
    // While an order is running the button stays disabled whichever item is shown.
    SetUnlockLabel("UNLOCK FOR " + Price(item.Price), !orderInFlight_ && money >= item.Price);
}

void StoreItemDetailsView::OnUnlockButtonPressed() {
    if (screens == nullptr || orderInFlight_) {
        return;
    }
    PopupRequest request;
    request.name = CONFIRM_POPUP;
    request.labels = PopupLabels({.body = std::string(GameManager::MONEY_NAME_SHORT) + " " +
                                          std::to_string(currStoreRewardItem.Price) +
                                          " will be deducted from your wallet"});
    // The first button gets no action here; only the second places the order.
    request.buttons = {{}, [this] { OnConfirmBuyButtonPressed(); }};
    screens->QueuePopup(std::move(request), {});
}

void StoreItemDetailsView::OnConfirmBuyButtonPressed() {
    BackendComms::FrontBackInterface* backend = Backend();
    // Tested again because the confirmation comes some time after the press. It has to precede the
    // offline branch, since OnBuyRewardError clears orderInFlight_ and would release the button
    // while an earlier order is still unanswered.
    if (orderInFlight_) {
        return;
    }
    if (backend == nullptr) {
        BackendComms::BackendError offline;
        offline.error = "ConnectionError";
        OnBuyRewardError(offline);
        return;
    }
    // One order at a time: the button waits for the server's answer.
    orderInFlight_ = true;
    // The flag and label are set before sending, so an answer delivered during the call itself
    // would not be overwritten by them.
    SetUnlockLabel("ORDERING...", false);
    engine::Handle<StoreItemDetailsView> self(this);
    backend->SendRewardShopOrder(
        currStoreRewardItem.Keys,
        [self](const std::string& result) {
            if (StoreItemDetailsView* live = self.Get()) {
                live->OnBuyRewardSuccess(result);
            }
        },
        [self](const BackendComms::BackendError& error) {
            if (StoreItemDetailsView* live = self.Get()) {
                live->OnBuyRewardError(error);
            }
        });
}

// Turns the server's answer into an owned reward. The flag is cleared first, so every way out,
// including the early returns, leaves no order marked as running.
void StoreItemDetailsView::OnBuyRewardSuccess(const std::string& result) {
    orderInFlight_ = false;
    Reward reward;
    // Parsing comes before any change to the inventory, so an unreadable answer adds no reward and
    // takes no money here; it continues through the error path.
    try {
        reward = Reward(common::json::FromJson<common::records::Reward>(result));
    } catch (const common::json::JsonError& error) {
        engine::Log::Error(std::string("oderItem answer unreadable: ") + error.what());
        BackendComms::BackendError unreadable;
        unreadable.error = "Unreadable";
        OnBuyRewardError(unreadable);
        return;
    }
    reward.source = "STORE";
    reward.rwdTag = STORE_TAG;
    PlayerInventory* inventory = Inventory();
    if (inventory == nullptr) {
        return;
    }
    inventory->AddRewardToInventory(reward, STORE_TAG);
    inventory->Decrement(ResourceType::MONEY, currStoreRewardItem.Price);
    DisableBuyingReward(ALTBTNTEXT_OWNED);
    // Listeners can rely on the reward being added, the price taken and the button locked, because
    // the event comes last.
    onBought.Raise();
}

// The flag must be cleared before the view is filled again, because InitFromRewardItemAndData
// keeps the button disabled while an order is running.
void StoreItemDetailsView::OnBuyRewardError(const BackendComms::BackendError& error) {
    orderInFlight_ = false;
    engine::Log::Warning("store order refused: " + error.error);
    // Nothing was bought: the button is as it was before the order.
    InitFromRewardItemAndData(currStoreRewardItem, currRewardData);
    if (screens != nullptr) {
        screens->QueuePopup(
            {REFUSED_POPUP, PopupLabels({.body = OrderRefusalText(error.error)}), {}, {}}, {});
    }
}

void StoreItemDetailsView::DisableBuyingReward(const std::string& altbtntext) {
    SetUnlockLabel(altbtntext, false);
}

// ---- premium tokens ----

void StoreTokenItem::Start() {
    if (engine::ui::Button* b = button.Get()) {
        b->onClick.Subscribe([this] {
            if (!owned_ && promptBuyToken) {
                promptBuyToken(token);
            }
        });
    }
}

void StoreTokenItem::InitWithToken(const TokenData& td) {
    token = td;
    gameObject().SetName(td.tokenSlug);
    if (engine::ui::Image* image = picture.Get()) {
        image->sprite = TokenPicture(td);
    }
    UpdateOwned();
}

void StoreTokenItem::UpdateOwned() {
    // Ownership is worked out afresh, so the picture, label and button go back to the buyable
    // state if the slug is no longer in the inventory.
    const PlayerInventory* inventory = Inventory();
    owned_ = false;
    if (inventory != nullptr) {
        for (const std::string& slug : inventory->tokensOwned()) {
            owned_ = owned_ || slug == token.tokenSlug;
        }
    }
    if (engine::ui::Image* image = picture.Get()) {
        // The owned token's picture is greyed, as a black-and-white copy would be.
        image->color = owned_ ? engine::Color{0.45f, 0.45f, 0.45f, 1} : engine::Color{1, 1, 1, 1};
    }
    Set(label, owned_ ? std::string("Owned") : std::to_string(token.price) + " <sprite index=0>");
    if (engine::ui::Button* b = button.Get()) {
        b->SetInteractable(!owned_);
    }
}

void StoreMainViewController::LoadPremTokenShop() {
    // The view's show and the loaded-record event both lead here; whichever finds the list empty
    // and everything in place builds it. An early return leaves the list empty, so a later call
    // tries again.
    if (!tokens_.empty()) {
        UpdatePremTokenShop();
        return;
    }
    GameManager* manager = GameManager::instance.Get();
    engine::GameObject* area = tokenLayoutGroup.Get();
    if (manager == nullptr || area == nullptr || !p_PremTokenItem) {
        return;
    }
    for (const TokenData& td : manager->gameData().tokenDatas) {
        if (!td.isPremium) {
            continue;
        }
        StoreTokenItem& item = p_PremTokenItem(*area);
        // The callback is copied into the button, so promptBuyToken has to be wired before the
        // buttons are built; a later change does not reach them.
        item.promptBuyToken = promptBuyToken;
        item.InitWithToken(td);
        tokens_.emplace_back(&item);
    }
}

void StoreMainViewController::UpdatePremTokenShop() {
    for (const auto& t : tokens_) {
        if (StoreTokenItem* item = t.Get()) {
            item->UpdateOwned();
        }
    }
}

// ---- store page ----

void StoreMainViewController::Awake() {
    if (engine::ui::Button* b = btn_MyRewards.Get()) {
        b->onClick.Subscribe([this] {
            if (openMyRewards) {
                openMyRewards();
            }
        });
    }
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        engine::Handle<StoreMainViewController> self(this);
        // This subscription is not dropped in OnDisable, unlike the money and record ones, so a
        // show that begins while the component is disabled still loads the page.
        showToken_ = view->onShowStart.SubscribeScoped([self] {
            if (StoreMainViewController* live = self.Get()) {
                live->RequestCatalog();
                live->LoadPremTokenShop();
                if (live->onShown) {
                    live->onShown();
                }
            }
        });
    }
}

void StoreMainViewController::OnEnable() {
    engine::Handle<StoreMainViewController> self(this);
    // Money changes missed while disabled are made up for at the next show, when RequestCatalog
    // reads the balance and LoadPremTokenShop rechecks ownership.
    moneyToken_ = GameManager::onMoneyChanged.SubscribeScoped([self](std::int32_t money) {
        if (StoreMainViewController* live = self.Get()) {
            live->UpdateMoneyView(money);
            // A token bought takes money first and is added after: its button turns to "Owned"
            // on the next frame.
            live->refreshTokens_ = true;
        }
    });
    loadedToken_ = GameManager::onPlayerDataLoaded.SubscribeScoped([self] {
        if (StoreMainViewController* live = self.Get()) {
            live->LoadPremTokenShop();
        }
    });
}

void StoreMainViewController::Update() {
    if (refreshTokens_) {
        refreshTokens_ = false;
        UpdatePremTokenShop();
    }
}

void StoreMainViewController::OnDisable() {
    moneyToken_.Reset();
    loadedToken_.Reset();
}

void StoreMainViewController::UpdateMoneyView(std::int32_t newVal) {
    Set(moneyField, std::string(GameManager::MONEY_NAME) + " " + std::to_string(newVal));
}

void StoreMainViewController::RequestCatalog() {
    if (const PlayerInventory* inventory = Inventory()) {
        UpdateMoneyView(inventory->moneyBalance());
    }
    BackendComms::FrontBackInterface* backend = Backend();
    if (backend == nullptr) {
        if (entries_.empty()) {
            Set(statusText, "The store needs a connection to our servers.");
        }
        return;
    }
    // Messages are set only while nothing is listed; entries from an earlier show stay on screen
    // until the new answer replaces them.
    if (entries_.empty()) {
        Set(statusText, "Loading the catalogue...");
    }
    engine::Handle<StoreMainViewController> self(this);
    backend->GetRewardStore(
        [self](const std::string& result) {
            if (StoreMainViewController* live = self.Get()) {
                live->OnRewardCatalogSuccess(result);
            }
        },
        [self](const BackendComms::BackendError& error) {
            if (StoreMainViewController* live = self.Get()) {
                live->OnRewardCatalogError(error);
            }
        });
}

void StoreMainViewController::OnRewardCatalogSuccess(const std::string& result) {
    try {
        // The answer is fully parsed before LoadFromRewardCatalog removes the old entries, so a
        // malformed one is logged and leaves the list as it was.
        LoadFromRewardCatalog(StoreRewardsWrapper::FromJsonText(result).GetCatalogAsList());
    } catch (const common::json::JsonError& error) {
        engine::Log::Error(std::string("GetItemsShop answer unreadable: ") + error.what());
    }
}

void StoreMainViewController::OnRewardCatalogError(const BackendComms::BackendError& error) {
    // The entries already listed stay.
    engine::Log::Warning("store catalogue not loaded: " + error.error);
    if (entries_.empty()) {
        Set(statusText, "The store could not be reached. Try again later.");
    }
}

void StoreMainViewController::LoadFromRewardCatalog(const std::vector<StoreRewardItem>& catalog) {
    for (const auto& entry : entries_) {
        if (UIStoreItem* item = entry.Get()) {
            item->gameObject().SetActive(false);
            item->gameObject().Destroy();
        }
    }
    // Cleared even when the layout area or entry maker is absent, so no handle to a destroyed
    // entry remains.
    entries_.clear();
    engine::GameObject* area = currLayoutGroup.Get();
    if (area == nullptr || !p_StoreItem) {
        return;
    }
    for (const StoreRewardItem& s : catalog) {
        UIStoreItem& item = p_StoreItem(*area);
        item.showDetails = showDetails;
        item.InitWithStoreRewardItem(s);
        entries_.emplace_back(&item);
    }
    Set(statusText, catalog.empty() ? "The store has nothing in stock right now." : "");
    // The status object is switched on or off along with its text: an empty catalogue shows the
    // message, one with 3 entries hides the object.
    if (engine::ui::Text* status = statusText.Get()) {
        status->gameObject().SetActive(catalog.empty());
    }
}
