#pragma once
// A toggle: a click flips `isOn` and raises `onValueChanged`; `graphic` (the check mark or
// the knob) shows while it is on. In a ToggleGroup, turning one on turns the others off,
// and a group that does not allow none keeps one on (clicking the one that is on does
// nothing).
//
// A toggle that is not interactable looks it: its box or track (the target image), its mark
// or knob and its label turn grey and dim (`Greyed`), so a switch that cannot be used does not
// pass for one that can. The label is the `label` graphic, or else the first text under the
// toggle. Colours a game sets on them while the toggle is disabled become their own colours.
// `greyWhenDisabled` turns the look off.

#include <optional>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// A colour as a disabled control shows it: its grey of the same lightness, moved a little
// towards a mid grey, at `alpha` of its opacity.
Color Greyed(Color c, float alpha);

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Handle<Graphic> graphic;
    Handle<Graphic> label;
    // Off for a toggle that keeps its colours when locked (an answered choice that must still
    // show what was picked).
    bool greyWhenDisabled = true;
    // The opacity left to the box, the mark and the label while disabled.
    float disabledBoxAlpha = 0.9f;
    float disabledMarkAlpha = 0.55f;
    float disabledLabelAlpha = 0.45f;

    bool isOn() const { return isOn_; }
    // Sets the value; raises onValueChanged when it changes and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

protected:
    void Awake() override;
    void OnClicked(const PointerEvent& event) override;
    void OnDestroy() override;
    void LateUpdate() override;
    void ApplyState() override;

private:
    friend class ToggleGroup;
    // A graphic's own colour and what the disabled look last set on it.
    struct Dimmed {
        Color own;
        std::optional<Color> shown;
    };
    void Dim(Graphic* g, Dimmed& slot, bool disabled, float alpha);

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
    Dimmed markLook_;
    Dimmed labelLook_;
};

}  // namespace engine::ui
