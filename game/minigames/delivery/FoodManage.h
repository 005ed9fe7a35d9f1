#pragma once
// The orders of the delivery game: houses order dishes from restaurants at random (the first
// one second into a run, then every five seconds, never more than three open), the rider
// collects them and hands them over before they spoil; the HUD lists what is carried and how
// fresh it is. The first one made is `instance`. It owns the order list; the houses,
// restaurants, HUD slots and the progress bar are objects of the scene it holds handles to.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "game/minigames/delivery/FoodData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace delivery {

class CitySprite;
class Env_House;
class Env_Restaurant;
class FoodSetting;

struct Spot {
    engine::Vec3 position;
    float rotation = 0;  // degrees about z
};

class FoodManage : public engine::Component {
public:
    static engine::Handle<FoodManage> instance;

    engine::SpriteRef foodPackagesIcon;
    std::vector<FoodData> theFoodList;
    std::vector<FoodOrder> theOrderList;
    // Dishes that are never drawn.
    std::vector<int> curentFoodList;
    std::vector<Spot> allHouse, allRestaurant;
    // Make a house or a restaurant at a spot (the city's templates).
    std::function<Env_House&(const Spot&)> houseObj;
    std::function<Env_Restaurant&(const Spot&)> restaurantObj;
    std::vector<engine::Handle<Env_House>> houseObjList;
    std::vector<engine::Handle<Env_Restaurant>> restuarantObjList;
    // The HUD's order slots: made by `orderSlotTemplate` under `orderTrans`, never removed.
    engine::Handle<engine::GameObject> orderTrans;
    std::function<FoodSetting&(engine::GameObject& parent)> orderSlotTemplate;
    std::vector<engine::Handle<FoodSetting>> orderSlots;
    // The progress ring; its parent object is the bar that shows and hides.
    engine::Handle<CitySprite> PickUpLoad;
    // The picture in the bar (the parcel or the dish).
    engine::Handle<CitySprite> PickUpIcon;
    engine::Handle<engine::GameObject> WorldCanvas;
    engine::Handle<engine::GameObject> CurrentFoodInform;
    float randomRequestTimer = 4;
    float randomRequestIntervalTime = 5;

    // City authoring.
    void initHouseAndRes();
    void readyHouseAndRes();
    void onSetup();
    void cleanUp();
    static bool CheckDistance(float minDistance, engine::Vec3 posA, engine::Vec3 posB);
    void GetVector(const engine::Transform& transform);
    std::vector<engine::Vec2> collectedPositions;

    // Play.
    void randomRequestOrder();
    void newOrder(int resID, int houseID);
    int randomNewFoodID();
    void pickUpOrder(int foodID);
    void CompleteOrder(int foodID);
    void FailedOrder(int index);
    void checkHouseOrder();
    void checkCurrentOrder();
    bool orderExist(int foodID) const;
    bool houseExist(int foodID) const;
    void OrderUI_Refresh();
    void resetStatus();

    const FoodData* Food(int foodID) const;
    Env_House* House(int houseID) const;
    Env_Restaurant* Restaurant(int resID) const;
    // Shows the progress bar over `at` with `picture`, full.
    void ShowProgress(engine::Vec3 at, const engine::SpriteRef& picture);
    void SetProgress(float fill);
    void HideProgress();
    float gameClock() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace delivery
