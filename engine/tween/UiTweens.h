#pragma once
// Tweens of UI elements: colour of a graphic, fade of a canvas group or a graphic, fill of
// an image, and the anchored position of a rectangle. Like every tween factory they read
// their start when they start and are bound to their target (killed with it, and by
// TweenManager::Kill(&target)).

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace engine {

TweenRef ColorTo(ui::Graphic& target, Color to, double seconds);
// The graphic's colour alpha.
TweenRef Fade(ui::Graphic& target, float alpha, double seconds);
TweenRef Fade(ui::CanvasGroup& target, float alpha, double seconds);
TweenRef Fill(ui::Image& target, float fillAmount, double seconds);
TweenRef AnchorMove(ui::RectTransform& target, Vec2 to, double seconds);

}  // namespace engine
