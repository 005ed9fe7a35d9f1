#pragma once
// The automation driver: makes the running game scriptable like a player. It reads one JSON
// object per line ({"cmd": NAME, ...}) and answers each with one JSON line ({"ok": true, ...}
// or {"ok": false, "error": "..."}), in order; a malformed line gets an error answer and the
// session goes on. Time is simulated: the engine runs on a manual clock that only moves when
// a command runs frames, at a fixed step (1/60 s unless set). Touches, keys and typed text go
// through the same input queue as the window's, so blockers and sorting count.
//
// Commands and their answers:
//   advance {seconds} -> time          frames {n} -> time
//   tree -> scenes (each node: name, path, active, text, interactable, value, isOn, visible,
//           rect for UI, or position/rotation/scale for scene objects; animator {state,
//           playing} for an object that plays animation states; children)
//   find {path} -> node | {name} -> nodes
//   click {path|name} or {popup, button} -> node (took the press), hit, x, y, time; a scene
//           object that is not a UI element is pressed where the game's WorldView draws it
//   tap {x, y}; drag {from, to, seconds}: press, moves over the seconds, release
//   touch {id, phase, x, y}: queued for the next frame (several make a multi-touch frame)
//   key {key}: one frame ("escape" is the back key); type {path|name, text} -> text
//   pause {paused}: the application paused (true) or resumed (false), then one frame;
//   tilt {x, y, z}; state -> scene, popups, game fields (StateProvider); log {since} ->
//   lines, next; events {since} -> events, next; screenshot {file};
//   load {scene} -> scene, time: loads a registered scene in place of the loaded ones (one
//   frame); quit
// `log` and `events` hold only the newest lines and events (LOG_CAPACITY lines, the event
// log's capacity); their indices count everything ever logged, and an answer that could not
// give all it was asked for says how many it `missed`.
// `state` and `click` ask the shown scene's hooks (engine/core/SceneHooks.h) unless the host
// program set its own provider or view.
// Commands that touch or press run the frames they need (a press and a release are a frame
// each), so their effect is visible in the next answer.
//
// The driver does not own what its host names; all of it must outlive the driver. It adds a
// capturing log sink for the `log` command for its own lifetime.

#include <cstddef>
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
class WorldView;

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
    static constexpr std::size_t LOG_CAPACITY = 2000;

    explicit Driver(DriverHost host);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Without these, `state` and `click` ask the current scene's hooks (engine/core/SceneHooks.h)
    // at every command, so they follow scene changes. A provider or view set here takes their
    // place for every scene (nullptr goes back to the scene's).
    void SetStateProvider(const StateProvider* provider) { state_ = provider; }
    void SetWorldView(const WorldView* view) { world_ = view; }

    // One request line in, one answer line out (no newline).
    std::string Handle(const std::string& line);
    // Answers every line of `in` on `out` until quit or the end of input. Returns 0.
    int Run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

private:
    struct Impl;
    DriverHost host_;
    const StateProvider* CurrentStateProvider() const;
    const WorldView* CurrentWorldView() const;

    const StateProvider* state_ = nullptr;
    const WorldView* world_ = nullptr;
    std::shared_ptr<CapturingSink> log_;
    std::size_t logToken_ = 0;
    bool quit_ = false;
};

}  // namespace engine::driver
