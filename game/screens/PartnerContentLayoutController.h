#pragma once
// Fits a partner page's picture frame to the picture's proportions: the picture's aspect-ratio
// fitter takes the picture's width over its height, so the frame is the picture's own shape
// inside the room the page gives it. A picture that has no sprite gets "placeholder_L1" of
// "PH1_Placeholders" first. Sizes come from `pictureSize` (the sprite library's, set by the
// scene); a held sprite (a video frame, a downloaded picture) gives its own. It lives on the
// page's object and owns nothing.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine::ui {
class Image;
}

class PartnerContentLayoutController : public engine::Component {
public:
    bool adjustHeaderImage = true;
    // The size of a sprite in pixels; {0, 0} when unknown.
    std::function<engine::Vec2(const engine::SpriteRef&)> pictureSize;

    void AdjustImageAspectFitter(engine::ui::Image& img) const;
};
