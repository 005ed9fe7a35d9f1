#pragma once
// The two plain records of the delivery game: a dish of the city's menu, and an open order
// (a dish a house wants from a restaurant; carried from its pick-up on).

#include <string>

#include "engine/render/DrawList.h"

namespace delivery {

struct FoodData {
    std::string FoodName;
    // Chooses the dessert pick-up and delivery sounds.
    bool isDessert = false;
    // Seconds from pick-up until the dish spoils.
    float ExpiredPeriod = 20;
    engine::SpriteRef mSprite;
};

struct FoodOrder {
    int foodID = -1;  // into the menu; -1 when no dish could be drawn
    int resID = -1;
    int houseID = -1;
    bool pickedUp = false;
    float pickUpTime = 0;  // game clock at pick-up
};

}  // namespace delivery
