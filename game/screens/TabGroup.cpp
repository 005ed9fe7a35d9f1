/*
 * Links toggles and views by their index, so that turning a toggle on or off shows or hides its
 * view. Wire must have run before a toggle change is noticed; SwitchToTab makes sure of that and
 * then normally acts through the toggle, leaving the view and onTabShown to the handler.
 */
#include "game/screens/TabGroup.h"

#include "engine/ui/Toggle.h"
#include "engine/views/View.h"

void TabGroup::Wire() {
    if (wired_) {
        return;
    }
    wired_ = true;
    // Entries without a partner are left out: 3 toggles and 2 views give 2 wired pairs.
    const std::size_t pairs = std::min(toggles.size(), views.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        engine::ui::Toggle* toggle = toggles[i].Get();
        if (toggle == nullptr) {
            continue;
        }
        engine::Handle<engine::ui::Toggle> t = toggles[i];
        engine::Handle<engine::views::View> v = views[i];
        engine::Handle<TabGroup> self(this);
        const int tab = static_cast<int>(i);
        tokens_.push_back(toggle->onValueChanged.SubscribeScoped([t, v, self, tab](bool on) {
            if (t && v) {
                Trigger(*t.Get(), *v.Get());
            }
            // Raised after the view has been switched, and only for the tab turned on.
            if (on && self) {
                self->onTabShown.Raise(tab);
            }
        }));
    }
}

void TabGroup::SwitchToTab(int tabno) {
    Wire();
    if (tabno < 0 || static_cast<std::size_t>(tabno) >= toggles.size()) {
        return;
    }
    engine::ui::Toggle* toggle = toggles[static_cast<std::size_t>(tabno)].Get();
    if (toggle == nullptr) {
        return;
    }
    if (toggle->isOn()) {
        // Already on: its view is shown again (a page that was hidden from outside comes back).
        if (engine::views::View* view = GetViewFromTabNo(tabno)) {
            Trigger(*toggle, *view);
        }
        return;
    }
    toggle->SetIsOn(true);
}

engine::views::View* TabGroup::GetViewFromTabNo(int tabno) const {
    if (tabno < 0 || static_cast<std::size_t>(tabno) >= views.size()) {
        return nullptr;
    }
    return views[static_cast<std::size_t>(tabno)].Get();
}

void TabGroup::Trigger(const engine::ui::Toggle& toggle, engine::views::View& view) {
    if (toggle.isOn()) {
        // The visibility test keeps a view that is already in the right state from being shown or
        // hidden again.
        if (!view.visible()) {
            view.Show(true);
        }
    } else if (view.visible()) {
        view.Hide(false);
    }
}

int TabGroup::currentTab() const {
    // With several toggles on, the lowest index wins; -1 means none is on.
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        if (const engine::ui::Toggle* toggle = toggles[i].Get();
            toggle != nullptr && toggle->isOn()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TabGroup::OnDestroy() {
    tokens_.clear();
}
