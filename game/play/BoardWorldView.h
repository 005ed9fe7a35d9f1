#pragma once
// Where the board's objects show on screen, for the driver's `click` on a tile by its string
// id: a tile of the shown board is pressed at the centre of the tile the board renderer draws
// for it, through the board camera; any other scene object at its projected position. Tiles of
// boards not shown, and objects behind the camera, are not on screen.

#include "engine/driver/WorldView.h"

class BoardWorldView final : public engine::driver::WorldView {
public:
    std::optional<engine::Vec2> ScreenPoint(const engine::GameObject& object) const override;
};
