/*
 * Keeps a list of member toggles and turns the others off when one reports that it is on. Members
 * are plain pointers, so a toggle must leave before it dies, and a dying group clears the members'
 * handles to it.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : toggles_) {
        if (t->isOn()) {
            return t;
        }
    }
    return nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return FirstActiveToggle() != nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    // Lifts the rule that would make the last toggle refuse to go off; the old setting returns
    // after the loop.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        t->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) {
        toggles_.push_back(&toggle);
    }
}

void ToggleGroup::Remove(Toggle& toggle) {
    std::erase(toggles_, &toggle);
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    // Works on a copy, because a listener called in the loop may add or remove members and
    // invalidate iterators.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t != &toggle && t->isOn()) {
            // Turned off directly: the group's rule would otherwise refuse it.
            t->isOn_ = false;
            if (Graphic* mark = t->graphic.Get()) {
                mark->gameObject().SetActive(false);
            }
            t->onValueChanged.Raise(false);
        }
    }
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) {
        t->group_.Reset();
    }
    toggles_.clear();
}

}  // namespace engine::ui
