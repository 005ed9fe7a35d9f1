#pragma once
// A restaurant of the city. While it holds an order (`isBusy`) its parcel icon, its open-area
// marker and its pick-up zone show; a rider who stays in the zone for `completePickupTime`
// seconds collects the parcel, leaving early loses the progress. The order manager owns the
// list of restaurants; this holds handles to its own parts only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace delivery {

class CitySprite;

class Env_Restaurant : public engine::Component {
public:
    int resID = 0;
    int foodID = -1;
    bool isPickingUp = false;
    float pickingTime = 0;
    float completePickupTime = 1.5f;
    bool isBusy = false;
    // The icon over the restaurant; its first child shows the same picture.
    engine::Handle<CitySprite> mFoodIcon;
    engine::Handle<engine::GameObject> mTriggers;
    engine::Handle<engine::GameObject> OpenArea;
    // The pick-up caption (the zone's PickUpTrigger points at the same object).
    engine::Handle<engine::GameObject> pickUpText;

    void setup(bool on);
    void startPicking();
    void cancelPicking();
    void pickUPComplete();
    void resetStatus();

protected:
    void Update() override;
};

}  // namespace delivery
