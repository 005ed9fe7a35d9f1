#pragma once
// A small tab switcher: toggles and views paired by index. Turning a toggle on shows its view,
// turning it off hides it; the toggles are meant to share a ToggleGroup, so exactly one page
// shows at a time. The toggles and views are the scene's; the group only points at them.
//
// The pairs are wired on the first SwitchToTab or Wire, whichever comes first, so a group on a
// page that has never been shown (and so never started) still switches. Main thread only.

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Toggle;
}
namespace engine::views {
class View;
}

class TabGroup : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Toggle>> toggles;
    std::vector<engine::Handle<engine::views::View>> views;
    // Raised with the tab's number after its toggle was turned on.
    engine::Event<int> onTabShown;

    // Listens to every toggle; does nothing the second time.
    void Wire();
    // Turns toggle `tabno` on (which shows its view and hides the others); out of range: nothing.
    void SwitchToTab(int tabno);
    // The view of tab `tabno`, or nullptr.
    engine::views::View* GetViewFromTabNo(int tabno) const;
    // Shows `view` while `toggle` is on, hides it while off.
    static void Trigger(const engine::ui::Toggle& toggle, engine::views::View& view);
    // The tab whose toggle is on; -1 when none is.
    int currentTab() const;

protected:
    void OnDestroy() override;

private:
    std::vector<engine::ScopedSubscription<bool>> tokens_;
    bool wired_ = false;
};
