/*
 * Runs a house's side of a delivery. requestOrder asks FoodManage for an order from a free
 * restaurant, and setup shows or hides the house's marks. startDropping begins a timed hand-over
 * which Update counts; it ends in dropOffComplete or is broken off by cancelDropping.
 * currentFoodID ties the house to its order, with -1 for none. The progress display and the food
 * track are reached through the shared managers, so one house's calls affect what another shows or
 * plays.
 */
#include "game/minigames/delivery/Env_House.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/CitySprite.h"
#include "game/minigames/delivery/DeliveryRandom.h"
#include "game/minigames/delivery/Env_Restaurant.h"
#include "game/minigames/delivery/FoodManage.h"
#include "game/minigames/delivery/Sound_TrackManager.h"

namespace delivery {
namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(on);
    }
}

Sound_TrackManager* FoodTrack() {
    CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get();
    return sounds != nullptr ? sounds->sfx_food_track.Get() : nullptr;
}

}  // namespace

// Turning on needs currentFoodID set beforehand, or the icon keeps its last picture. Turning off
// wipes the id, so whoever still needs it must read it first.
void Env_House::setup(bool on) {
    CitySprite* icon = mFoodIcon.Get();
    if (on && currentFoodID >= 0 && icon != nullptr) {
        if (const FoodManage* food = FoodManage::instance.Get()) {
            if (const FoodData* dish = food->Food(currentFoodID)) {
                icon->sprite = dish->mSprite;
                // The icon's first child may carry a second sprite, which has to show the same
                // dish.
                if (auto* child = icon->transform().GetChild(0)) {
                    if (auto* inner = child->gameObject().GetComponent<CitySprite>()) {
                        inner->sprite = dish->mSprite;
                    }
                }
            }
        }
    }
    if (!on) {
        currentFoodID = -1;
    }
    Show(OpenArea, on);
    if (icon != nullptr) {
        icon->gameObject().SetActive(on);
    }
    Show(mTriggers, on);
}

void Env_House::requestOrder() {
    std::vector<Env_Restaurant*> free;
    for (const auto& handle : possibleLocation) {
        if (Env_Restaurant* r = handle.Get(); r != nullptr && !r->isBusy) {
            free.push_back(r);
        }
    }
    FoodManage* food = FoodManage::instance.Get();
    // With every possible restaurant busy no order is made, and nothing is queued for later. This
    // check also keeps the range of the draw below from being empty.
    if (free.empty() || food == nullptr) {
        return;
    }
    // The upper bound is excluded, so three free restaurants give an index from 0 to 2.
    const int pick = DeliveryRandom().RangeExclusive(0, static_cast<int>(free.size()));
    food->newOrder(free[static_cast<std::size_t>(pick)]->resID, houseID);
}

void Env_House::startDropping() {
    dropingTime = 0;
    isDropingOff = true;
    FoodManage* food = FoodManage::instance.Get();
    CitySprite* icon = mFoodIcon.Get();
    if (food != nullptr && icon != nullptr) {
        const FoodData* dish = food->Food(currentFoodID);
        // The progress display takes over the icon's place, showing the general package picture if
        // the dish is unknown.
        food->ShowProgress(icon->transform().position(),
                           dish != nullptr ? dish->mSprite : food->foodPackagesIcon);
    }
    if (icon != nullptr) {
        icon->gameObject().SetActive(false);
    }
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        if (Sound_TrackManager* t = FoodTrack()) {
            t->PlayAudio_Normal(sounds->Delivering, true);
        }
    }
}

void Env_House::cancelDropping() {
    // Makes the call harmless when no hand-over is running here. Without it, this house could hide
    // the progress and stop the sound of another one.
    if (!isDropingOff) {
        return;
    }
    isDropingOff = false;
    if (FoodManage* food = FoodManage::instance.Get()) {
        food->HideProgress();
    }
    if (CitySprite* icon = mFoodIcon.Get()) {
        icon->gameObject().SetActive(true);
    }
    if (Sound_TrackManager* t = FoodTrack()) {
        t->stopAudio();
    }
}

// The order matters: the dish is looked up and CompleteOrder called while currentFoodID still
// holds, because setup(false) at the end sets it to -1. Clearing isDropingOff keeps Update from
// completing the same delivery again.
void Env_House::dropOffComplete() {
    isDropingOff = false;
    FoodManage* food = FoodManage::instance.Get();
    if (food != nullptr) {
        food->HideProgress();
    }
    const FoodData* dish = food != nullptr ? food->Food(currentFoodID) : nullptr;
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        if (Sound_TrackManager* t = FoodTrack()) {
            const bool dessert = dish != nullptr && dish->isDessert;
            t->PlayAudio_Normal(dessert ? sounds->DessertDelivered : sounds->MainFoodDelivered,
                                false);
        }
    }
    if (food != nullptr) {
        food->CompleteOrder(currentFoodID);
    }
    setup(false);
}

void Env_House::resetStatus() {
    isOrdering = false;
    isDropingOff = false;
    currentFoodID = -1;
    dropingTime = 0;
    setup(false);
}

void Env_House::Update() {
    if (!isDropingOff) {
        Show(wording, false);
        return;
    }
    dropingTime += static_cast<float>(time().deltaTime());
    Show(wording, true);
    if (FoodManage* food = FoodManage::instance.Get()) {
        // The value runs down from 1 as time passes: a quarter of the way through it is 0.75. On
        // the frame that passes the limit it falls slightly below 0, just before the hand-over
        // completes.
        food->SetProgress(1 - dropingTime / completeDropOffTime);
    }
    if (dropingTime > completeDropOffTime) {
        dropOffComplete();
    }
}

}  // namespace delivery
