/*
 * Turns one frame's touch events, mouse hover and wheel into calls on handlers in the object tree.
 * Process keeps a Pointer record per touch from Began to Ended, and Down, Move and Release update
 * that record while sending events. The objects for press, drag and hover are remembered as
 * handles, and Send looks the handler up again at each delivery. Hover runs inside all three
 * steps, so enter and exit stay in pairs with what lies under the pointer.
 */
#include "engine/input/PointerEvents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/InputQueue.h"

namespace engine {

const char* PointerEventKindName(PointerEventKind kind) {
    switch (kind) {
        case PointerEventKind::Down:
            return "down";
        case PointerEventKind::Up:
            return "up";
        case PointerEventKind::Click:
            return "click";
        case PointerEventKind::Enter:
            return "enter";
        case PointerEventKind::Exit:
            return "exit";
        case PointerEventKind::BeginDrag:
            return "begin-drag";
        case PointerEventKind::Drag:
            return "drag";
        case PointerEventKind::EndDrag:
            return "end-drag";
        case PointerEventKind::Scroll:
            return "scroll";
    }
    // Reached only by a value outside the enumerators; the switch has no default case.
    return "unknown";
}

// Walks from the object to the root and returns the first match, taking components in their stored
// order. An inactive object is passed over, but its parents are still tried. A null object gives
// nullptr, so callers can pass a missed raycast straight in.
PointerHandler* PointerDispatcher::FindHandler(GameObject* object, PointerEventKind kind) {
    for (GameObject* o = object; o != nullptr; o = o->parent()) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        for (const auto& component : o->components()) {
            if (!component->isActiveAndEnabled()) {
                continue;
            }
            // PointerHandler is a separate interface, so the cast goes across from Component and
            // gives null for components that don't implement it.
            if (auto* handler = dynamic_cast<PointerHandler*>(component.get());
                handler != nullptr && handler->HandlesPointer(kind)) {
                return handler;
            }
        }
    }
    return nullptr;
}

// Gives nullptr for a null handler and for one that is not a Component, since only components
// belong to an object.
GameObject* PointerDispatcher::ObjectOf(PointerHandler* handler) {
    auto* component = dynamic_cast<Component*>(handler);
    return component != nullptr ? &component->gameObject() : nullptr;
}

// The result points into pointers_, so it holds only until that vector grows or an entry is
// erased.
PointerDispatcher::Pointer* PointerDispatcher::Find(int id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// Delivers to the remembered object only. FindHandler may climb to a parent when the handler on
// the target is disabled or doesn't take this kind; the ObjectOf comparison then drops the event
// rather than giving a parent an event meant for its child.
void PointerDispatcher::Send(const Handle<GameObject>& target, PointerEventKind kind,
                             const Pointer& p, Vec2 delta, GameObject* hit) {
    GameObject* object = target.Get();
    if (object == nullptr) {
        return;
    }
    // The handler on that object, found again: it may have been disabled since.
    PointerHandler* handler = FindHandler(object, kind);
    if (handler == nullptr || ObjectOf(handler) != object) {
        return;
    }
    PointerEvent event;
    event.kind = kind;
    event.touchId = p.id;
    event.position = p.position;
    event.delta = delta;
    event.pressPosition = p.pressPosition;
    event.hit = hit;
    handler->OnPointer(event);
}

// Compares the object that handles Enter, not the object hit, so moving from a button's label to
// its background sends nothing if the button handles both. A null hit ends the hover.
void PointerDispatcher::Hover(Pointer& p, GameObject* hit) {
    PointerHandler* handler = FindHandler(hit, PointerEventKind::Enter);
    GameObject* now = handler != nullptr ? ObjectOf(handler) : nullptr;
    if (now == p.hover.Get()) {
        return;
    }
    Handle<GameObject> old = p.hover;
    // Exit goes to whatever handled the enter.
    if (GameObject* o = old.Get()) {
        if (PointerHandler* h = FindHandler(o, PointerEventKind::Exit); h && ObjectOf(h) == o) {
            PointerEvent e{PointerEventKind::Exit, p.id, p.position, {}, p.pressPosition, {}, hit};
            h->OnPointer(e);
        }
    }
    // Stored before the Enter goes out, so the record already names the new object while its
    // handler runs.
    p.hover = Handle<GameObject>(now);
    if (handler != nullptr) {
        PointerEvent e{PointerEventKind::Enter, p.id, p.position, {}, p.pressPosition, {}, hit};
        handler->OnPointer(e);
    }
}

// Fixes who gets the rest of this touch: the press and drag objects are chosen here and later
// moves don't choose them again. Hover comes first, so an Enter arrives before the Down.
void PointerDispatcher::Down(Pointer& p, Vec2 position) {
    p.position = position;
    p.pressPosition = position;
    GameObject* hit = raycaster_.Raycast(position);
    // Counted even when the press hits nothing or finds no handler.
    ++pressCount_;
    lastPressHit_ = Handle<GameObject>(hit);
    Hover(p, hit);
    PointerHandler* down = FindHandler(hit, PointerEventKind::Down);
    PointerHandler* click = FindHandler(hit, PointerEventKind::Click);
    // The press belongs to the handler of the press, or failing that of the click.
    PointerHandler* press = down != nullptr ? down : click;
    p.press = Handle<GameObject>(press != nullptr ? ObjectOf(press) : nullptr);
    PointerHandler* drag = FindHandler(hit, PointerEventKind::Drag);
    p.drag = Handle<GameObject>(drag != nullptr ? ObjectOf(drag) : nullptr);
    p.dragging = false;
    p.clickable = true;
    lastPressHandler_ = p.press;
    // With only a click handler, p.press is set for the later click check but no Down is sent.
    if (down != nullptr) {
        Send(p.press, PointerEventKind::Down, p, {}, hit);
    }
}

// Handles one step of a touch: hover first, then a possible drag start, then the drag itself. The
// delta must be taken before p.position is overwritten.
void PointerDispatcher::Move(Pointer& p, Vec2 position) {
    const Vec2 delta = position - p.position;
    p.position = position;
    GameObject* hit = raycaster_.Raycast(position);
    Hover(p, hit);
    // Measured from the press, not from the last step, so slow moves add up. A press at (100, 100)
    // moved to (106, 108) is 6 and 8 away, a length of 10, which starts the drag.
    if (!p.dragging && p.drag && (position - p.pressPosition).Length() >= DRAG_THRESHOLD) {
        p.dragging = true;
        Send(p.drag, PointerEventKind::BeginDrag, p, delta, hit);
        // When the same object holds press and drag, the press stays and a click may still follow
        // the drag.
        if (p.drag.Get() != p.press.Get()) {
            // Another handler took the drag (a scroll area under a button): no click.
            Send(p.press, PointerEventKind::Up, p, {}, hit);
            p.press.Reset();
            p.clickable = false;
        }
    }
    // The step that starts the drag also sends a Drag with its own delta, so no movement is lost.
    // A step without movement sends none.
    if (p.dragging && (delta.x != 0 || delta.y != 0)) {
        Send(p.drag, PointerEventKind::Drag, p, delta, hit);
    }
}

void PointerDispatcher::Release(Pointer& p, Vec2 position) {
    // A lift at a new place counts as a move first, so it can still start a drag and cancel the
    // click before the Up is sent.
    if (position.x != p.position.x || position.y != p.position.y) {
        Move(p, position);
    }
    GameObject* hit = raycaster_.Raycast(position);
    Handle<GameObject> press = p.press;
    Send(press, PointerEventKind::Up, p, {}, hit);
    // The click needs the nearest Click handler under the release point to sit on the press
    // object; sliding off a button before lifting gives Up without Click.
    if (p.clickable && press) {
        PointerHandler* click = FindHandler(hit, PointerEventKind::Click);
        if (click != nullptr && ObjectOf(click) == press.Get()) {
            Send(press, PointerEventKind::Click, p, {}, hit);
        }
    }
    // Sent only after a BeginDrag, and after Up and Click.
    if (p.dragging) {
        Send(p.drag, PointerEventKind::EndDrag, p, {}, hit);
    }
    // A touch leaves what it was over when it lifts; the mouse hover comes back on its own.
    Hover(p, nullptr);
}

// Touches are handled in the order fed, then the hovering mouse, then the wheel. Doing touches
// first lets the hover step know whether the mouse button is still down after this frame.
void PointerDispatcher::Process(const InputQueue& input) {
    for (const TouchEvent& e : input.touchEvents()) {
        Pointer* p = Find(e.id);
        switch (e.phase) {
            case TouchPhase::Began:
                // A second Began for a known id reuses its record; Down then overwrites the press
                // and drag state.
                if (p == nullptr) {
                    pointers_.push_back(Pointer{e.id, e.position, e.position, {}, {}, {}});
                    p = &pointers_.back();
                }
                Down(*p, e.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // Moves and ends for an id with no Began on record are ignored.
                if (p != nullptr) {
                    Move(*p, e.position);
                }
                break;
            case TouchPhase::Ended:
                if (p != nullptr) {
                    Release(*p, e.position);
                    const int id = e.id;
                    // The record goes once Release has sent its last events; p must not be used
                    // after this.
                    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
                }
                break;
        }
    }
    // The mouse without a press: hover only.
    if (auto position = input.pointerPosition();
        position && Find(InputQueue::MOUSE_TOUCH_ID) == nullptr) {
        // The hover has its own record under HOVER_ID, kept between frames so that Hover can
        // compare with the object from the frame before.
        Pointer* hover = Find(HOVER_ID);
        if (hover == nullptr) {
            pointers_.push_back(Pointer{HOVER_ID, *position, *position, {}, {}, {}});
            hover = &pointers_.back();
        }
        hover->position = *position;
        Hover(*hover, raycaster_.Raycast(*position));
    }
    const Vec2 wheel = input.wheel();
    if (wheel.x != 0 || wheel.y != 0) {
        Vec2 at = input.pointerPosition().value_or(Vec2{});
        GameObject* hit = raycaster_.Raycast(at);
        // The wheel goes straight to the handler found now; it has no press and leaves the pointer
        // records alone.
        if (PointerHandler* h = FindHandler(hit, PointerEventKind::Scroll)) {
            PointerEvent e{
                PointerEventKind::Scroll, InputQueue::MOUSE_TOUCH_ID, at, {}, at, wheel, hit};
            h->OnPointer(e);
        }
    }
}

}  // namespace engine
