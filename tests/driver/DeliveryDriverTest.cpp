// The delivery ride reached as a player reaches it: tile F5 bought and raised to level 2 on
// the board, its level-2 step opening the ride behind the fader; a practice run played to its
// fifth delivery by holding the joystick and steering along routes worked out from the city's
// data (the roads' junctions, the zones where the game shows them), then a timed run to its
// end, and the way back to the journey with the tile's next steps open. Screenshots of the
// city, an order on its way, the enlarged minimap and the end screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

constexpr int SEED = 7;
constexpr int PUSHED_MONEY = 20000;
constexpr int JOYSTICK_TOUCH = 9;
constexpr double TICK = 0.05;  // seconds between two looks at the rider
constexpr const char* RIDER_PATH = "Delivery MiniGame/City/Rider";

struct Point {
    double x = 0, y = 0;
};

double Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The road grid of the city file: junctions and the roads between them.
class CityRoads {
public:
    explicit CityRoads(const std::filesystem::path& file) {
        std::ifstream in(file);
        const json city = json::parse(in);
        for (const json& j : city["junctions"]) {
            junctions_[j["name"]] = {j["x"].get<double>(), j["y"].get<double>()};
        }
        for (const json& r : city["roads"]) {
            links_[r["from"]].push_back(r["to"]);
            links_[r["to"]].push_back(r["from"]);
        }
    }

    std::string Nearest(Point p) const {
        std::string best;
        double bestDistance = std::numeric_limits<double>::max();
        for (const auto& [name, at] : junctions_) {
            if (Distance(p, at) < bestDistance) {
                bestDistance = Distance(p, at);
                best = name;
            }
        }
        return best;
    }

    // Junction points from `from` to `to` along the roads, shortest first.
    std::vector<Point> Route(const std::string& from, const std::string& to) const {
        std::map<std::string, double> distance;
        std::map<std::string, std::string> previous;
        using Entry = std::pair<double, std::string>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        distance[from] = 0;
        open.push({0, from});
        while (!open.empty()) {
            const auto [d, at] = open.top();
            open.pop();
            if (d > distance[at]) {
                continue;
            }
            for (const std::string& next : links_.at(at)) {
                const double step = Distance(junctions_.at(at), junctions_.at(next));
                if (!distance.contains(next) || d + step < distance[next]) {
                    distance[next] = d + step;
                    previous[next] = at;
                    open.push({d + step, next});
                }
            }
        }
        std::vector<Point> path;
        for (std::string at = to; !at.empty(); at = previous.contains(at) ? previous[at] : "") {
            path.insert(path.begin(), junctions_.at(at));
            if (at == from) {
                break;
            }
        }
        return path;
    }

    // The way from `p` to the road beside `zone`: the junctions, then the road's point level
    // with the zone. Zones lie beside the roads that run left to right.
    std::vector<Point> WayTo(Point p, Point zone) const {
        double roadY = 0;
        double best = std::numeric_limits<double>::max();
        for (const auto& [name, at] : junctions_) {
            if (std::fabs(at.y - zone.y) < best) {
                best = std::fabs(at.y - zone.y);
                roadY = at.y;
            }
        }
        const Point beside{zone.x, roadY};
        // Already on that road: straight along it.
        if (std::fabs(p.y - roadY) < 50) {
            return {{p.x, roadY}, beside};
        }
        std::vector<Point> bestWay;
        double bestLength = std::numeric_limits<double>::max();
        for (const auto& [name, at] : junctions_) {
            if (std::fabs(at.y - roadY) > 1) {
                continue;
            }
            std::vector<Point> way = Route(Nearest(p), name);
            way.push_back(beside);
            double length = Distance(p, way.front());
            for (std::size_t i = 1; i < way.size(); ++i) {
                length += Distance(way[i - 1], way[i]);
            }
            if (length < bestLength) {
                bestLength = length;
                bestWay = way;
            }
        }
        return bestWay;
    }

private:
    std::map<std::string, Point> junctions_;
    std::map<std::string, std::vector<std::string>> links_;
};

class DeliveryDriverTest : public driver_tests::DriverTestBase {
protected:
    DeliveryDriverTest()
        : DriverTestBase("quorvale-delivery"),
          roads_(std::filesystem::path(QUORVALE_ASSETS_DIR) / "delivery" / "city.json") {}

    std::filesystem::path Data() const { return folder_ / "data"; }

    // Looked up by path: a search by name walks the whole board scene at every look.
    Point Rider() {
        const json p = session_->Send({{"cmd", "find"}, {"path", RIDER_PATH}})["node"]["position"];
        return {p[0].get<double>(), p[1].get<double>()};
    }
    // The active zones of that name, by position.
    std::vector<Point> OpenZones(const std::string& name) {
        const json answer = session_->Send({{"cmd", "find"}, {"name", name}});
        std::vector<Point> zones;
        for (const json& node : answer["nodes"]) {
            if (node["active"] == true) {
                zones.push_back(
                    {node["position"][0].get<double>(), node["position"][1].get<double>()});
            }
        }
        return zones;
    }
    // The path of the zone of that name at `zone`, or "" when none is there.
    std::string ZonePath(const std::string& name, Point zone) {
        const json answer = session_->Send({{"cmd", "find"}, {"name", name}});
        for (const json& node : answer["nodes"]) {
            const Point at{node["position"][0].get<double>(), node["position"][1].get<double>()};
            if (Distance(at, zone) < 1) {
                return node["path"];
            }
        }
        return "";
    }
    bool ZoneStillOpen(const std::string& path) {
        return session_->Send({{"cmd", "find"}, {"path", path}})["node"]["active"] == true;
    }

    // The joystick held by a touch, its knob pushed along `direction` (x right, y up) by
    // `push` of its range.
    void Steer(Point direction, double push = 1.0) {
        if (!stickCentre_) {
            const json r = session_->FindName("Joystick")["rect"];
            stickCentre_ = Point{r["x"].get<double>() + r["w"].get<double>() / 2,
                                 r["y"].get<double>() + r["h"].get<double>() / 2};
            stickRange_ = r["w"].get<double>() / 2 * 0.6;
            Touch("began", *stickCentre_);
        }
        const double length = std::max(std::hypot(direction.x, direction.y), 1e-9);
        Touch("moved", {stickCentre_->x + direction.x / length * stickRange_ * push,
                        stickCentre_->y - direction.y / length * stickRange_ * push});
    }
    void LetGo() {
        if (stickCentre_) {
            Touch("ended", *stickCentre_);
            stickCentre_.reset();
        }
    }
    void Touch(const char* phase, Point at) {
        Expect(session_->Send({{"cmd", "touch"},
                               {"id", JOYSTICK_TOUCH},
                               {"phase", phase},
                               {"x", at.x},
                               {"y", at.y}}));
    }

    // Rides along `way`, point by point. False when the rider stopped making headway.
    bool Ride(const std::vector<Point>& way) {
        for (Point target : way) {
            double closest = std::numeric_limits<double>::max();
            int stalled = 0;
            for (;;) {
                const Point at = Rider();
                const double left = Distance(at, target);
                if (left < 16) {
                    break;
                }
                stalled = left < closest - 1 ? 0 : stalled + 1;
                closest = std::min(closest, left);
                if (stalled > 120) {  // six seconds without getting closer
                    return false;
                }
                Steer({target.x - at.x, target.y - at.y});
                Expect(session_->Advance(TICK));
            }
        }
        return true;
    }

    // Rides to the road beside `zone`, pulls in against the kerb into the zone, and waits
    // until the zone closes (the work there is done). False if it never closed.
    bool WorkAt(const std::string& zoneName, Point zone, const std::string& shotOnArrival = "") {
        if (!Ride(roads_.WayTo(Rider(), zone))) {
            return false;
        }
        const std::string path = ZonePath(zoneName, zone);
        if (path.empty()) {
            return false;
        }
        const double side = zone.y > Rider().y ? 1 : -1;
        for (int i = 0; i < 80; ++i) {
            Steer({0, side});
            Expect(session_->Advance(TICK));
            if (i == 20 && !shotOnArrival.empty()) {
                Screenshot(shotOnArrival);
            }
            if (!ZoneStillOpen(path)) {
                // Back to the middle of the road.
                Steer({0, -side});
                Expect(session_->Advance(0.25));
                return true;
            }
        }
        return false;
    }

    // Collects the nearest open order and hands it over. False if none could be finished.
    bool DeliverNearest(const std::string& carriedShot = "") {
        std::vector<Point> pickups = OpenZones("Pick-up Zone");
        for (int wait = 0; pickups.empty() && wait < 40; ++wait) {
            LetGo();
            Expect(session_->Advance(0.25));
            pickups = OpenZones("Pick-up Zone");
        }
        if (pickups.empty()) {
            return false;
        }
        const Point at = Rider();
        Point pickup = pickups.front();
        for (Point p : pickups) {
            if (Distance(p, at) < Distance(pickup, at)) {
                pickup = p;
            }
        }
        const std::vector<Point> before = OpenZones("Drop-off Zone");
        if (!WorkAt("Pick-up Zone", pickup)) {
            return false;
        }
        // The house whose drop-off zone just opened waits for this dish.
        std::optional<Point> house;
        for (Point z : OpenZones("Drop-off Zone")) {
            bool known = false;
            for (Point b : before) {
                known = known || Distance(b, z) < 1;
            }
            if (!known) {
                house = z;
            }
        }
        if (!house) {
            return false;
        }
        if (!carriedShot.empty()) {
            Ride({Rider()});
            Screenshot(carriedShot);
        }
        return WorkAt("Drop-off Zone", *house);
    }

    // Answers the open quiz with its first option, then closes it.
    void AnswerQuiz() {
        const std::vector<std::string> popups = session_->Popups();
        ASSERT_EQ(popups.size(), 1u);
        ASSERT_EQ(popups[0].rfind("Quiz_Size", 0), 0u) << popups[0];
        Click("Option 1", 1.0);
        ClickPopup(popups[0], 0);
    }

    // The node's rect lies inside the Delivery HUD's (the screen's) rect.
    void ExpectOnScreen(const std::string& name) {
        const json screen = session_->FindName("Delivery HUD")["rect"];
        const json r = session_->FindName(name)["rect"];
        EXPECT_GE(r["x"].get<double>(), screen["x"].get<double>()) << name;
        EXPECT_LE(r["x"].get<double>() + r["w"].get<double>(),
                  screen["x"].get<double>() + screen["w"].get<double>())
            << name << " runs off the screen's right edge";
    }

    std::string Text(const std::string& name) {
        return session_->FindName(name)["text"].get<std::string>();
    }

    CityRoads roads_;
    int failures_ = 0;
    std::optional<Point> stickCentre_;
    double stickRange_ = 0;
};

TEST_F(DeliveryDriverTest, APracticeRunAndATimedRunUnlockTheTilesNextSteps) {
    StartNewPlayer(SEED);
    const std::string player = State()["playerId"];
    session_.reset();
    const std::string push = std::string(QUORVALE_SERVER_BINARY) + " admin --db '" +
                             (Data() / "backend.sqlite").string() + "' push --player " + player +
                             " --money " + std::to_string(PUSHED_MONEY) + " > /dev/null";
    ASSERT_EQ(std::system(push.c_str()), 0) << push;
    Open("MainGameBoard", SEED);
    Expect(session_->Advance(1.5));

    // Raredaver Kitchen (F5), brought into view by a drag along the near side: bought, its
    // first level read and answered, raised to level 2.
    Expect(session_->Send(
        {{"cmd", "drag"}, {"from", {60, 620}}, {"to", {300, 620}}, {"seconds", 0.5}}));
    Expect(session_->Advance(0.8));
    Expect(session_->ClickName("1F58"));
    Expect(session_->Advance(1.0));
    ASSERT_EQ(State()["viewStack"], json::array({"Tile Journey"}));
    Click("Journey Item 0");
    ClickPopup("Pay Acquisition Fee", 1, 1.5);
    ClickPopup("Tile Acquired Paid", 0);
    Click("Journey Item 1");
    ClickPath("Board UI/Views/L1 Content View/Close");
    Click("Journey Item 4");
    Click("Journey Item 2", 1.0);
    AnswerQuiz();
    Click("Journey Item 3", 1.0);
    ClickPopup("Pay Upgrade Fee", 1, 2.0);
    ClickPopup("Tile Upgraded", 0);
    ASSERT_EQ(State()["tiles"]["1F58"], 2);
    EXPECT_FALSE(Active("Journey Item 6")) << "the next tiers wait for the level-2 content";

    // The level-2 step opens the ride in place of the board.
    Click("Journey Item 4", 1.5);
    ASSERT_TRUE(Active("Delivery MiniGame"));
    EXPECT_FALSE(Active("Board UI")) << "the board's canvas is hidden";
    EXPECT_TRUE(Active("Starting"));
    Screenshot("delivery-01-start");
    const json riding = State();
    EXPECT_EQ(riding["delivery"]["practice"], true) << "the ride answers the driver's state";
    EXPECT_EQ(riding["music"], json::array()) << "the board's music waits while the ride runs";
    Click("Start Button", 0.5);
    EXPECT_EQ(Text("Clock"), "Practice run");

    // The practice run: five deliveries.
    for (int delivered = 0; delivered < 5; ++delivered) {
        SCOPED_TRACE("delivery " + std::to_string(delivered + 1));
        const bool done = DeliverNearest(delivered == 0 ? "delivery-02-carrying" : "");
        if (!done) {
            // A dish can spoil on a long way; the next order is there soon.
            --delivered;
            ASSERT_LT(++failures_, 4)
                << "deliveries keep failing at " << Rider().x << ", " << Rider().y;
            continue;
        }
        if (delivered == 0) {
            Screenshot("delivery-03-city");
        }
    }
    LetGo();
    Expect(session_->Advance(0.5));
    ASSERT_TRUE(Active("EndGamePanel"));
    EXPECT_EQ(Text("EndGameTxt"), "You have completed your\ndeliveries.");
    Screenshot("delivery-04-practice-end");

    // A timed run, with a look at the enlarged map, ridden until the clock ends it.
    Click("Play Again", 0.5);
    Click("Start Button", 0.5);
    EXPECT_EQ(Text("Clock"), "1:00");
    EXPECT_EQ(Text("Remind"), "Tap to expand map");
    ExpectOnScreen("Remind");
    Click("MiniMap", 0.3);
    EXPECT_EQ(Text("Remind"), "Tap to shrink map");
    ExpectOnScreen("Remind");
    Screenshot("delivery-05-map-enlarged");
    Click("MiniMap", 0.3);
    // Two deliveries, then the rider waits for the clock.
    int timedDeliveries = 0;
    for (int i = 0; i < 6 && timedDeliveries < 2 && !Active("EndGamePanel"); ++i) {
        timedDeliveries += DeliverNearest() ? 1 : 0;
    }
    ASSERT_EQ(timedDeliveries, 2);
    LetGo();
    EXPECT_FALSE(Active("EndGamePanel")) << "the clock is still running";
    Expect(session_->Advance(60.0));
    ASSERT_TRUE(Active("EndGamePanel"));
    const std::string end = Text("EndGameTxt");
    EXPECT_NE(end.find("You have completed 2\ndeliveries in 60 seconds."), std::string::npos)
        << end;
    EXPECT_NE(end.find("NEW HIGH SCORE!"), std::string::npos) << end;
    Screenshot("delivery-06-timed-end");

    // Back to the board: the journey, with the tile's next steps open.
    Click("End Exit", 2.0);
    EXPECT_FALSE(Active("Delivery MiniGame"));
    EXPECT_TRUE(Active("Board UI"));
    EXPECT_EQ(State()["viewStack"], json::array({"Tile Journey"}));
    const json back = State();
    EXPECT_EQ(back["music"], json::array({"MainGameBoard"})) << "the board's music again";
    EXPECT_FALSE(back.contains("delivery")) << "the board's hooks answer again";
    // Seen, the level's quiz follows at once; answered, the level-3 step shows.
    AnswerQuiz();
    EXPECT_TRUE(Active("Journey Item 6")) << "the level-3 step shows once level 2 is seen";
    const json events = session_->Send({{"cmd", "events"}, {"since", 0}})["events"];
    int starts = 0, ends = 0;
    for (const json& e : events) {
        starts += e["name"] == "Start_MiniGame_Event" ? 1 : 0;
        ends += e["name"] == "Complete_MiniGame_Event" ? 1 : 0;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1) << "one report for the showing";
    Screenshot("delivery-07-back-on-the-journey");

    // Level 3: the server issues both parts of the tile's reward, the new-player part and the
    // main part, and the level-3 screen shows each in a panel of its own.
    Click("Journey Item 6", 0.6);
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Pay Upgrade Fee"});
    ClickPopup("Pay Upgrade Fee", 1, 0.8);
    ClickPopup("Tile Upgraded", 0, 0.5);
    ASSERT_EQ(State()["tiles"]["1F58"], 3);
    auto tileRewards = [this] {
        int n = 0;
        const json state = State();
        for (const json& r : state["rewards"]) {
            n += r.value("tileCode", "") == "F5" ? 1 : 0;
        }
        return n;
    };
    for (int i = 0; i < 50 && tileRewards() < 2; ++i) {
        Expect(session_->Advance(0.1));
    }
    ASSERT_EQ(tileRewards(), 2) << State()["rewards"].dump();
    Click("Journey Item 7", 0.5);
    const std::string l3 = "Board UI/Views/L3 Content View/";
    EXPECT_EQ(session_->Send({{"cmd", "find"}, {"path", l3 + "Code Panel"}})["node"]["active"],
              false);
    for (const char* panel : {"Reward Panel 1", "Reward Panel 2"}) {
        SCOPED_TRACE(panel);
        const json name = session_->Send(
            {{"cmd", "find"}, {"path", l3 + "Multi Rewards/" + panel + "/Reward Name"}})["node"];
        EXPECT_EQ(name["active"], true);
        EXPECT_EQ(name["text"].get<std::string>().rfind(
                      panel == std::string("Reward Panel 1") ? "NEW USERS: " : "", 0),
                  0u)
            << name["text"];
    }
    Screenshot("delivery-08-level-3-both-rewards");
}

}  // namespace
