/*
 * Collects player input as it is fed and hands it out one frame at a time. Feeding calls mostly
 * fill pending buffers; BeginFrame empties those into the frame's buffers, which the readers look
 * at until the next BeginFrame. Touches and held keys also carry over between frames, so their
 * state is rebuilt from the previous frame plus the newly fed changes.
 */
#include "engine/input/InputQueue.h"

#include <algorithm>
#include <utility>

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
    }
    return "unknown";
}

// Compares against TouchPhaseName, so the spelling lives in one place; the match is exact and
// case-sensitive. A new phase must also join this list to be parsed.
std::optional<TouchPhase> ParseTouchPhase(std::string_view name) {
    for (TouchPhase phase :
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended}) {
        if (name == TouchPhaseName(phase)) {
            return phase;
        }
    }
    return std::nullopt;
}

void InputQueue::PushTouch(int id, TouchPhase phase, Vec2 position) {
    pendingTouchEvents_.push_back({id, phase, position});
}

void InputQueue::PushWheel(Vec2 delta) {
    // Summed, so several wheel steps between two frames count in full.
    pendingWheel_ = pendingWheel_ + delta;
}

void InputQueue::PushPointerPosition(Vec2 position) {
    pendingPointer_ = position;
}

void InputQueue::PushKey(std::string key) {
    pendingKeys_.push_back(std::move(key));
}

void InputQueue::PushText(std::string utf8) {
    pendingText_ += utf8;
}

// Skips the pending step: readers see the new value at once, even within a frame.
void InputQueue::SetAcceleration(Vec3 value) {
    acceleration_ = value;
}

void InputQueue::BeginFrame() {
    // Touches that ended last frame are gone now.
    frameTouchEvents_ = std::exchange(pendingTouchEvents_, {});
    frameWheel_ = std::exchange(pendingWheel_, {});
    frameKeys_ = std::exchange(pendingKeys_, {});
    // Changes apply in feeding order, so the last one decides. A repeated key down adds no second
    // entry, which lets a single erase release the key.
    for (auto& [key, held] : std::exchange(pendingHeld_, {})) {
        auto it = std::find(heldKeys_.begin(), heldKeys_.end(), key);
        if (held && it == heldKeys_.end()) {
            heldKeys_.push_back(std::move(key));
        } else if (!held && it != heldKeys_.end()) {
            heldKeys_.erase(it);
        }
    }
    frameText_ = std::exchange(pendingText_, {});
    // Without a new report the pointer keeps its last position.
    if (pendingPointer_) {
        pointerPosition_ = std::exchange(pendingPointer_, std::nullopt);
    }

    std::vector<Touch> frame;
    frame.reserve(live_.size() + frameTouchEvents_.size());
    // Touches still down start as Stationary with zero delta; this frame's events then change
    // them.
    for (const LiveTouch& t : live_) {
        frame.push_back({t.id, TouchPhase::Stationary, t.position, {}, t.startPosition});
    }
    auto find = [&frame](int id) -> Touch* {
        for (Touch& t : frame) {
            if (t.id == id) {
                return &t;
            }
        }
        return nullptr;
    };
    for (const TouchEvent& e : frameTouchEvents_) {
        Touch* t = find(e.id);
        switch (e.phase) {
            case TouchPhase::Began:
                // Each id keeps one entry, even when a touch ends and begins again in one frame.
                if (t == nullptr) {
                    frame.push_back({e.id, TouchPhase::Began, e.position, {}, e.position});
                } else {
                    // A second begin without an end restarts the touch where it is.
                    *t = {e.id, TouchPhase::Began, e.position, {}, e.position};
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (t != nullptr) {
                    // Deltas add up over the frame: from x 10, moves to 14 and 20 give 4 + 6 = 10.
                    t->delta = t->delta + (e.position - t->position);
                    t->position = e.position;
                    // A touch that began this frame stays Began even if it also moved.
                    if (t->phase == TouchPhase::Stationary && e.phase == TouchPhase::Moved) {
                        t->phase = TouchPhase::Moved;
                    }
                }
                break;
            // A press and release in one frame leave just an Ended entry here; touchEvents() still
            // holds both.
            case TouchPhase::Ended:
                if (t != nullptr) {
                    t->delta = t->delta + (e.position - t->position);
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                }
                break;
        }
    }
    std::sort(frame.begin(), frame.end(),
              [](const Touch& a, const Touch& b) { return a.id < b.id; });
    frameTouches_ = std::move(frame);

    // Ended touches stay readable this frame but are not carried into the next.
    live_.clear();
    for (const Touch& t : frameTouches_) {
        if (t.phase != TouchPhase::Ended) {
            live_.push_back({t.id, t.position, t.startPosition});
        }
    }
}

// The pointer refers into the frame's list, so it must not be kept past the next BeginFrame.
const Touch* InputQueue::FindTouch(int id) const {
    for (const Touch& t : frameTouches_) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}

void InputQueue::SetKeyHeld(std::string key, bool held) {
    pendingHeld_.emplace_back(std::move(key), held);
}

bool InputQueue::KeyHeld(std::string_view key) const {
    return std::find(heldKeys_.begin(), heldKeys_.end(), key) != heldKeys_.end();
}

bool InputQueue::KeyPressed(std::string_view key) const {
    return std::find(frameKeys_.begin(), frameKeys_.end(), key) != frameKeys_.end();
}

bool InputQueue::ConsumeKeyPress(std::string_view key) {
    auto it = std::find(frameKeys_.begin(), frameKeys_.end(), key);
    if (it == frameKeys_.end()) {
        return false;
    }
    // Removes one press per call; a key fed twice in a frame can be taken twice.
    frameKeys_.erase(it);
    return true;
}

bool InputQueue::HasPending() const {
    return !pendingTouchEvents_.empty() || !pendingKeys_.empty() || !pendingHeld_.empty() ||
           !pendingText_.empty() || pendingWheel_.x != 0 || pendingWheel_.y != 0;
}

}  // namespace engine
