#pragma once
// Makes popups from named templates and shows them, at once or through the queue.
//
// A template is a builder that fills a fresh object (under the popup canvas) with the
// popup's look and its Popup component, and says whether the popup hides on a tap anywhere,
// on the back key, and whether it is destroyed after hiding (else it is kept and made again
// only once: `Get` returns the same popup). The queue shows one popup at a time, in the
// order queued: the next shows once the one before has finished hiding. Popups shown at
// once do not wait for the queue (and do not hold it up).
//
// The back key: in Stage::Input (after the UI), the topmost visible popup that hides on the
// back key takes the key press ("escape") and hides; nothing else sees that press.
//
// An unknown template name is a logged error naming it, and no popup.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Engine;
class GameObject;
class InputQueue;
}  // namespace engine

namespace engine::views {

class Popup;

struct PopupTemplate {
    // Fills `root` (a full-screen element) and returns its Popup component.
    std::function<Popup&(GameObject& root)> build;
    bool hideOnTapAnywhere = false;
    bool hideOnBackKey = true;
    bool destroyOnHide = true;
};

class PopupManager {
public:
    PopupManager() = default;
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

    // Popups are made under `canvas` (an object with a Canvas, usually drawn on top).
    void SetRoot(GameObject& canvas);
    void RegisterTemplate(std::string name, PopupTemplate popupTemplate);
    bool HasTemplate(const std::string& name) const;

    // The popup of that name: the live one, or one made now (hidden).
    Popup* Get(const std::string& name);
    // Makes (if needed) and shows at once.
    Popup* Show(const std::string& name);
    // Makes (if needed) and queues.
    Popup* Queue(const std::string& name);
    void Queue(Popup& popup);

    // Visible popups in the order they were shown.
    std::vector<Popup*> VisiblePopups() const;
    Popup* FindVisible(const std::string& name) const;
    std::size_t queuedCount() const { return queue_.size(); }
    Popup* queueCurrent() const { return current_.Get(); }

    // Called once per frame (Stage::Input): the back key, and the queue's progress.
    void Update(InputQueue& input);
    void Install(Engine& engine, InputQueue& input);

private:
    bool QueueBusy() const;
    void ShowNext();
    void Track(Popup& popup);

    Handle<GameObject> root_;
    std::map<std::string, PopupTemplate, std::less<>> templates_;
    std::map<std::string, Handle<Popup>, std::less<>> live_;
    std::deque<Handle<Popup>> queue_;
    Handle<Popup> current_;
    std::vector<Handle<Popup>> shownOrder_;
};

}  // namespace engine::views
