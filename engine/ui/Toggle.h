#pragma once
// A toggle: a click flips `isOn` and raises `onValueChanged`; `graphic` (the check mark or
// the knob) shows while it is on. In a ToggleGroup, turning one on turns the others off,
// and a group that does not allow none keeps one on (clicking the one that is on does
// nothing).

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Handle<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Sets the value; raises onValueChanged when it changes and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

protected:
    void OnClicked(const PointerEvent& event) override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    friend class ToggleGroup;
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace engine::ui
