/*
 * Supplies MakeTween with a getter, a setter and a blend for fields of UI elements, keyed by the
 * element's address and bound to its life token. Tweens don't know of each other, so when two
 * write one field in a frame, the later in the manager's list wins.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Color LerpColor(const Color& a, const Color& b, float t) {
    return {LerpExact(a.r, b.r, t), LerpExact(a.g, b.g, t), LerpExact(a.b, b.b, t),
            LerpExact(a.a, b.a, t)};
}

// Not clamped: an OutBack fade from 0 to 1 peaks near 1.1.
float LerpFloat(const float& a, const float& b, float t) {
    return LerpExact(a, b, t);
}

}  // namespace

TweenRef ColorTo(ui::Graphic& target, Color to, double seconds) {
    ui::Graphic* g = &target;
    // Writes all four channels, so it competes with a Fade on the same graphic for alpha.
    return MakeTween<Color>(
        g, target.lifeToken(), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, to,
        seconds, LerpColor);
}

TweenRef Fade(ui::Graphic& target, float alpha, double seconds) {
    ui::Graphic* g = &target;
    // Touches only alpha, so red, green and blue can be set meanwhile.
    return MakeTween<float>(
        g, target.lifeToken(), [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; },
        alpha, seconds, LerpFloat);
}

TweenRef Fade(ui::CanvasGroup& target, float alpha, double seconds) {
    ui::CanvasGroup* g = &target;
    return MakeTween<float>(
        g, target.lifeToken(), [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; },
        alpha, seconds, LerpFloat);
}

TweenRef Fill(ui::Image& target, float fillAmount, double seconds) {
    ui::Image* image = &target;
    // Reads the field but writes through SetFillAmount, unlike the other tweens here, which assign
    // their fields directly.
    return MakeTween<float>(
        image, target.lifeToken(), [image] { return image->fillAmount; },
        [image](const float& f) { image->SetFillAmount(f); }, fillAmount, seconds, LerpFloat);
}

TweenRef AnchorMove(ui::RectTransform& target, Vec2 to, double seconds) {
    ui::RectTransform* rt = &target;
    // Both axes share one eased progress, so the path is a straight line.
    return MakeTween<Vec2>(
        rt, target.lifeToken(), [rt] { return rt->anchoredPosition; },
        [rt](const Vec2& p) { rt->anchoredPosition = p; }, to, seconds,
        [](const Vec2& a, const Vec2& b, float t) {
            return Vec2{LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t)};
        });
}

}  // namespace engine
