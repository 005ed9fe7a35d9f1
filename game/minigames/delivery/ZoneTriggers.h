#pragma once
// The two kinds of zone the rider works in: a restaurant's pick-up zone and a house's
// drop-off zone. Each sits on a trigger collider of its own object and answers only bodies
// tagged "Player". They hold handles to their building and caption.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics2d/ContactHandler2D.h"

namespace engine {
class GameObject;
}

namespace delivery {

class Env_House;
class Env_Restaurant;

inline constexpr const char* PLAYER_TAG = "Player";

class PickUpTrigger : public engine::Component, public engine::physics2d::ContactHandler2D {
public:
    engine::Handle<Env_Restaurant> theRes;
    engine::Handle<engine::GameObject> PickUpText;

    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics2d::Collider2D& other) override;
};

class LocationTrigger : public engine::Component, public engine::physics2d::ContactHandler2D {
public:
    engine::Handle<Env_House> theHouse;
    engine::Handle<engine::GameObject> Wording;

    void OnTriggerEnter2D(engine::physics2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics2d::Collider2D& other) override;
};

}  // namespace delivery
