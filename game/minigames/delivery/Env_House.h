#pragma once
// A house of the city. It orders from the restaurants of `possibleLocation` (those more than
// 20 units away); once its order has been collected it shows the dish, its open-area marker
// and its drop-off zone, where a rider carrying the dish who stays `completeDropOffTime`
// seconds hands it over. Holds handles to its own parts and to restaurants, owns nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace delivery {

class CitySprite;
class Env_Restaurant;

class Env_House : public engine::Component {
public:
    int houseID = 0;
    int currentFoodID = -1;
    engine::Handle<CitySprite> mFoodIcon;
    engine::Handle<engine::GameObject> mTriggers;
    bool isDropingOff = false;
    float dropingTime = 0;
    float completeDropOffTime = 1.5f;
    bool isOrdering = false;
    engine::Handle<engine::GameObject> OpenArea;
    std::vector<engine::Handle<Env_Restaurant>> possibleLocation;
    // The drop-off caption (the zone's LocationTrigger points at the same object).
    engine::Handle<engine::GameObject> wording;

    void setup(bool on);
    void requestOrder();
    void startDropping();
    void cancelDropping();
    void dropOffComplete();
    void resetStatus();

protected:
    void Update() override;
};

}  // namespace delivery
