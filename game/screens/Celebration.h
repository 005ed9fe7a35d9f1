#pragma once
// A short burst of confetti for a moment worth marking (a tile upgraded, a board completed):
// each time its object is enabled, the pieces (images the builder lays out) shoot up and out
// from `origin` in a fan, flutter as they fall back under gravity and fade, and after SECONDS
// they hide, with `sound` at the start. The pattern is the same every time and uses no random
// numbers, so it leaves the game's random sequence alone.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Image;
}

class Celebration : public engine::Component {
public:
    static constexpr double SECONDS = 1.5;

    std::vector<engine::Handle<engine::ui::Image>> pieces;
    // Where the burst starts, in pixels from the middle of this element.
    engine::Vec2 origin;
    // Played from the "Effects" group as the burst starts ("" for none).
    std::string sound;

    bool playing() const { return elapsed_ < SECONDS; }
    double elapsed() const { return elapsed_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Place();

    double elapsed_ = SECONDS;
};
