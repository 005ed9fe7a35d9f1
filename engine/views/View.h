#pragma once
// A view: a screen or panel found by category and name, shown and hidden with an animation
// (slide in from a side, fade, scale up with a little overshoot) or at once. Each show raises
// onShowStart then, when the animation ends, onShowFinished; each hide onHideStart then
// onHideFinished, after which the view's object is switched off. `visible` is true from a
// show until the next hide. Showing a visible view runs its show events again, at once (so
// it refreshes as if shown anew); hiding a hidden one does nothing. A hide during a show
// animation first finishes the show, so the events always come in order.
//
// A view may take a sorting override: a canvas of its own that draws (and takes touches)
// above lower orders, whatever its place in the hierarchy.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
}

namespace engine::views {

enum class Transition : std::uint8_t {
    None,
    Fade,
    Scale,
    SlideFromLeft,
    SlideFromRight,
    SlideFromTop,
    SlideFromBottom
};

class View : public Component {
public:
    std::string category;
    std::string viewName;
    Transition transition = Transition::Fade;
    double showSeconds = 0.3;
    double hideSeconds = 0.25;

    Event<> onShowStart;
    Event<> onShowFinished;
    Event<> onHideStart;
    Event<> onHideFinished;

    bool visible() const { return visible_; }
    bool animating() const;
    void Show(bool animated = true);
    void Hide(bool animated = true);

    void SetSortingOverride(int sortingOrder);
    void RemoveSortingOverride();
    bool hasSortingOverride() const;

protected:
    void OnDestroy() override;
    // After onHideFinished (popups destroy themselves here when asked to).
    virtual void AfterHidden() {}

private:
    ui::CanvasGroup& Group();
    void KillAnimation(bool complete);
    void FinishShow();
    void FinishHide();

    bool visible_ = false;
    TweenRef animation_;
};

}  // namespace engine::views
