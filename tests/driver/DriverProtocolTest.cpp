// The driver in-process: the game's part of `state`, the event log, and the rules of the
// protocol that journeys through the binary do not reach.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/driver/EventLog.h"
#include "engine/driver/StateProvider.h"
#include "engine/driver/WorldView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using nlohmann::json;

// Returns whatever `text` holds at the moment of the call, so a test changes the game's answer
// between two requests by assigning to it, without registering the provider again.
class GameState final : public driver::StateProvider {
public:
    std::string text = R"({"state": "IDLE", "money": 1250, "viewStack": ["Store"]})";
    std::string StateJson() const override { return text; }
};

// Scene objects drawn at fixed points: one on screen, one off it, the rest not drawn.
class FixedWorldView final : public driver::WorldView {
public:
    const GameObject* shown = nullptr;
    const GameObject* offScreen = nullptr;
    // Objects are told apart by address, not by name. A pointer left null matches nothing, since
    // no object has a null address, so every object then counts as not drawn.
    std::optional<Vec2> ScreenPoint(const GameObject& object) const override {
        if (&object == shown) {
            // This is the point the touch test presses by hand; in the world view test it lies on
            // the button called Under.
            return Vec2{150, 120};
        }
        if (&object == offScreen) {
            // A point is known here, but its negative x puts it left of the screen. That is a
            // different case from having no point at all.
            return Vec2{-40, 120};
        }
        return std::nullopt;
    }
};

class DriverProtocolTest : public testing_ui::UiFixture {
protected:
    DriverProtocolTest()
        : driver_({engine_, clock_, platform_.input, platform_.ui, &platform_.popups, &events_,
                   nullptr}) {}
    // Requests and answers both pass through text, as they would over a pipe, and an answer that
    // is not valid JSON throws and fails the test.
    json Ask(const json& request) { return json::parse(driver_.Handle(request.dump())); }

    // Declared before `driver_`, which is given its address: members are built in this order and
    // destroyed in reverse, so the log outlives the driver.
    driver::EventLog events_;
    driver::Driver driver_;
};

TEST_F(DriverProtocolTest, StateMergesTheGamesFieldsOverTheNullsAndEventsPageBySince) {
    json state = Ask({{"cmd", "state"}});
    EXPECT_EQ(state["scene"], "Test");
    for (std::string_view field : driver::GameStateFields()) {
        EXPECT_TRUE(state[std::string(field)].is_null()) << field;
    }
    GameState game;
    driver_.SetStateProvider(&game);
    state = Ask({{"cmd", "state"}});
    EXPECT_EQ(state["money"], 1250);
    EXPECT_EQ(state["viewStack"], json::array({"Store"}));
    EXPECT_TRUE(state["rolls"].is_null());
    // Valid JSON, but an array has no named fields to merge. The request must still succeed,
    // report the trouble in `stateError` and show money as null rather than the earlier 1250.
    game.text = "[1]";
    state = Ask({{"cmd", "state"}});
    EXPECT_TRUE(state["ok"]);
    EXPECT_TRUE(state["stateError"].is_string());
    EXPECT_TRUE(state["money"].is_null());

    // The data is recorded as JSON text but must come back as a nested object, which the lookup of
    // `tile_category` below relies on.
    events_.Record({"analytics", "LAND_TILE", R"({"tile_category": "GO"})"});
    events_.Record({"player", "rolled", "{}"});
    // `since` is the index of the first event wanted and `next` is the value to send the next
    // time. Events 0 and 1 give a `next` of 2, so asking since 2 later returns just the third
    // event.
    json page = Ask({{"cmd", "events"}, {"since", 0}});
    ASSERT_EQ(page["events"].size(), 2u);
    EXPECT_EQ(page["events"][0]["data"]["tile_category"], "GO");
    EXPECT_EQ(page["next"], 2);
    events_.Record({"player", "saved", "{}"});
    page = Ask({{"cmd", "events"}, {"since", 2}});
    ASSERT_EQ(page["events"].size(), 1u);
    EXPECT_EQ(page["events"][0]["name"], "saved");
}

// A long session holds only the newest lines and events; the indices count everything, so a
// reader that keeps up never loses anything and one that falls behind is told what it missed.
TEST_F(DriverProtocolTest, LogAndEventsHoldTheNewestAndSayHowManyAReaderMissed) {
    // Five more than the log can hold: e0 to e4 are dropped, e5 is the oldest left and `missed` is
    // 5, while `next` still counts every event recorded.
    const std::size_t events = driver::EventLog::DEFAULT_CAPACITY + 5;
    for (std::size_t i = 0; i < events; ++i) {
        events_.Record({"player", "e" + std::to_string(i), "{}"});
    }
    json page = Ask({{"cmd", "events"}, {"since", 0}});
    ASSERT_EQ(page["events"].size(), driver::EventLog::DEFAULT_CAPACITY);
    EXPECT_EQ(page["events"][0]["name"], "e5");
    EXPECT_EQ(page["missed"], 5);
    EXPECT_EQ(page["next"], events);
    events_.Record({"player", "last", "{}"});
    // A reader that passes `next` straight back has lost nothing, and then the `missed` field is
    // absent, not zero.
    page = Ask({{"cmd", "events"}, {"since", page["next"]}});
    ASSERT_EQ(page["events"].size(), 1u);
    EXPECT_EQ(page["events"][0]["name"], "last");
    EXPECT_FALSE(page.contains("missed"));

    // Lines may have been logged before this point, so the checks below count from `start`. They
    // also need the log to gain no lines but the loop's: the oldest one held is then number 10,
    // and `next` is exactly `start + lines`.
    const std::size_t start = Ask({{"cmd", "log"}, {"since", 0}})["next"];
    const std::size_t lines = driver::Driver::LOG_CAPACITY + 10;
    for (std::size_t i = 0; i < lines; ++i) {
        Log::Info("line " + std::to_string(i));
    }
    page = Ask({{"cmd", "log"}, {"since", start}});
    ASSERT_EQ(page["lines"].size(), driver::Driver::LOG_CAPACITY);
    EXPECT_EQ(page["lines"][0]["text"], "line 10");
    EXPECT_EQ(page["lines"].back()["text"], "line " + std::to_string(lines - 1));
    EXPECT_EQ(page["missed"], 10);
    EXPECT_EQ(page["next"], start + lines);
}

TEST_F(DriverProtocolTest, TouchesQueueForOneFrameAndClickReportsWhoTookThePress) {
    GameObject& o = Element(*canvasObject_, "Go", {0, 0}, {100, 100}, {100, 50});
    o.AddComponent<ui::Panel>();
    int clicks = 0;
    o.AddComponent<ui::Button>().onClick.Subscribe([&] { ++clicks; });
    // Two raw touches land in the same frame, then one advance delivers them.
    EXPECT_TRUE(
        Ask({{"cmd", "touch"}, {"id", 3}, {"phase", "began"}, {"x", 150}, {"y", 120}})["queued"]);
    EXPECT_TRUE(
        Ask({{"cmd", "touch"}, {"id", 3}, {"phase", "ended"}, {"x", 150}, {"y", 120}})["ok"]);
    // Queuing alone presses nothing. The frame requested next must deliver both the press and the
    // release, in order, to make one click.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Ask({{"cmd", "frames"}, {"n", 1}})["ok"]);
    EXPECT_EQ(clicks, 1);
    // Unlike a raw touch, a click is complete when its answer arrives: the count rises to 2 with
    // no `frames` request in between.
    const json click = Ask({{"cmd", "click"}, {"path", "Canvas/Go"}});
    EXPECT_EQ(click["node"], "Canvas/Go");
    EXPECT_EQ(clicks, 2);
    // A tap on an empty spot is answered with a null node.
    const json miss = Ask({{"cmd", "tap"}, {"x", 500}, {"y", 900}});
    EXPECT_TRUE(miss["node"].is_null());
    // Bad amounts are refused: a frame count must be whole, and time cannot run backwards.
    EXPECT_FALSE(Ask({{"cmd", "frames"}, {"n", 1.5}})["ok"]);
    EXPECT_FALSE(Ask({{"cmd", "advance"}, {"seconds", -1}})["ok"]);
    EXPECT_FALSE(Ask({{"cmd", "screenshot"}, {"file", "/tmp/x.png"}})["ok"]) << "no renderer here";
    const json tilt = Ask({{"cmd", "tilt"}, {"x", 0.25}, {"y", -1}, {"z", 0}});
    EXPECT_TRUE(tilt["ok"]);
    // Exact comparison works because 0.25 has an exact binary form, so nothing is lost between
    // JSON's double and the float.
    EXPECT_EQ(platform_.input.acceleration().x, 0.25f);
    EXPECT_TRUE(Ask({{"cmd", "quit"}})["ok"]);
    // Quitting raises a flag for the driver's owner to act on; the driver does not end the process
    // itself, or this check would never run.
    EXPECT_TRUE(driver_.quitRequested());
}

TEST_F(DriverProtocolTest, ASceneObjectIsPressedWhereTheWorldViewDrawsIt) {
    GameObject& button = Element(*canvasObject_, "Under", {0, 0}, {100, 100}, {100, 50});
    button.AddComponent<ui::Panel>();
    int clicks = 0;
    button.AddComponent<ui::Button>().onClick.Subscribe([&] { ++clicks; });
    GameObject& tile = scene_->CreateObject("Tile");
    GameObject& away = scene_->CreateObject("Away");
    GameObject& hidden = scene_->CreateObject("Hidden");
    // A plain scene object has no place on the screen until a world view supplies one, so the same
    // request fails here and succeeds after `SetWorldView`.
    EXPECT_FALSE(Ask({{"cmd", "click"}, {"name", "Tile"}})["ok"]) << "no world view yet";

    FixedWorldView view;
    view.shown = &tile;
    view.offScreen = &away;
    driver_.SetWorldView(&view);
    const json click = Ask({{"cmd", "click"}, {"name", "Tile"}});
    ASSERT_TRUE(click["ok"]) << click.dump();
    EXPECT_EQ(click["x"], 150);
    EXPECT_EQ(click["y"], 120);
    EXPECT_EQ(click["node"], "Canvas/Under") << "what lies over the object takes the press";
    EXPECT_EQ(clicks, 1);
    // Away has a point outside the screen and Hidden has none, yet both must be refused with the
    // same message.
    for (const char* name : {"Away", "Hidden"}) {
        const json refused = Ask({{"cmd", "click"}, {"name", name}});
        EXPECT_FALSE(refused["ok"]) << name;
        EXPECT_NE(refused["error"].get<std::string>().find("is not on screen"), std::string::npos)
            << refused.dump();
    }
    // Hidden still has no screen point, so the changed message shows that being inactive is
    // reported ahead of being off screen.
    hidden.SetActive(false);
    EXPECT_NE(Ask({{"cmd", "click"}, {"name", "Hidden"}})["error"].get<std::string>().find(
                  "is not active"),
              std::string::npos);
    // None of the refused clicks may have pressed the button that the first one reached.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
