#pragma once
// Clips the element's children to its rectangle, for drawing and for touches (a scroll
// area's viewport).

#include "engine/core/Component.h"

namespace engine::ui {

class Clip : public Component {};

}  // namespace engine::ui
