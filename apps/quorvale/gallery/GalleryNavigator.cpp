/*
 * Keeps a stack of handles to the shown views: a push shows a view above the rest, and going back
 * hides the top one. Both end in Refresh, which brings header, back button and log in line with
 * the stack.
 */
#include "apps/quorvale/gallery/GalleryNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace gallery {

using engine::views::View;

void GalleryNavigator::Push(View& view) {
    // A visible view is left alone, so pushing it twice adds no second entry.
    if (view.visible()) {
        return;
    }
    stack_.push_back(engine::Handle<View>(view));
    // The size is read after the push: the first view gets 1, the next 2.
    view.SetSortingOverride(static_cast<int>(stack_.size()));
    view.Show();
    Refresh();
}

void GalleryNavigator::Back() {
    if (stack_.size() <= 1) {
        return;  // the menu stays
    }
    // Copied out, because pop_back destroys the stack's own handle.
    engine::Handle<View> top = stack_.back();
    stack_.pop_back();
    if (View* view = top.Get()) {
        view->Hide();
    }
    Refresh();
}

std::vector<std::string> GalleryNavigator::StackNames() const {
    std::vector<std::string> names;
    for (const auto& h : stack_) {
        if (const View* v = h.Get()) {
            names.push_back(v->viewName);
        }
    }
    return names;
}

void GalleryNavigator::Refresh() {
    // Must come first: the lines below count entries and dereference back(), so no dead handle may
    // remain.
    std::erase_if(stack_, [](const engine::Handle<View>& h) { return !h; });
    if (engine::ui::Text* text = header.Get(); text != nullptr && !stack_.empty()) {
        text->SetText(stack_.size() == 1 ? "UI Gallery" : stack_.back()->viewName);
    }
    if (engine::ui::Button* back = backButton.Get()) {
        back->gameObject().SetActive(stack_.size() > 1);
    }
    std::string line = "Gallery views:";
    for (const std::string& name : StackNames()) {
        line += " " + name;
    }
    engine::Log::Info(line);
}

void GalleryNavigator::Update() {
    // The popups take the back key first (in the input stage); what is left pops a view.
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    if (ui != nullptr && ui->input().ConsumeKeyPress(engine::InputQueue::BACK_KEY)) {
        Back();
    }
}

}  // namespace gallery
