#pragma once
// Keeps at most one of its toggles on; with `allowSwitchOff` false, exactly one (once any is
// on). Toggles join with Toggle::SetGroup; the group does not own them.

#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return toggles_; }
    Toggle* FirstActiveToggle() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

    // Called by toggles.
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void NotifyOn(Toggle& toggle);

protected:
    void OnDestroy() override;

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
