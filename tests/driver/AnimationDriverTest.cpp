// A turn as a player watches it: the dice tumble through the air and come to rest on the
// faces rolled, then the token hops from tile to tile. Sampled frame by frame from the scene
// tree, with screenshots mid-roll, at rest and mid-hop.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"

namespace driver_tests {
namespace {

using nlohmann::json;

constexpr double PI = 3.14159265358979323846;

std::array<double, 3> Vec(const json& v) {
    return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
}

// The engine's Euler angles (degrees) applied to a vector: z first, then x, then y.
std::array<double, 3> Rotate(std::array<double, 3> euler, std::array<double, 3> v) {
    const double x = euler[0] * PI / 180, y = euler[1] * PI / 180, z = euler[2] * PI / 180;
    std::array<double, 3> a{v[0] * std::cos(z) - v[1] * std::sin(z),
                            v[0] * std::sin(z) + v[1] * std::cos(z), v[2]};
    std::array<double, 3> b{a[0], a[1] * std::cos(x) - a[2] * std::sin(x),
                            a[1] * std::sin(x) + a[2] * std::cos(x)};
    return {b[0] * std::cos(y) + b[2] * std::sin(y), b[1],
            -b[0] * std::sin(y) + b[2] * std::cos(y)};
}

// The number on a die's upper side: 1 on +y, 6 on -y, 2 on -z, 5 on +z, 3 on +x, 4 on -x.
int FaceUp(std::array<double, 3> euler) {
    struct Side {
        std::array<double, 3> normal;
        int number;
    };
    const Side sides[] = {{{0, 1, 0}, 1}, {{0, -1, 0}, 6}, {{0, 0, -1}, 2},
                          {{0, 0, 1}, 5}, {{1, 0, 0}, 3},  {{-1, 0, 0}, 4}};
    int best = 0;
    double highest = -2;
    for (const Side& s : sides) {
        const double up = Rotate(euler, s.normal)[1];
        if (up > highest) {
            highest = up;
            best = s.number;
        }
    }
    return best;
}

double AngleBetween(std::array<double, 3> a, std::array<double, 3> b) {
    double most = 0;
    for (int i = 0; i < 3; ++i) {
        const double d = std::fmod(
            std::fabs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]), 360.0);
        most = std::max(most, std::min(d, 360 - d));
    }
    return most;
}

class AnimationDriverTest : public DriverTestBase {
protected:
    AnimationDriverTest() : DriverTestBase("quorvale-anim-") {}

    json Node(const std::string& path) {
        const json answer = session_->Send({{"cmd", "find"}, {"path", path}});
        EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
        return answer["node"];
    }
};

TEST_F(AnimationDriverTest, TheDiceTumbleToTheRolledFacesAndTheTokenHopsEachStep) {
    StartNewPlayer(7);
    // A new player's location is -1 until the first roll: the token stands on tile 0.
    const int before = std::max(0, State()["location"][0].get<int>());
    Expect(session_->ClickName("Roll Dice"));

    // The roll: every die turns between frames while it flies and bounces, then keeps still.
    constexpr double STEP = 0.1;
    std::array<std::array<double, 3>, 2> last{};
    std::array<std::vector<double>, 2> turns;
    std::array<std::array<double, 3>, 2> rest{};
    bool tookMidRoll = false;
    for (double t = STEP; t <= 4.35; t += STEP) {
        Expect(session_->Advance(STEP));
        for (std::size_t d = 0; d < 2; ++d) {
            const json cube = Node(d == 0 ? "Dice/Die1/Cube" : "Dice/Die2/Cube");
            ASSERT_TRUE(cube["active"].get<bool>());
            const auto rotation = Vec(cube["rotation"]);
            if (t > STEP) {
                turns[d].push_back(AngleBetween(rotation, last[d]));
            }
            last[d] = rotation;
            rest[d] = rotation;
        }
        if (!tookMidRoll && t >= 1.3) {
            Screenshot("anim-01-dice-mid-roll");
            tookMidRoll = true;
        }
    }
    ASSERT_EQ(State()["state"], "DICE");
    Screenshot("anim-02-dice-at-rest");
    for (std::size_t d = 0; d < 2; ++d) {
        SCOPED_TRACE("die " + std::to_string(d + 1));
        // Samples 1..27 span 0.2 s to 2.8 s of the throw: the die is turning in each.
        for (std::size_t i = 0; i + 1 < 27; ++i) {
            EXPECT_GT(turns[d][i], 0.5) << "still at " << static_cast<double>(i + 2) * STEP << " s";
        }
        // It rocks onto its face and rests from 4.3 s.
        for (std::size_t i = 42; i < turns[d].size(); ++i) {
            EXPECT_LT(turns[d][i], 0.01)
                << "moving at " << static_cast<double>(i + 2) * STEP << " s";
        }
    }
    // Each die rests with the face of the state it played up ("Dice_00" + the face rolled).
    std::array<int, 2> faces{};
    for (std::size_t d = 0; d < 2; ++d) {
        const json animator = Node(d == 0 ? "Dice/Die1" : "Dice/Die2")["animator"];
        const std::string state = animator["state"];
        ASSERT_EQ(state.rfind("Dice_00", 0), 0U) << state;
        faces[d] = FaceUp(rest[d]);
        EXPECT_EQ(faces[d], std::stoi(state.substr(7))) << "die " << d + 1 << " played " << state;
    }
    const int face1 = faces[0];
    const int face2 = faces[1];

    // The walk takes the dice's sum in steps; the token rises and lands on each of them.
    Expect(session_->Advance(0.2));
    ASSERT_EQ(State()["state"], "PLAYERMOVE");
    for (const char* die : {"Dice/Die1", "Dice/Die2"}) {
        EXPECT_FALSE(Node(die)["animator"]["playing"].get<bool>()) << die << " ended its throw";
    }
    const int after = State()["location"][0];
    EXPECT_EQ((after - before + 36) % 36, face1 + face2)
        << "the dice rest on " << face1 << " and " << face2;
    int hops = 0;
    bool up = false;
    bool tookMidHop = false;
    double highest = 0;
    for (int frame = 0; frame < 400 && State()["state"] == "PLAYERMOVE"; ++frame) {
        Expect(session_->Advance(1.0 / 60));
        const double token = Node("MainBoard/PlayerToken")["position"][1].get<double>();
        const double model = Node("MainBoard/PlayerToken/TokenModels")["position"][1].get<double>();
        const double height = model - token;
        highest = std::max(highest, height);
        if (!up && height > 0.3) {
            up = true;
            ++hops;
            if (!tookMidHop) {
                Screenshot("anim-03-token-mid-hop");
                tookMidHop = true;
            }
        } else if (up && height < 0.02) {
            up = false;
        }
    }
    EXPECT_EQ(hops, face1 + face2);
    EXPECT_GT(highest, 0.35);
    EXPECT_FALSE(up) << "the token landed";
}

// The turn keeps moving: the dice fill the time the state machine gives the roll (4.1 s after
// the second die's sound at 0.3 s) and come to rest just before it ends; the camera's short
// flight to the token follows and the token sets off as the dice settle.
TEST_F(AnimationDriverTest, TheTokenSetsOffAsTheDiceComeToRest) {
    StartNewPlayer(11);
    const auto start = Vec(Node("MainBoard/PlayerToken")["position"]);
    Expect(session_->ClickName("Roll Dice"));

    constexpr double FRAME = 1.0 / 30;
    std::array<std::array<double, 3>, 2> last{};
    double lastTurning = -1;
    double firstStep = -1;
    for (int frame = 1; frame <= 30 * 7 && firstStep < 0; ++frame) {
        Expect(session_->Advance(FRAME));
        const double t = frame * FRAME;
        for (std::size_t d = 0; d < 2; ++d) {
            const auto rotation =
                Vec(Node(d == 0 ? "Dice/Die1/Cube" : "Dice/Die2/Cube")["rotation"]);
            if (frame > 1 && AngleBetween(rotation, last[d]) > 0.01) {
                lastTurning = t;
            }
            last[d] = rotation;
        }
        const auto at = Vec(Node("MainBoard/PlayerToken")["position"]);
        if (std::hypot(at[0] - start[0], at[2] - start[2]) > 1e-4) {
            firstStep = t;
            Screenshot("anim-04-token-sets-off");
        }
    }
    ASSERT_GE(firstStep, 0) << "the token never set off";
    RecordProperty("first_step_seconds", std::to_string(firstStep));
    RecordProperty("dice_rest_seconds", std::to_string(lastTurning));
    EXPECT_GE(firstStep, 4.4) << "the walk waits for the roll's time";
    EXPECT_LE(firstStep, 4.9) << "from the tap on Roll Dice to the token's first step";
    EXPECT_GT(lastTurning, 3.9) << "the dice keep moving through the roll's time";
    EXPECT_LE(firstStep - lastTurning, 0.65) << "the token stands still after the dice rest";
}

}  // namespace
}  // namespace driver_tests
