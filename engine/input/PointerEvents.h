#pragma once
// Pointer events on screen elements, and the dispatcher that makes them from the frame's
// touches. The dispatcher asks a raycaster (the UI) which object is under a point and hands
// each event to the nearest handler for it, starting at that object and going up its
// parents: a press on a button's label reaches the button.
//
// Per touch: "down" at the press (to the press handler), "up" at the release (to the same
// handler), "click" when released over the object that took the press, unless a drag was
// taken by another handler; "enter" and "exit" as the touch (or the hovering mouse) moves
// over and off objects; "begin-drag" once the touch has moved 10 pixels from its press,
// then "drag" on every move and "end-drag" at the release (to the drag handler found at the
// press). "scroll" carries the mouse wheel to the handler under the pointer.

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class InputQueue;

enum class PointerEventKind : std::uint8_t {
    Down,
    Up,
    Click,
    Enter,
    Exit,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll
};
const char* PointerEventKindName(PointerEventKind kind);

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Down;
    int touchId = 0;
    Vec2 position;
    Vec2 delta;  // since the last event of this touch
    Vec2 pressPosition;
    Vec2 scroll;                // wheel lines, Scroll only
    GameObject* hit = nullptr;  // the object under the pointer, if any
};

// Implemented by components that take pointer events.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointer(PointerEventKind kind) const = 0;
    virtual void OnPointer(const PointerEvent& event) = 0;
};

class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    // The topmost object that takes touches at `screenPoint`, or nullptr.
    virtual GameObject* Raycast(Vec2 screenPoint) = 0;
};

class PointerDispatcher {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f;
    static constexpr int HOVER_ID = -1;

    explicit PointerDispatcher(PointerRaycaster& raycaster) : raycaster_(raycaster) {}

    // Makes and delivers the events of this frame's input.
    void Process(const InputQueue& input);

    // The nearest enabled handler of `kind` at `object` or above it.
    static PointerHandler* FindHandler(GameObject* object, PointerEventKind kind);
    static GameObject* ObjectOf(PointerHandler* handler);

    // The object whose handler took the last press (the driver reports it), and the last
    // object hit by a press whether or not anything took it.
    GameObject* lastPressHandler() const { return lastPressHandler_.Get(); }
    GameObject* lastPressHit() const { return lastPressHit_.Get(); }
    // Every press delivered so far (for `click` answers and tests): bumps on each down.
    std::uint64_t pressCount() const { return pressCount_; }

private:
    struct Pointer {
        int id;
        Vec2 position;
        Vec2 pressPosition;
        Handle<GameObject> press;  // object of the press handler
        Handle<GameObject> drag;   // object of the drag handler
        Handle<GameObject> hover;  // object of the enter handler
        bool dragging = false;
        bool clickable = false;
    };

    Pointer* Find(int id);
    void Down(Pointer& p, Vec2 position);
    void Move(Pointer& p, Vec2 position);
    void Release(Pointer& p, Vec2 position);
    void Hover(Pointer& p, GameObject* hit);
    void Send(const Handle<GameObject>& target, PointerEventKind kind, const Pointer& p, Vec2 delta,
              GameObject* hit);

    PointerRaycaster& raycaster_;
    std::vector<Pointer> pointers_;
    Handle<GameObject> lastPressHandler_;
    Handle<GameObject> lastPressHit_;
    std::uint64_t pressCount_ = 0;
};

}  // namespace engine
