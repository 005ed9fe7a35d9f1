/*
 * Moves a view between shown and hidden using two pieces of state, visible_ and the single running
 * tween in animation_. Show and Hide first complete whatever is still running, flip visible_,
 * raise the start event, then either jump to the end state or build a tween. The tween's
 * completion calls FinishShow or FinishHide, the same functions the immediate path calls, so both
 * paths end alike.
 */
#include "engine/views/View.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine::views {
namespace {

// Gives the resting position moved by one full screen towards the named side, with y growing
// downwards. On a 540 by 960 screen SlideFromLeft gives {-540, 0, 0} and SlideFromTop {0, -960,
// 0}. Show starts from this offset and Hide ends at it.
Vec3 SlideOffset(Transition t) {
    const Vec2 screen =
        ui::UiSystem::Current() != nullptr ? ui::UiSystem::Current()->screenSize() : Vec2{540, 960};
    switch (t) {
        case Transition::SlideFromLeft:
            return {-screen.x, 0, 0};
        case Transition::SlideFromRight:
            return {screen.x, 0, 0};
        case Transition::SlideFromTop:
            return {0, -screen.y, 0};
        case Transition::SlideFromBottom:
            return {0, screen.y, 0};
        default:
            return {};
    }
}

bool IsSlide(Transition t) {
    return t == Transition::SlideFromLeft || t == Transition::SlideFromRight ||
           t == Transition::SlideFromTop || t == Transition::SlideFromBottom;
}

}  // namespace

ui::CanvasGroup& View::Group() {
    if (auto* group = gameObject().GetComponent<ui::CanvasGroup>()) {
        return *group;
    }
    return gameObject().AddComponent<ui::CanvasGroup>();
}

bool View::animating() const {
    return animation_ && animation_->active();
}

void View::KillAnimation(bool complete) {
    // Moved into a local first, so animation_ is already empty and the tween stays referenced
    // while Kill runs a completion callback that resets the member.
    if (TweenRef running = std::move(animation_); running && running->active()) {
        running->Kill(complete);
    }
}

void View::FinishShow() {
    // Cleared before the event, so a listener sees animating() as false and may call Hide, whose
    // new tween is then not wiped out.
    animation_.reset();
    onShowFinished.Raise();
}

void View::FinishHide() {
    animation_.reset();
    gameObject().SetActive(false);
    // Back to the resting look, so the next show starts clean.
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalScale({1, 1, 1});
    Group().alpha = 1;
    onHideFinished.Raise();
    // Must stay last: an override may destroy the object, as Popup does.
    AfterHidden();
}

void View::Show(bool animated) {
    if (visible_) {
        // Already up: the show events run again so it refreshes as if shown anew.
        onShowStart.Raise();
        onShowFinished.Raise();
        return;
    }
    // Has to come before the view is switched on: completing an interrupted hide runs FinishHide,
    // which would otherwise deactivate the object just shown.
    KillAnimation(true);
    visible_ = true;
    gameObject().SetActive(true);
    onShowStart.Raise();
    ui::CanvasGroup& group = Group();
    if (!animated || transition == Transition::None || TweenManager::Current() == nullptr) {
        group.alpha = 1;
        transform().SetLocalPosition({0, 0, 0});
        transform().SetLocalScale({1, 1, 1});
        FinishShow();
        return;
    }
    // None has returned above, so the three branches cover the remaining transitions and tween is
    // set by the time it is used.
    TweenRef tween;
    if (transition == Transition::Fade) {
        group.alpha = 0;
        tween = Fade(group, 1, showSeconds);
        tween->SetEase(Ease::OutQuad);
    } else if (transition == Transition::Scale) {
        group.alpha = 0;
        transform().SetLocalScale({0.15f, 0.15f, 1});
        auto sequence = Sequence::Create();
        // The fade takes three quarters of the time: with a popup's 0.35 seconds it is opaque
        // after 0.2625, while the scale goes on through its overshoot.
        sequence->Insert(0, Fade(group, 1, showSeconds * 0.75));
        TweenRef grow = Scale(transform(), Vec3{1, 1, 1}, showSeconds);
        grow->SetEase(Ease::OutBack);
        sequence->Insert(0, grow);
        sequence->SetTarget(this, gameObject().lifeToken());
        tween = sequence;
    } else if (IsSlide(transition)) {
        group.alpha = 1;
        transform().SetLocalPosition(SlideOffset(transition));
        tween = LocalMove(transform(), {0, 0, 0}, showSeconds);
        tween->SetEase(Ease::OutCubic);
    }
    // Views animate on unscaled time: a paused game still opens its menus.
    tween->SetUnscaled();
    tween->OnComplete([this] { FinishShow(); });
    animation_ = tween;
}

void View::Hide(bool animated) {
    if (!visible_) {
        return;
    }
    KillAnimation(true);
    visible_ = false;
    onHideStart.Raise();
    // A view that is inactive in the hierarchy cannot be seen, so its hide finishes at once
    // instead of animating.
    if (!animated || transition == Transition::None || TweenManager::Current() == nullptr ||
        !gameObject().activeInHierarchy()) {
        FinishHide();
        return;
    }
    ui::CanvasGroup& group = Group();
    TweenRef tween;
    if (transition == Transition::Fade) {
        tween = Fade(group, 0, hideSeconds);
        tween->SetEase(Ease::InQuad);
    } else if (transition == Transition::Scale) {
        auto sequence = Sequence::Create();
        TweenRef shrink = Scale(transform(), Vec3{0, 0, 1}, hideSeconds);
        shrink->SetEase(Ease::InBack);
        sequence->Insert(0, shrink);
        // Fades out ahead of the shrink: with a popup's 0.3 seconds it is fully transparent after
        // 0.18.
        sequence->Insert(0, Fade(group, 0, hideSeconds * 0.6));
        sequence->SetTarget(this, gameObject().lifeToken());
        tween = sequence;
    } else {
        tween = LocalMove(transform(), SlideOffset(transition), hideSeconds);
        tween->SetEase(Ease::InCubic);
    }
    tween->SetUnscaled();
    tween->OnComplete([this] { FinishHide(); });
    animation_ = tween;
}

void View::SetSortingOverride(int sortingOrder) {
    auto* canvas = gameObject().GetComponent<ui::Canvas>();
    if (canvas == nullptr) {
        canvas = &gameObject().AddComponent<ui::Canvas>();
    }
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
}

void View::RemoveSortingOverride() {
    // The canvas component and its sortingOrder stay in place; only the flag is cleared, which is
    // why hasSortingOverride tests the flag as well as the canvas.
    if (auto* canvas = gameObject().GetComponent<ui::Canvas>()) {
        canvas->overrideSorting = false;
    }
}

bool View::hasSortingOverride() const {
    auto* canvas = gameObject().GetComponent<ui::Canvas>();
    return canvas != nullptr && canvas->overrideSorting;
}

void View::OnDestroy() {
    // Killed without completing, so no finish step or event runs on a view that is being
    // destroyed.
    KillAnimation(false);
}

}  // namespace engine::views
