/*
 * Keeps a toggle's value, its mark and its group in step, and dims its graphics while it is
 * disabled. A click ends in SetIsOn, which applies the group's rule, stores the value, tells the
 * group, shows or hides the mark and raises the event last, so listeners find the mark already
 * updated. ApplyState does the dimming and remembers the mark's and label's own colours to put
 * them back.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

Color Greyed(Color c, float alpha) {
    const float lightness = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    // Seven tenths of the lightness plus three tenths of mid grey: white becomes 0.85 and black
    // 0.15.
    const float grey = lightness * 0.7f + 0.5f * 0.3f;
    return {grey, grey, grey, c.a * alpha};
}

namespace {

Text* FirstText(Transform& t) {
    for (Transform* child : t.children()) {
        if (Text* text = child->gameObject().GetComponent<Text>()) {
            return text;
        }
        if (Text* text = FirstText(*child)) {
            return text;
        }
    }
    return nullptr;
}

}  // namespace

void Toggle::Awake() {
    if (!label) {
        if (Text* text = FirstText(transform())) {
            label = Handle<Graphic>(*text);
        }
    }
    Selectable::Awake();
}

void Toggle::ApplyState() {
    Selectable::ApplyState();
    const bool disabled = greyWhenDisabled && state() == SelectionState::Disabled;
    if (Image* box = targetImage.Get(); box != nullptr && disabled && disabledSprite.empty()) {
        box->color = Greyed(imageColor.value_or(box->color), disabledBoxAlpha);
    }
    Dim(graphic.Get(), markLook_, disabled, disabledMarkAlpha);
    Dim(label.Get(), labelLook_, disabled, disabledLabelAlpha);
}

void Toggle::Dim(Graphic* g, Dimmed& slot, bool disabled, float alpha) {
    if (g == nullptr) {
        return;
    }
    // A colour other than the one last set here came from elsewhere and becomes the graphic's own.
    // Greying starts from `own`, so repeated calls while disabled do not dim it further.
    if (!slot.shown || g->color != *slot.shown) {
        slot.own = g->color;
    }
    const Color look = disabled ? Greyed(slot.own, alpha) : slot.own;
    g->color = look;
    slot.shown = look;
}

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
    // Stored before the group is told, so a SetIsOn(false) on another toggle from there finds this
    // one on and goes through.
    isOn_ = on;
    if (on && g != nullptr) {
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
    // Catches a mark assigned later or switched by other code, since SetIsOn returns early when
    // the value is unchanged.
    if (Graphic* mark = graphic.Get();
        mark != nullptr && mark->gameObject().activeSelf() != isOn_) {
        mark->gameObject().SetActive(isOn_);
    }
}

// The group lists its toggles by plain pointer, so it must drop this one before it goes away.
void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) {
        g->Remove(*this);
    }
}

}  // namespace engine::ui
