/*
 * Connects the rider's entering and leaving of a zone to the work of the building behind it.
 * Entering starts the pick-up or drop-off and shows the caption; leaving cancels it and hides the
 * caption again. The building and the other objects are reached through handles checked on each
 * contact, so a missing one is passed over.
 */
#include "game/minigames/delivery/ZoneTriggers.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/Env_House.h"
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

}  // namespace

void PickUpTrigger::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    Env_Restaurant* restaurant = theRes.Get();
    if (!other.CompareTag(PLAYER_TAG) || restaurant == nullptr) {
        return;
    }
    restaurant->startPicking();
    if (CityDelivery_SoundManager* sounds = CityDelivery_SoundManager::instance.Get()) {
        if (Sound_TrackManager* t = sounds->sfx_bike_track.Get()) {
            // The track may refuse this while its cool-down from a turn still runs; the picking
            // has started either way.
            t->PlayAudio_Normal(sounds->MotorHonking, false);
        }
    }
    Show(PickUpText, true);
}

void PickUpTrigger::OnTriggerExit2D(engine::physics2d::Collider2D& other) {
    if (!other.CompareTag(PLAYER_TAG)) {
        return;
    }
    if (Env_Restaurant* restaurant = theRes.Get()) {
        restaurant->cancelPicking();
    }
    // Outside the restaurant check, so the caption goes even when the building no longer exists.
    Show(PickUpText, false);
}

void LocationTrigger::OnTriggerEnter2D(engine::physics2d::Collider2D& other) {
    Env_House* house = theHouse.Get();
    const FoodManage* food = FoodManage::instance.Get();
    if (!other.CompareTag(PLAYER_TAG) || house == nullptr || food == nullptr) {
        return;
    }
    // A house reacts only while the order for its current food exists; otherwise the rider passes
    // through with neither a drop-off nor a caption.
    if (food->orderExist(house->currentFoodID)) {
        house->startDropping();
        Show(Wording, true);
    }
}

void LocationTrigger::OnTriggerExit2D(engine::physics2d::Collider2D& other) {
    if (!other.CompareTag(PLAYER_TAG)) {
        return;
    }
    if (Env_House* house = theHouse.Get()) {
        // Called without asking about the order again, so it also runs when entering started
        // nothing.
        house->cancelDropping();
    }
    Show(Wording, false);
}

}  // namespace delivery
