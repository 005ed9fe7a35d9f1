#pragma once
// One slot of the order list on the HUD: the carried dish and a mask whose fill (0 to 1)
// shows how much of its time has gone.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Image;
}

namespace delivery {

class FoodSetting : public engine::Component {
public:
    engine::Handle<engine::ui::Image> foodIcon;
    engine::Handle<engine::ui::Image> expiredMask;
};

}  // namespace delivery
