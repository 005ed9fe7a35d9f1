#pragma once
// The automation driver: makes the running game scriptable like a player. It reads one JSON
// object per line ({"cmd": NAME, ...}) and answers each with one JSON line ({"ok": true, ...}
// or {"ok": false, "error": "..."}), in order; a malformed line gets an error answer and the
// session goes on. Time is simulated: the engine runs on a manual clock that only moves when
// a command runs frames, at a fixed step (1/60 s unless set). Touches, keys and typed text go
// through the same input queue as the window's, so blockers and sorting count.
//
// Commands: advance, frames, tree, find, click, tap, drag, touch, key, type, tilt, state,
// log, events, screenshot, quit (see docs/architecture.md, "Automation driver").
//
// The driver does not own what its host names; all of it must outlive the driver. It adds a
// capturing log sink for the `log` command for its own lifetime.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class Engine;
class InputQueue;
class ManualClock;
class CapturingSink;
}  // namespace engine
namespace engine::ui {
class UiSystem;
}
namespace engine::views {
class PopupManager;
}

namespace engine::driver {

class EventLog;
class StateProvider;

struct DriverHost {
    Engine& engine;
    ManualClock& clock;
    InputQueue& input;
    ui::UiSystem& ui;
    views::PopupManager* popups = nullptr;
    EventLog* events = nullptr;
    // Writes a PNG of the current frame; false with the reason in `error`.
    std::function<bool(const std::string& file, std::string* error)> screenshot;
    double step = 1.0 / 60.0;
};

class Driver {
public:
    explicit Driver(DriverHost host);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The game registers its part of `state` (nullptr removes it).
    void SetStateProvider(const StateProvider* provider) { state_ = provider; }

    // One request line in, one answer line out (no newline).
    std::string Handle(const std::string& line);
    // Answers every line of `in` on `out` until quit or the end of input. Returns 0.
    int Run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

private:
    struct Impl;
    DriverHost host_;
    const StateProvider* state_ = nullptr;
    std::shared_ptr<CapturingSink> log_;
    std::size_t logToken_ = 0;
    bool quit_ = false;
};

}  // namespace engine::driver
