/*
 * Lets an outside program play the game through JSON commands, one per line, each answered by one
 * line of JSON. Run reads the lines, Handle parses each and turns exceptions into error answers,
 * and Impl::Dispatch picks the work by the "cmd" field. Commands that press, drag or type queue
 * input and then step frames on the host's clock, so the answer is built after the game has
 * reacted. Queries such as the tree, the state and the log run no frames.
 */
#include "engine/driver/Driver.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneHooks.h"
#include "engine/driver/EventLog.h"
#include "engine/driver/StateProvider.h"
#include "engine/driver/WorldView.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"

namespace engine::driver {

using nlohmann::json;

namespace {

// A request that cannot be carried out: answered as {"ok": false, "error": message}.
struct CommandError {
    // Handle copies this into the answer as it stands, so it should tell the caller what to change
    // in the request.
    std::string message;
};

json Vec3Json(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// Describes one object by the components it has; a field is left out when its component is
// missing, so readers must not expect a fixed set of keys. The rectangle is read as last laid out,
// which is why the callers run Layout first.
json NodeJson(GameObject& o, bool withChildren) {
    json node;
    node["name"] = o.name();
    node["path"] = o.Path();
    node["active"] = o.activeInHierarchy();
    // The first match wins. An input field reports what was typed rather than any Text on the same
    // object, and a button without its own Text falls back to its label.
    if (auto* field = o.GetComponent<ui::InputField>()) {
        node["text"] = field->text();
    } else if (auto* text = o.GetComponent<ui::Text>()) {
        node["text"] = text->PlainText();
    } else if (auto* button = o.GetComponent<ui::Button>(); button && button->label) {
        node["text"] = button->label->PlainText();
    }
    if (auto* selectable = o.GetComponent<ui::Selectable>()) {
        node["interactable"] = selectable->IsInteractable();
    }
    if (auto* slider = o.GetComponent<ui::Slider>()) {
        node["value"] = slider->value();
    }
    if (auto* toggle = o.GetComponent<ui::Toggle>()) {
        node["isOn"] = toggle->isOn();
    }
    if (auto* view = o.GetComponent<views::View>()) {
        node["visible"] = view->visible();
    }
    // UI objects report their rectangle on the screen; other objects report world position, Euler
    // angles in degrees and scale instead.
    if (auto* rt = o.GetComponent<ui::RectTransform>()) {
        const Rect& r = rt->screenRect();
        node["rect"] = {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
    } else {
        node["position"] = Vec3Json(o.transform().position());
        node["rotation"] = Vec3Json(o.transform().eulerAngles());
        node["scale"] = Vec3Json(o.transform().lossyScale());
    }
    if (auto* animator = o.GetComponent<Animator>()) {
        node["animator"] = {{"state", animator->currentState()},
                            {"playing", animator->isPlaying()}};
    }
    if (withChildren) {
        json children = json::array();
        for (const auto& child : o.children()) {
            children.push_back(NodeJson(*child, true));
        }
        node["children"] = std::move(children);
    }
    return node;
}

// The presence test must come first: on a const json, operator[] with a missing key is undefined
// behaviour rather than an exception. A number written as a string, such as "5", is refused.
double NumberArg(const json& request, const char* key) {
    if (!request.contains(key) || !request[key].is_number()) {
        throw CommandError{std::string("\"") + key + "\" must be a number"};
    }
    return request[key].get<double>();
}

std::string StringArg(const json& request, const char* key) {
    if (!request.contains(key) || !request[key].is_string()) {
        throw CommandError{std::string("\"") + key + "\" must be a string"};
    }
    return request[key].get<std::string>();
}

// Takes [3, 4] or {"x": 3, "y": 4}. An array must have exactly two numbers, while extra keys in an
// object are ignored.
Vec2 PointArg(const json& request, const char* key) {
    if (!request.contains(key)) {
        throw CommandError{std::string("\"") + key + "\" is missing"};
    }
    const json& v = request[key];
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        return {v[0].get<float>(), v[1].get<float>()};
    }
    if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() &&
        v["y"].is_number()) {
        return {v["x"].get<float>(), v["y"].get<float>()};
    }
    throw CommandError{std::string("\"") + key + "\" must be [x, y] or {\"x\": .., \"y\": ..}"};
}

}  // namespace

// The command handlers. Being nested in Driver, this struct may use its private members, so the
// handlers can be static functions that take the driver as an argument.
struct Driver::Impl {
    static void RunFrames(Driver& d, int frames) {
        d.host_.engine.StepFrames(d.host_.clock, frames, d.host_.step);
    }

    // Inactive objects are included, in scene order, so a caller that needs an active one has to
    // filter the result.
    static std::vector<GameObject*> FindByName(Driver& d, const std::string& name) {
        std::vector<GameObject*> found;
        d.host_.engine.ForEachScene([&](Scene& scene) {
            for (GameObject* o : scene.FindAll(name, true)) {
                found.push_back(o);
            }
        });
        return found;
    }

    static GameObject* FindByPath(Driver& d, const std::string& path) {
        GameObject* found = nullptr;
        d.host_.engine.ForEachScene([&](Scene& scene) {
            // The visitor cannot stop the walk over the scenes, so this test keeps the first
            // scene's match from being replaced by a later one.
            if (found == nullptr) {
                found = scene.FindByPath(path);
            }
        });
        return found;
    }

    // The node named by "path", or by "name" (the first active one of that name).
    static GameObject& Target(Driver& d, const json& request) {
        // A path takes precedence: when both are given the name is not looked at, even if the path
        // finds nothing.
        if (request.contains("path")) {
            const std::string path = StringArg(request, "path");
            if (GameObject* o = FindByPath(d, path)) {
                return *o;
            }
            throw CommandError{"no node at path \"" + path + "\""};
        }
        if (request.contains("name")) {
            const std::string name = StringArg(request, "name");
            const auto all = FindByName(d, name);
            for (GameObject* o : all) {
                if (o->activeInHierarchy()) {
                    return *o;
                }
            }
            // Falls back to an inactive object, so a click on it fails with "is not active"
            // instead of a misleading "no node named".
            if (!all.empty()) {
                return *all.front();
            }
            throw CommandError{"no node named \"" + name + "\""};
        }
        throw CommandError{"give \"path\" or \"name\""};
    }

    // Finds the point to press for an object, or throws when a press could not reach it. A UI
    // element gives the middle of its rectangle: x 100 and width 40 give 120. An object without a
    // RectTransform needs a world view to say where it shows on screen.
    static Vec2 CentreOf(Driver& d, GameObject& o) {
        auto* rt = o.GetComponent<ui::RectTransform>();
        if (rt == nullptr) {
            const WorldView* world = d.CurrentWorldView();
            if (world == nullptr) {
                throw CommandError{"\"" + o.Path() + "\" is not a UI element"};
            }
            if (!o.activeInHierarchy()) {
                throw CommandError{"\"" + o.Path() + "\" is not active"};
            }
            d.host_.ui.Layout();
            const std::optional<Vec2> point = world->ScreenPoint(o);
            // The far edges are exclusive: a point whose x equals the frame width is already off
            // screen. UI elements get no such test.
            if (!point || point->x < 0 || point->y < 0 || point->x >= LOGICAL_FRAME_SIZE.x ||
                point->y >= LOGICAL_FRAME_SIZE.y) {
                throw CommandError{"\"" + o.Path() + "\" is not on screen"};
            }
            return *point;
        }
        if (!o.activeInHierarchy()) {
            throw CommandError{"\"" + o.Path() + "\" is not active"};
        }
        // Layout has to run before the rectangle is read, or the press could aim at where the
        // element used to be.
        d.host_.ui.Layout();
        const Rect& r = rt->screenRect();
        return {r.x + r.w / 2.0f, r.y + r.h / 2.0f};
    }

    // A press and a release at `point`, a frame each; answers who took it.
    static json Tap(Driver& d, Vec2 point) {
        constexpr int ID = InputQueue::MOUSE_TOUCH_ID;
        d.host_.input.PushTouch(ID, TouchPhase::Began, point);
        // The queued touch takes effect when a frame runs. Press and release get a frame each, so
        // the game sees the finger held down in between.
        RunFrames(d, 1);
        // Read between the two frames, and turned into path strings at once, because the release
        // can run game code that changes or removes these objects. "node" is the object that took
        // the press and "hit" the one under the point; either may be null, and the answer is still
        // ok.
        GameObject* taker = d.host_.ui.pointers().lastPressHandler();
        GameObject* hit = d.host_.ui.pointers().lastPressHit();
        json answer{{"ok", true}};
        answer["node"] = taker != nullptr ? json(taker->Path()) : json(nullptr);
        answer["hit"] = hit != nullptr ? json(hit->Path()) : json(nullptr);
        d.host_.input.PushTouch(ID, TouchPhase::Ended, point);
        RunFrames(d, 1);
        answer["x"] = point.x;
        answer["y"] = point.y;
        answer["time"] = d.host_.clock.MonotonicSeconds();
        return answer;
    }

    static json Click(Driver& d, const json& request) {
        // A popup's button is addressed by popup name and index, which spares the caller from
        // knowing its path. Everything else goes through Target.
        if (request.contains("popup")) {
            const std::string name = StringArg(request, "popup");
            if (d.host_.popups == nullptr) {
                throw CommandError{"no popup manager"};
            }
            views::Popup* popup = d.host_.popups->FindVisible(name);
            if (popup == nullptr) {
                throw CommandError{"no visible popup \"" + name + "\""};
            }
            const double index = NumberArg(request, "button");
            // The range is checked while the index is still a double, since converting a negative
            // one to size_t is undefined. With three buttons, 0 to 2 pass. An entry in the list
            // may also be empty, which counts as no button.
            if (index < 0 || index >= static_cast<double>(popup->buttons.size()) ||
                !popup->buttons[static_cast<std::size_t>(index)]) {
                throw CommandError{"popup \"" + name + "\" has no button " +
                                   std::to_string(static_cast<long long>(index))};
            }
            ui::Button& button = *popup->buttons[static_cast<std::size_t>(index)];
            return Tap(d, CentreOf(d, button.gameObject()));
        }
        return Tap(d, CentreOf(d, Target(d, request)));
    }

    static json Drag(Driver& d, const json& request) {
        const Vec2 from = PointArg(request, "from");
        const Vec2 to = PointArg(request, "to");
        const double seconds = request.contains("seconds") ? NumberArg(request, "seconds") : 0.25;
        if (seconds < 0) {
            throw CommandError{"\"seconds\" must not be negative"};
        }
        constexpr int ID = InputQueue::MOUSE_TOUCH_ID;
        // One move per frame: with a step of 0.05 s, the default 0.25 s gives 5 moves, and 7
        // frames in all with the press and release. A duration of 0 still makes one move, so the
        // pointer reaches the end point before it lifts.
        const int steps = std::max(1, static_cast<int>(std::lround(seconds / d.host_.step)));
        d.host_.input.PushTouch(ID, TouchPhase::Began, from);
        RunFrames(d, 1);
        // Taken right after the press frame, so the answer names the object that took the press
        // and not whatever lies under the end point.
        GameObject* taker = d.host_.ui.pointers().lastPressHandler();
        for (int i = 1; i <= steps; ++i) {
            // Counting from 1 makes the last t exactly 1, so the final move lands on the end
            // point. With 5 steps t runs 0.2, 0.4, 0.6, 0.8, 1.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            d.host_.input.PushTouch(ID, TouchPhase::Moved, from + (to - from) * t);
            RunFrames(d, 1);
        }
        d.host_.input.PushTouch(ID, TouchPhase::Ended, to);
        RunFrames(d, 1);
        json answer{{"ok", true}};
        answer["node"] = taker != nullptr ? json(taker->Path()) : json(nullptr);
        answer["time"] = d.host_.clock.MonotonicSeconds();
        return answer;
    }

    // Types the way a player would: the field must hold focus first, and the text then arrives
    // through the input queue instead of being set on the field.
    static json Type(Driver& d, const json& request) {
        GameObject& o = Target(d, request);
        const std::string text = StringArg(request, "text");
        auto* field = o.GetComponent<ui::InputField>();
        if (field == nullptr) {
            throw CommandError{"\"" + o.Path() + "\" is not an input field"};
        }
        // A field that already has focus is not tapped again, so the tap's side effects and its
        // two frames are spared.
        if (!field->focused()) {
            Tap(d, CentreOf(d, o));
        }
        // The tap may have gone to something covering the field, or the field may have refused it.
        // Without this check the text would go elsewhere.
        if (!field->focused()) {
            throw CommandError{"\"" + o.Path() + "\" did not take focus"};
        }
        d.host_.input.PushText(text);
        RunFrames(d, 1);
        // The text is read back from the field, so the caller sees what it really holds after the
        // frame, including what was there before.
        return {{"ok", true}, {"path", o.Path()}, {"text", field->text()}};
    }

    static json State(Driver& d) {
        json answer{{"ok", true}};
        Scene* scene = d.host_.engine.activeScene();
        answer["scene"] = scene != nullptr ? json(scene->name()) : json(nullptr);
        // Each known field starts as null, so a caller finds the same keys whether or not a scene
        // supplies its state. The provider's values overwrite them below.
        for (std::string_view field : GameStateFields()) {
            answer[std::string(field)] = nullptr;
        }
        if (d.host_.popups != nullptr) {
            json popups = json::array();
            for (views::Popup* p : d.host_.popups->VisiblePopups()) {
                popups.push_back(p->popupName);
            }
            answer["popups"] = std::move(popups);
        } else {
            answer["popups"] = nullptr;
        }
        if (const StateProvider* state = d.CurrentStateProvider()) {
            // With exceptions turned off, malformed text yields a discarded value, which is not an
            // object either. Both cases therefore end in "stateError" while the engine's own
            // fields are still answered.
            json game = json::parse(state->StateJson(), nullptr, false);
            if (!game.is_object()) {
                answer["stateError"] = "the game's state is not a JSON object";
            } else {
                // Merged at the top level, so a game key named like one of the fields set above
                // replaces it.
                for (auto& [key, value] : game.items()) {
                    answer[key] = value;
                }
            }
        }
        return answer;
    }

    // Tries the command names in turn and returns the answer of the match. A handler reports a bad
    // request by throwing CommandError, which Handle turns into the error answer.
    static json Dispatch(Driver& d, const json& request) {
        const std::string cmd = StringArg(request, "cmd");
        if (cmd == "advance") {
            const double seconds = NumberArg(request, "seconds");
            if (seconds < 0) {
                throw CommandError{"\"seconds\" must not be negative"};
            }
            d.host_.engine.Advance(d.host_.clock, seconds, d.host_.step);
            return {{"ok", true}, {"time", d.host_.clock.MonotonicSeconds()}};
        }
        if (cmd == "frames") {
            const double n = NumberArg(request, "n");
            // JSON numbers arrive as doubles, so 2.5 has to be refused here; the cast below would
            // silently make it 2. Zero is allowed and runs no frame.
            if (n < 0 || n != std::floor(n)) {
                throw CommandError{"\"n\" must be a whole number >= 0"};
            }
            RunFrames(d, static_cast<int>(n));
            return {{"ok", true}, {"time", d.host_.clock.MonotonicSeconds()}};
        }
        if (cmd == "tree") {
            // Brings the rectangles up to date without running a frame, so looking at the tree
            // does not advance the game.
            d.host_.ui.Layout();
            json scenes = json::array();
            d.host_.engine.ForEachScene([&](Scene& scene) {
                json roots = json::array();
                for (const auto& root : scene.roots()) {
                    roots.push_back(NodeJson(*root, true));
                }
                scenes.push_back({{"name", scene.name()}, {"roots", std::move(roots)}});
            });
            return {{"ok", true}, {"scenes", std::move(scenes)}};
        }
        if (cmd == "find") {
            d.host_.ui.Layout();
            // The two forms answer differently: a path gives a single "node" and fails when there
            // is none, while a name gives a "nodes" list that may be empty and includes inactive
            // objects.
            if (request.contains("path")) {
                return {{"ok", true}, {"node", NodeJson(Target(d, request), false)}};
            }
            json nodes = json::array();
            for (GameObject* o : FindByName(d, StringArg(request, "name"))) {
                nodes.push_back(NodeJson(*o, false));
            }
            return {{"ok", true}, {"nodes", std::move(nodes)}};
        }
        if (cmd == "click") {
            return Click(d, request);
        }
        if (cmd == "tap") {
            // Presses the raw point without checking what lies there. The coordinates are those
            // CentreOf returns, within the logical frame.
            return Tap(d, {static_cast<float>(NumberArg(request, "x")),
                           static_cast<float>(NumberArg(request, "y"))});
        }
        if (cmd == "drag") {
            return Drag(d, request);
        }
        if (cmd == "touch") {
            const auto phase = ParseTouchPhase(StringArg(request, "phase"));
            if (!phase) {
                throw CommandError{"\"phase\" must be began, moved, stationary or ended"};
            }
            d.host_.input.PushTouch(static_cast<int>(NumberArg(request, "id")), *phase,
                                    {static_cast<float>(NumberArg(request, "x")),
                                     static_cast<float>(NumberArg(request, "y"))});
            // Queued for the next frame, so several touches can land in one frame.
            return {{"ok", true}, {"queued", true}};
        }
        if (cmd == "key") {
            // The key is queued first and the frame then lets the game handle it, so the next
            // command already sees the effect.
            d.host_.input.PushKey(StringArg(request, "key"));
            RunFrames(d, 1);
            return {{"ok", true}, {"time", d.host_.clock.MonotonicSeconds()}};
        }
        if (cmd == "type") {
            return Type(d, request);
        }
        if (cmd == "pause") {
            // The application sent to the background ("paused": true) or back; one frame.
            if (!request.contains("paused") || !request["paused"].is_boolean()) {
                return {{"ok", false}, {"error", "pause needs \"paused\": true or false"}};
            }
            // Set before the frame is stepped, so that frame already runs in the new state. The
            // answer reads the flag back from the engine instead of echoing the request.
            d.host_.engine.SetApplicationPaused(request["paused"].get<bool>());
            d.host_.engine.StepFrames(d.host_.clock, 1, d.host_.step);
            return {{"ok", true}, {"paused", d.host_.engine.applicationPaused()}};
        }
        if (cmd == "tilt") {
            // Sets the value without running a frame; the game gets to see it when a later command
            // steps one.
            d.host_.input.SetAcceleration({static_cast<float>(NumberArg(request, "x")),
                                           static_cast<float>(NumberArg(request, "y")),
                                           static_cast<float>(NumberArg(request, "z"))});
            return {{"ok", true}};
        }
        if (cmd == "state") {
            return State(d);
        }
        if (cmd == "log") {
            // Serves for polling: "since" defaults to 0, and the caller passes the "next" of one
            // answer as the "since" of the following request. "missed" appears only when it is
            // above zero, and tells the caller that the list has a gap.
            const double since = request.contains("since") ? NumberArg(request, "since") : 0;
            std::size_t next = 0;
            std::size_t missed = 0;
            json lines = json::array();
            // A negative "since" is raised to 0 before the cast, as a negative double has no
            // defined value as size_t.
            for (const LogLine& line : d.log_->LinesSince(
                     static_cast<std::size_t>(std::max(0.0, since)), &next, &missed)) {
                lines.push_back({{"level", LogLevelName(line.level)}, {"text", line.text}});
            }
            json answer = {{"ok", true}, {"lines", std::move(lines)}, {"next", next}};
            if (missed > 0) {
                answer["missed"] = missed;
            }
            return answer;
        }
        if (cmd == "events") {
            const double since = request.contains("since") ? NumberArg(request, "since") : 0;
            std::size_t next = 0;
            std::size_t missed = 0;
            json events = json::array();
            // A host without an event log answers with an empty list and a "next" of 0 rather than
            // an error.
            if (d.host_.events != nullptr) {
                for (const LoggedEvent& e : d.host_.events->Since(
                         static_cast<std::size_t>(std::max(0.0, since)), &next, &missed)) {
                    // Parsed without exceptions so that one malformed event does not lose the
                    // whole answer; its data is then passed on as the raw string.
                    json data = json::parse(e.dataJson, nullptr, false);
                    events.push_back({{"kind", e.kind},
                                      {"name", e.name},
                                      {"data", data.is_discarded() ? json(e.dataJson) : data}});
                }
            }
            json answer = {{"ok", true}, {"events", std::move(events)}, {"next", next}};
            if (missed > 0) {
                answer["missed"] = missed;
            }
            return answer;
        }
        if (cmd == "screenshot") {
            const std::string file = StringArg(request, "file");
            // The host may leave this function unset, for instance when it runs without a
            // renderer, and calling an empty std::function would throw a less helpful error.
            if (!d.host_.screenshot) {
                throw CommandError{"no renderer for screenshots"};
            }
            std::string error;
            if (!d.host_.screenshot(file, &error)) {
                throw CommandError{"screenshot failed: " + error};
            }
            return {{"ok", true}, {"file", file}};
        }
        if (cmd == "load") {
            const std::string name = StringArg(request, "scene");
            // Checked up front so that a misspelt name gets a clear error and leaves the current
            // scene in place.
            if (!d.host_.engine.scenes().Has(name)) {
                throw CommandError{"no scene named \"" + name + "\""};
            }
            // The load replaces the loaded scenes at the end of the frame it runs in.
            d.host_.engine.LoadScene(name);
            // This frame has to run before the active scene is read, or the answer would still
            // name the old one.
            RunFrames(d, 1);
            Scene* scene = d.host_.engine.activeScene();
            return {{"ok", true},
                    {"scene", scene != nullptr ? json(scene->name()) : json(nullptr)},
                    {"time", d.host_.clock.MonotonicSeconds()}};
        }
        if (cmd == "quit") {
            // The flag ends Run's loop once this answer has been written, and the request lets the
            // engine stop as well.
            d.quit_ = true;
            d.host_.engine.RequestQuit();
            return {{"ok", true}};
        }
        throw CommandError{"unknown command \"" + cmd + "\""};
    }
};

// A provider set on the driver wins over the one from the scene's hooks. The hooks are looked up
// at each call because they change with the scene; the raw pointer stays owned by them, so it must
// not be kept across frames.
const StateProvider* Driver::CurrentStateProvider() const {
    if (state_ != nullptr) {
        return state_;
    }
    const SceneHooks* hooks = host_.engine.currentHooks();
    return hooks != nullptr ? hooks->state.get() : nullptr;
}

// Same order of choice as CurrentStateProvider: the driver's own view first, then the current
// hooks', else null.
const WorldView* Driver::CurrentWorldView() const {
    if (world_ != nullptr) {
        return world_;
    }
    const SceneHooks* hooks = host_.engine.currentHooks();
    return hooks != nullptr ? hooks->worldView.get() : nullptr;
}

Driver::Driver(DriverHost host)
    : host_(std::move(host)), log_(std::make_shared<CapturingSink>(LOG_CAPACITY)) {
    // Lines logged before this point are not captured. The sink is shared with Log, so the token
    // is kept for the destructor to unregister it.
    logToken_ = Log::AddSink(log_);
}

Driver::~Driver() {
    Log::RemoveSink(logToken_);
}

// Each failure below becomes an answer with "ok" false, so a bad request does not end the session.
std::string Driver::Handle(const std::string& line) {
    json answer;
    try {
        const json request = json::parse(line);
        if (!request.is_object()) {
            throw CommandError{"a request is a JSON object"};
        }
        answer = Impl::Dispatch(*this, request);
    } catch (const json::exception& e) {
        // This handler must stand before the one for std::exception, its base class, or the "bad
        // request" prefix would be lost. CommandError derives from neither and needs its own
        // handler.
        answer = {{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    } catch (const CommandError& e) {
        answer = {{"ok", false}, {"error", e.message}};
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    // An indent of -1 keeps the answer on one line, as the line protocol requires. Invalid UTF-8,
    // which a log line or a typed text may hold, is replaced rather than thrown on, since this
    // call is outside the try block.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // The quit flag is tested before reading, so after a quit the loop does not wait for another
    // line. The end of the input also ends it.
    while (!quit_ && std::getline(in, line)) {
        // Blank lines get no answer, so callers should count answers against non-blank lines. The
        // \r covers input with Windows line endings.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        // Flushed after each answer, because the caller usually waits for it before sending the
        // next command.
        out << Handle(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace engine::driver
