/*
 * Runs one restaurant's side of an order: setup opens or closes it, startPicking begins a timed
 * wait, Update advances that wait, and pickUPComplete hands the dish to FoodManage unless
 * cancelPicking breaks it off first. isPickingUp tells Update whether a wait is running. The
 * progress bar and the food sound track are reached through the FoodManage and
 * CityDelivery_SoundManager instances and not kept per restaurant, so a pick-up here takes them
 * over from whatever used them before.
 */
#include "game/minigames/delivery/Env_Restaurant.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/CitySprite.h"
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

void Env_Restaurant::setup(bool on) {
    isBusy = on;
    if (CitySprite* icon = mFoodIcon.Get()) {
        icon->gameObject().SetActive(on);
        const FoodManage* food = FoodManage::instance.Get();
        if (on && food != nullptr) {
            icon->sprite = food->foodPackagesIcon;
            if (auto* child = icon->transform().GetChild(0)) {
                if (auto* inner = child->gameObject().GetComponent<CitySprite>()) {
                    inner->sprite = food->foodPackagesIcon;
                }
            }
        }
    }
    Show(OpenArea, on);
    Show(mTriggers, on);
    // Closing is silent, so pickUPComplete can call setup(false) and then play its own sound on
    // the same track.
    if (on) {
        if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
            if (Sound_TrackManager* t = FoodTrack()) {
                t->PlayAudio_Normal(sounds->NewFoodAvailable, false);
            }
        }
    }
}

void Env_Restaurant::startPicking() {
    pickingTime = 0;
    isPickingUp = true;
    FoodManage* food = FoodManage::instance.Get();
    CitySprite* icon = mFoodIcon.Get();
    // The bar takes the icon's place, at the icon's position and with the parcel picture.
    if (food != nullptr && icon != nullptr) {
        food->ShowProgress(icon->transform().position(), food->foodPackagesIcon);
    }
    if (icon != nullptr) {
        icon->gameObject().SetActive(false);
    }
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        if (Sound_TrackManager* t = FoodTrack()) {
            t->PlayAudio_Normal(sounds->WrappingFood, true);
        }
    }
}

void Env_Restaurant::cancelPicking() {
    // Without this guard a call on an idle restaurant would hide the shared bar and stop the
    // shared track while something else uses them, and would bring back the icon of a closed
    // restaurant.
    if (!isPickingUp) {
        return;
    }
    if (CitySprite* icon = mFoodIcon.Get()) {
        icon->gameObject().SetActive(true);
    }
    isPickingUp = false;
    if (FoodManage* food = FoodManage::instance.Get()) {
        food->HideProgress();
    }
    if (Sound_TrackManager* t = FoodTrack()) {
        t->stopAudio();
    }
}

void Env_Restaurant::pickUPComplete() {
    isPickingUp = false;
    FoodManage* food = FoodManage::instance.Get();
    const int dish = foodID;
    if (food != nullptr) {
        food->HideProgress();
        food->pickUpOrder(dish);
    }
    // Clears isBusy and hides the icon, marker and zone. foodID keeps the old dish until newOrder
    // or resetStatus overwrites it.
    setup(false);
    Show(pickUpText, false);
    CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get();
    const FoodData* data = food != nullptr ? food->Food(dish) : nullptr;
    if (sounds != nullptr) {
        if (Sound_TrackManager* t = FoodTrack()) {
            const bool dessert = data != nullptr && data->isDessert;
            t->PlayAudio_Normal(dessert ? sounds->DessertPickUp : sounds->MainFoodPickUp, false);
        }
    }
}

void Env_Restaurant::resetStatus() {
    isPickingUp = false;
    isBusy = false;
    foodID = -1;
    pickingTime = 0;
    setup(false);
}

void Env_Restaurant::Update() {
    if (!isPickingUp) {
        Show(pickUpText, false);
        return;
    }
    pickingTime += static_cast<float>(time().deltaTime());
    Show(pickUpText, true);
    if (FoodManage* food = FoodManage::instance.Get()) {
        // The ring runs empty: 0.6 s into a 1.5 s wait gives 1 - 0.4 = 0.6. SetProgress also
        // switches the bar on, so it has to come before pickUPComplete, which hides it.
        food->SetProgress(1 - pickingTime / completePickupTime);
    }
    if (pickingTime > completePickupTime) {
        pickUPComplete();
    }
}

}  // namespace delivery
