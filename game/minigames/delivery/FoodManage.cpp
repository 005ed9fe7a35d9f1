/*
 * Keeps the list of open orders and moves each one from request to pick-up to delivery or
 * spoiling. While a run is playing, Update refreshes the HUD, where spoiled orders are dropped,
 * and at intervals asks a random house to order. A restaurant calls pickUpOrder when its parcel is
 * collected, which opens the house that wants the dish; CompleteOrder and FailedOrder remove the
 * order, and checkHouseOrder then closes the houses left without one. Houses and restaurants are
 * addressed by their index in the object lists, dishes by their index in the menu. The progress
 * bar methods serve whichever place is counting down.
 */
#include "game/minigames/delivery/FoodManage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/CitySprite.h"
#include "game/minigames/delivery/DeliveryRandom.h"
#include "game/minigames/delivery/Env_House.h"
#include "game/minigames/delivery/Env_Restaurant.h"
#include "game/minigames/delivery/FoodSetting.h"
#include "game/minigames/delivery/Sound_TrackManager.h"

namespace delivery {

engine::Handle<FoodManage> FoodManage::instance;

namespace {

// Below this much of its time left, a carried dish warns that it is about to spoil.
constexpr float SPOILING_SOON = 0.3f;

}  // namespace

void FoodManage::Awake() {
    // A later manager leaves the first one in place but still numbers its own houses and
    // restaurants.
    if (!instance) {
        instance = this;
    }
    // The ID is the list index, which is what House and Restaurant look up; reordering the lists
    // afterwards would send orders to the wrong place.
    for (std::size_t i = 0; i < houseObjList.size(); ++i) {
        if (Env_House* h = houseObjList[i].Get()) {
            h->houseID = static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < restuarantObjList.size(); ++i) {
        if (Env_Restaurant* r = restuarantObjList[i].Get()) {
            r->resID = static_cast<int>(i);
        }
    }
    // One second short of the default interval of 5, so the first request comes after about one
    // second of play instead of five.
    randomRequestTimer = 4;
}

void FoodManage::OnDestroy() {
    // Only the registered manager clears the handle, so destroying another one leaves instance
    // intact.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

float FoodManage::gameClock() const {
    return static_cast<float>(time().time());
}

const FoodData* FoodManage::Food(int foodID) const {
    // Also catches -1, the ID of an order for which no dish could be drawn; callers have to expect
    // null.
    if (foodID < 0 || static_cast<std::size_t>(foodID) >= theFoodList.size()) {
        return nullptr;
    }
    return &theFoodList[static_cast<std::size_t>(foodID)];
}

Env_House* FoodManage::House(int houseID) const {
    if (houseID < 0 || static_cast<std::size_t>(houseID) >= houseObjList.size()) {
        return nullptr;
    }
    return houseObjList[static_cast<std::size_t>(houseID)].Get();
}

Env_Restaurant* FoodManage::Restaurant(int resID) const {
    if (resID < 0 || static_cast<std::size_t>(resID) >= restuarantObjList.size()) {
        return nullptr;
    }
    return restuarantObjList[static_cast<std::size_t>(resID)].Get();
}

// City authoring.

void FoodManage::initHouseAndRes() {
    // Appends to the lists, so a second call without cleanUp adds a second set on the same spots.
    for (const Spot& spot : allRestaurant) {
        if (!restaurantObj) {
            break;
        }
        Env_Restaurant& r = restaurantObj(spot);
        r.gameObject().SetActive(true);
        r.setup(true);
        // The size before the append is the index the new entry gets, which keeps ID and index
        // equal.
        r.resID = static_cast<int>(restuarantObjList.size());
        restuarantObjList.emplace_back(&r);
    }
    for (const Spot& spot : allHouse) {
        if (!houseObj) {
            break;
        }
        Env_House& h = houseObj(spot);
        h.gameObject().SetActive(true);
        h.currentFoodID = -1;
        h.setup(true);
        h.houseID = static_cast<int>(houseObjList.size());
        houseObjList.emplace_back(&h);
    }
}

bool FoodManage::CheckDistance(float minDistance, engine::Vec3 posA, engine::Vec3 posB) {
    // Distance in the x-y plane, with z ignored. The limit itself does not count as far enough: an
    // offset of (12, 16) is exactly 20 and fails against 20, while (15, 20) is 25 and passes.
    return std::hypot(posA.x - posB.x, posA.y - posB.y) > minDistance;
}

// Closes every place and works out anew which restaurants each house may order from. Both object
// lists have to be filled first, and moving a house or restaurant afterwards leaves
// possibleLocation out of date.
void FoodManage::readyHouseAndRes() {
    for (const auto& handle : houseObjList) {
        Env_House* house = handle.Get();
        if (house == nullptr) {
            continue;
        }
        house->setup(false);
        house->possibleLocation.clear();
        for (const auto& r : restuarantObjList) {
            if (r && CheckDistance(20, r->transform().position(), house->transform().position())) {
                house->possibleLocation.push_back(r);
            }
        }
    }
    for (const auto& r : restuarantObjList) {
        if (r) {
            r->setup(false);
        }
    }
}

void FoodManage::onSetup() {
    for (const auto& h : houseObjList) {
        if (h) {
            h->setup(true);
        }
    }
    for (const auto& r : restuarantObjList) {
        if (r) {
            r->setup(true);
        }
    }
}

void FoodManage::cleanUp() {
    for (const auto& h : houseObjList) {
        if (h) {
            h->gameObject().Destroy();
        }
    }
    for (const auto& r : restuarantObjList) {
        if (r) {
            r->gameObject().Destroy();
        }
    }
    // The entries are dropped along with their objects, so a following initHouseAndRes numbers
    // from 0 again.
    houseObjList.clear();
    restuarantObjList.clear();
}

void FoodManage::GetVector(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    collectedPositions.push_back({p.x, p.y});
    engine::Log::Info("Position (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
}

// Play.

void FoodManage::Update() {
    const CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get();
    // Outside a run neither the HUD nor the request timer moves. Spoiling is measured on the game
    // clock, however, not on this timer.
    if (game == nullptr || !game->isPlaying) {
        return;
    }
    OrderUI_Refresh();
    randomRequestTimer += static_cast<float>(time().deltaTime());
    if (randomRequestTimer > randomRequestIntervalTime) {
        randomRequestOrder();
        // Reset even when no order came of it, because the list was full or no house was free; the
        // next try is then a full interval away.
        randomRequestTimer = 0;
    }
}

void FoodManage::randomRequestOrder() {
    // Carried orders count as well as waiting ones, so with three in the list nothing new is
    // requested until one is delivered or spoils.
    if (theOrderList.size() > 2) {
        return;
    }
    // Seeds from the clock in milliseconds, 12.5 s giving 12500, so the draw depends on the moment
    // of the request.
    DeliveryRandom().Seed(static_cast<std::uint64_t>(gameClock() * 1000));
    std::vector<Env_House*> candidates;
    for (const auto& h : houseObjList) {
        if (Env_House* house = h.Get(); house != nullptr && !house->isOrdering) {
            candidates.push_back(house);
        }
    }
    if (candidates.empty()) {
        return;
    }
    const int pick = DeliveryRandom().RangeExclusive(0, static_cast<int>(candidates.size()));
    candidates[static_cast<std::size_t>(pick)]->requestOrder();
}

void FoodManage::newOrder(int resID, int houseID) {
    FoodOrder order;
    order.foodID = randomNewFoodID();
    order.resID = resID;
    order.houseID = houseID;
    theOrderList.push_back(order);
    if (Env_Restaurant* r = Restaurant(resID)) {
        r->isBusy = true;
        // The dish is stored before the restaurant opens, since pickUPComplete later hands this
        // foodID to pickUpOrder to find the order again.
        r->foodID = order.foodID;
        r->setup(true);
    }
}

// Draws evenly from the menu indices that are not in curentFoodList. With five dishes and 1 and 3
// in that list the candidates are 0, 2 and 4, and a draw of 1 gives dish 2. Returns -1 when
// nothing is left, which also covers an empty menu.
int FoodManage::randomNewFoodID() {
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(theFoodList.size()); ++i) {
        if (std::find(curentFoodList.begin(), curentFoodList.end(), i) == curentFoodList.end()) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        return -1;
    }
    return candidates[static_cast<std::size_t>(
        DeliveryRandom().RangeExclusive(0, static_cast<int>(candidates.size())))];
}

void FoodManage::pickUpOrder(int foodID) {
    // Takes the first order for this dish that is still waiting; carried ones are passed over.
    // Nothing changes if there is none.
    auto it = std::find_if(theOrderList.begin(), theOrderList.end(), [foodID](const FoodOrder& o) {
        return !o.pickedUp && o.foodID == foodID;
    });
    if (it == theOrderList.end()) {
        return;
    }
    it->pickedUp = true;
    // Freshness is counted from here, so time spent waiting at the restaurant does not age the
    // dish.
    it->pickUpTime = gameClock();
    if (Env_House* house = House(it->houseID)) {
        // Both fields have to be set before checkCurrentOrder below, which looks for exactly this
        // pair and would otherwise undo the pick-up.
        house->isOrdering = true;
        house->currentFoodID = foodID;
        house->setup(true);
    }
    engine::GameObject* parent = orderTrans.Get();
    // Slot i displays order i, so there must be at least as many slots as orders, waiting ones
    // included. Slots are reused, and the loop adds only what is lacking.
    while (parent != nullptr && orderSlotTemplate && orderSlots.size() < theOrderList.size()) {
        orderSlots.emplace_back(&orderSlotTemplate(*parent));
    }
    checkCurrentOrder();
}

// Puts a carried order back to waiting when no house is open for its dish, for instance because
// its houseID leads to no house. This is the counterpart of checkHouseOrder, which starts from the
// houses.
void FoodManage::checkCurrentOrder() {
    for (FoodOrder& order : theOrderList) {
        if (!order.pickedUp) {
            continue;
        }
        const bool shown =
            std::any_of(houseObjList.begin(), houseObjList.end(), [&order](const auto& h) {
                return h && h->isOrdering && h->currentFoodID == order.foodID;
            });
        if (!shown) {
            order.pickedUp = false;
        }
    }
}

void FoodManage::CompleteOrder(int foodID) {
    if (CityDelivery_GameManager* game = CityDelivery_GameManager::instance.Get()) {
        game->completeOrder();
    }
    auto it = std::find_if(theOrderList.begin(), theOrderList.end(),
                           [foodID](const FoodOrder& o) { return o.foodID == foodID; });
    if (it != theOrderList.end()) {
        theOrderList.erase(it);
    }
    // Runs after the erase, so that the house no longer finds its order and closes.
    checkHouseOrder();
}

void FoodManage::FailedOrder(int index) {
    // An index outside the list is ignored, so the erase below always has a valid position.
    if (index < 0 || static_cast<std::size_t>(index) >= theOrderList.size()) {
        return;
    }
    theOrderList.erase(theOrderList.begin() + index);
    checkHouseOrder();
}

void FoodManage::checkHouseOrder() {
    for (const auto& h : houseObjList) {
        Env_House* house = h.Get();
        if (house == nullptr || !house->isOrdering) {
            continue;
        }
        // isOrdering is cleared first, then a hand-over in progress is cancelled and the house
        // closed. This is how a dish that spoils during the drop-off ends it.
        if (!orderExist(house->currentFoodID)) {
            house->isOrdering = false;
            house->cancelDropping();
            house->setup(false);
        }
    }
}

bool FoodManage::orderExist(int foodID) const {
    // Only carried orders count; one still waiting at the restaurant does not keep a house open.
    return std::any_of(theOrderList.begin(), theOrderList.end(),
                       [foodID](const FoodOrder& o) { return o.pickedUp && o.foodID == foodID; });
}

bool FoodManage::houseExist(int foodID) const {
    return std::any_of(houseObjList.begin(), houseObjList.end(), [foodID](const auto& h) {
        return h && h->isOrdering && h->currentFoodID == foodID;
    });
}

// Redraws the slots and, as a side effect, drops the orders whose time has run out. It has to be
// called regularly during play, because nothing else here checks for spoiling.
void FoodManage::OrderUI_Refresh() {
    bool anyShown = false;
    bool spoilingSoon = false;
    CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get();
    for (std::size_t i = 0; i < orderSlots.size(); ++i) {
        FoodSetting* slot = orderSlots[i].Get();
        if (slot == nullptr) {
            continue;
        }
        bool show = false;
        if (i < theOrderList.size() && theOrderList[i].pickedUp) {
            // A copy, so it does not refer into the list that FailedOrder may shorten below.
            const FoodOrder order = theOrderList[i];
            const FoodData* dish = Food(order.foodID);
            // An order without a menu entry lasts one second, which also gives the division a
            // usable value.
            const float period = dish != nullptr ? dish->ExpiredPeriod : 1.0f;
            // Share of the time left: a dish that lasts 20 s and was collected 15 s ago has 1 -
            // 0.75 = 0.25. The mask is then filled to 0.75, and the warning is on, since 0.25 is
            // below 0.3. At exactly 0 the dish counts as spoiled.
            const float remaining = 1 - (gameClock() - order.pickUpTime) / period;
            if (remaining > 0) {
                show = true;
                if (engine::ui::Image* icon = slot->foodIcon.Get(); icon && dish) {
                    icon->sprite = dish->mSprite;
                }
                if (engine::ui::Image* mask = slot->expiredMask.Get()) {
                    mask->SetFillAmount(1 - remaining);
                }
                spoilingSoon = spoilingSoon || remaining < SPOILING_SOON;
            } else {
                FailedOrder(static_cast<int>(i));
                if (sounds != nullptr) {
                    if (Sound_TrackManager* t = sounds->sfx_food_track.Get()) {
                        t->PlayAudio_Normal(sounds->Expired, false);
                    }
                }
            }
        }
        slot->gameObject().SetActive(show);
        anyShown = anyShown || show;
    }
    if (engine::GameObject* inform = CurrentFoodInform.Get()) {
        inform->SetActive(anyShown);
    }
    if (sounds != nullptr) {
        if (Sound_TrackManager* t = sounds->food_expiring_track.Get()) {
            // One track serves all slots: a single dish close to spoiling keeps the warning up,
            // and it goes down once none is.
            if (spoilingSoon) {
                t->PlayAudio_VolumeUp(sounds->Expiring, 1);
            } else {
                t->PlayAudio_VolumeDown(1);
            }
        }
    }
}

void FoodManage::resetStatus() {
    for (const auto& h : houseObjList) {
        if (h) {
            h->resetStatus();
        }
    }
    for (const auto& r : restuarantObjList) {
        if (r) {
            r->resetStatus();
        }
    }
    theOrderList.clear();
    // Update does not refresh outside a run, so this call, made after the list is emptied, is what
    // hides the slots and the panel and turns the warning down.
    OrderUI_Refresh();
    randomRequestTimer = 4;
    // Restaurants reset their own counts but leave the bar on, so it is switched off here.
    HideProgress();
}

void FoodManage::ShowProgress(engine::Vec3 at, const engine::SpriteRef& picture) {
    if (engine::GameObject* canvas = WorldCanvas.Get()) {
        canvas->transform().SetPosition(at);
    }
    if (CitySprite* icon = PickUpIcon.Get()) {
        icon->sprite = picture;
    }
    SetProgress(1);
    if (CitySprite* load = PickUpLoad.Get()) {
        if (engine::Transform* bar = load->transform().parent()) {
            bar->gameObject().SetActive(true);
        }
    }
}

void FoodManage::SetProgress(float fill) {
    if (CitySprite* load = PickUpLoad.Get()) {
        // The last step of a count can overshoot: 1.52 s of 1.5 s gives about -0.013, which
        // becomes 0.
        load->fillAmount = std::clamp(fill, 0.0f, 1.0f);
        // Any change of the fill shows the bar, so HideProgress has to be the last call of a
        // count.
        if (engine::Transform* bar = load->transform().parent()) {
            bar->gameObject().SetActive(true);
        }
    }
}

void FoodManage::HideProgress() {
    if (CitySprite* load = PickUpLoad.Get()) {
        if (engine::Transform* bar = load->transform().parent()) {
            bar->gameObject().SetActive(false);
        }
    }
}

}  // namespace delivery
