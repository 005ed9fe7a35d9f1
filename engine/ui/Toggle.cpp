/*
 * Holds an on/off value and keeps three things in step with it: the toggle's group, the visibility
 * of its mark and its listeners. Clicks and code both change the value through SetIsOn, except
 * that the group turns off the other toggles itself.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group_.Get();
    if (!on && g != nullptr && !g->allowSwitchOff && g->FirstActiveToggle() == this) {
        // The group must keep one on: only switching another on turns this one off.
        bool another = false;
        for (Toggle* t : g->toggles()) {
            another = another || (t != this && t->isOn_);
        }
        if (!another) {
            return;
        }
    }
    isOn_ = on;
    if (on && g != nullptr) {
        // The group turns the others off before this toggle raises its own event, so listeners
        // hear their "off" first.
        g->NotifyOn(*this);
    }
    if (Graphic* mark = graphic.Get()) {
        mark->gameObject().SetActive(isOn_);
    }
    if (notify) {
        onValueChanged.Raise(isOn_);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) {
        old->Remove(*this);
    }
    group_ = Handle<ToggleGroup>(group);
    if (group != nullptr) {
        group->Add(*this);
        // A toggle that is already on when it joins turns off the members that were on.
        if (isOn_) {
            group->NotifyOn(*this);
        }
    }
}

void Toggle::OnClicked(const PointerEvent&) {
    SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    // Catches a mark assigned or switched outside SetIsOn, and touches it only when it differs.
    if (Graphic* mark = graphic.Get();
        mark != nullptr && mark->gameObject().activeSelf() != isOn_) {
        mark->gameObject().SetActive(isOn_);
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) {
        g->Remove(*this);
    }
}

}  // namespace engine::ui
