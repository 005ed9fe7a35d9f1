/*
 * Builds popups on demand, remembers them by name and shows them directly or in turn. Get turns a
 * name into a popup for both Show and Queue. Either way of showing ends in Track, which keeps the
 * shown order that the back key walks from its newest end. Popups are held by handle and looked up
 * again at each use, so Update must run each frame to drop hidden ones and move the queue on.
 */
#include "engine/views/PopupManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/Popup.h"

namespace engine::views {
namespace {
constexpr int DEFAULT_POPUP_SORTING_ORDER = 1000;
}  // namespace

void PopupManager::SetRoot(GameObject& canvas) {
    root_ = Handle<GameObject>(canvas);
}

void PopupManager::RegisterTemplate(std::string name, PopupTemplate popupTemplate) {
    templates_[std::move(name)] = std::move(popupTemplate);
}

bool PopupManager::HasTemplate(const std::string& name) const {
    return templates_.contains(name);
}

Popup* PopupManager::Get(const std::string& name) {
    if (auto it = live_.find(name); it != live_.end()) {
        // A popup marked for destruction can still be reached through its handle, so that is
        // tested separately. Such an entry is erased and a fresh popup is built below.
        if (Popup* popup = it->second.Get();
            popup != nullptr && !popup->gameObject().pendingDestroy()) {
            return popup;
        }
        live_.erase(it);
    }
    auto found = templates_.find(name);
    if (found == templates_.end()) {
        Log::Error("Popup template not found: \"" + name + "\"");
        return nullptr;
    }
    if (!root_) {
        Engine* engine = Engine::Current();
        if (engine == nullptr || engine->activeScene() == nullptr) {
            Log::Error("No scene to make the popup \"" + name + "\" in");
            return nullptr;
        }
        GameObject& canvas = engine->activeScene()->CreateObject("Popups");
        ui::CreateCanvas(canvas, DEFAULT_POPUP_SORTING_ORDER);
        root_ = Handle<GameObject>(canvas);
    }
    GameObject& object = root_->CreateChild(name);
    object.AddComponent<ui::RectTransform>().Stretch();
    Popup& popup = found->second.build(object);
    popup.popupName = name;
    popup.viewName = name;
    if (popup.category.empty()) {
        popup.category = "Popups";
    }
    // Copied after the builder has run, so the template's flags replace any the builder set; the
    // category above is only filled in when left empty.
    popup.hideOnTapAnywhere = found->second.hideOnTapAnywhere;
    popup.hideOnBackKey = found->second.hideOnBackKey;
    popup.destroyOnHide = found->second.destroyOnHide;
    object.SetActive(false);
    live_[name] = Handle<Popup>(popup);
    return &popup;
}

void PopupManager::Track(Popup& popup) {
    // Removing the old entry first keeps one entry per popup: after showing A, B and A again the
    // order is B, A.
    std::erase_if(shownOrder_, [&popup](const Handle<Popup>& h) { return h.Get() == &popup; });
    shownOrder_.push_back(Handle<Popup>(popup));
}

Popup* PopupManager::Show(const std::string& name) {
    Popup* popup = Get(name);
    if (popup != nullptr) {
        popup->Show();
        Track(*popup);
    }
    return popup;
}

Popup* PopupManager::Queue(const std::string& name) {
    Popup* popup = Get(name);
    if (popup != nullptr) {
        Queue(*popup);
    }
    return popup;
}

void PopupManager::Queue(Popup& popup) {
    queue_.push_back(Handle<Popup>(popup));
    // On an idle queue, queuing A and then B shows A at once and leaves B waiting; Update brings B
    // up later.
    if (!QueueBusy()) {
        ShowNext();
    }
}

bool PopupManager::QueueBusy() const {
    const Popup* current = current_.Get();
    // visible() turns false as soon as a hide begins, so animating() is what holds the next popup
    // back until the hide has ended.
    return current != nullptr && (current->visible() || current->animating());
}

void PopupManager::ShowNext() {
    current_.Reset();
    while (!queue_.empty()) {
        Handle<Popup> next = queue_.front();
        queue_.pop_front();
        if (Popup* popup = next.Get(); popup != nullptr && !popup->gameObject().pendingDestroy()) {
            // Set before Show, because a show listener may queue another popup: QueueBusy then
            // finds this one visible and the new one waits.
            current_ = next;
            popup->Show();
            Track(*popup);
            return;
        }
    }
}

std::vector<Popup*> PopupManager::VisiblePopups() const {
    std::vector<Popup*> out;
    for (const Handle<Popup>& h : shownOrder_) {
        if (Popup* p = h.Get(); p != nullptr && p->visible()) {
            out.push_back(p);
        }
    }
    return out;
}

Popup* PopupManager::FindVisible(const std::string& name) const {
    for (Popup* p : VisiblePopups()) {
        if (p->popupName == name) {
            return p;
        }
    }
    return nullptr;
}

void PopupManager::Update(InputQueue& input) {
    std::erase_if(shownOrder_, [](const Handle<Popup>& h) { return !h || !h->visible(); });
    // The queue moves on once its popup has finished hiding (or is gone).
    if (!QueueBusy()) {
        ShowNext();
    }
    if (input.BackPressed()) {
        const auto visible = VisiblePopups();
        // Popups that ignore the back key are passed over: with A accepting it and B on top not,
        // one press hides A. The loop stops there, so a press hides at most one.
        for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
            if ((*it)->hideOnBackKey) {
                input.ConsumeKeyPress(InputQueue::BACK_KEY);
                (*it)->Hide();
                break;
            }
        }
    }
}

void PopupManager::Install(Engine& engine, InputQueue& input) {
    engine.AddSystem(Engine::Stage::Input, [this, &input](Engine&) { Update(input); });
}

}  // namespace engine::views
