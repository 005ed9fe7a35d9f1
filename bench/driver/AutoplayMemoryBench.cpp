// The game's memory over a long session: the real binary, headless and driven, plays on its
// own for ten simulated minutes as a player would (rolls whenever the board is idle, answers
// every popup with its first button, closes every content view, spins the chance wheel, rolls
// on from jail) and
// its resident set (VmRSS) is read every ten simulated seconds. What matters is the growth
// after the first minute, when everything a session loads once is loaded: it should stay
// within a mebibyte, whatever the number of turns.
//
// A new player has ten rolls and gets one more every ten minutes, which would make a short
// session; the economy of this run's backend (set with the operator's admin command before
// the player starts) gives a new player ten thousand rolls instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/driver/DriverSession.h"

namespace {

using driver_tests::DriverSession;
using nlohmann::json;

constexpr double SESSION_SECONDS = 600;
constexpr double SAMPLE_EVERY = 10;
constexpr double STEP = 0.5;

// The resident set of a process, in KiB.
double ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            in >> kib;
            return kib;
        }
        std::getline(in, key);
    }
    return 0;
}

struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("quorvale-autoplay-bench-" + std::to_string(::getpid()));
    Folder() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// Creates the embedded backend's database and gives new players plenty of rolls.
void PrepareEconomy(const std::filesystem::path& folder) {
    { DriverSession("Empty", folder).ExitCode(); }
    const std::filesystem::path economy = folder / "mutables.json";
    std::ifstream shipped(std::filesystem::path(QUORVALE_ASSETS_DIR) / "title" / "mutables.json");
    json mutables = json::parse(shipped);
    mutables["startingrolls"] = 10000;
    mutables["diceCap"] = 10000;
    std::ofstream(economy) << mutables.dump();
    const std::string command = std::string("'") + QUORVALE_SERVER_BINARY + "' admin --db '" +
                                (folder / "data" / "backend.sqlite").string() +
                                "' set-title-data --key mutables --file '" + economy.string() +
                                "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("could not set the economy: " + command);
    }
}

int CountNodes(const json& node) {
    int n = 1;
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            n += CountNodes(child);
        }
    }
    return n;
}

int TreeNodes(DriverSession& session) {
    const json tree = session.Send({{"cmd", "tree"}});
    int n = 0;
    for (const auto& scene : tree["scenes"]) {
        for (const auto& root : scene["roots"]) {
            n += CountNodes(root);
        }
    }
    return n;
}

bool Active(DriverSession& session, const std::string& name) {
    const json answer = session.Send({{"cmd", "find"}, {"name", name}});
    return answer.value("ok", false) && !answer["nodes"].empty() &&
           answer["nodes"][0].value("active", false);
}

// One step of a player's answer to what the game shows; true when it rolled the dice.
bool PlayStep(DriverSession& session) {
    const json state = session.Send({{"cmd", "state"}});
    const auto& popups = state["popups"];
    const auto& views = state["viewStack"];
    if (!popups.empty()) {
        session.Send({{"cmd", "click"}, {"popup", popups[0]}, {"button", 0}});
    } else if (!views.empty()) {
        const std::string top = views.back();
        if (top == "Tile Journey") {
            session.ClickName("Close Journey");
        } else {
            const json closed =
                session.Send({{"cmd", "click"}, {"path", "Board UI/Views/" + top + " View/Close"}});
            if (!closed.value("ok", false)) {
                session.Send({{"cmd", "key"}, {"key", "escape"}});
            }
        }
    } else if (state["state"] == "IDLE") {
        // In jail the jail view covers the dice until the player chooses to roll on.
        if (state.value("inJail", false) && Active(session, "In Jail View")) {
            session.Send({{"cmd", "click"}, {"path", "Board UI/Views/In Jail View/Escape"}});
            return false;
        }
        const json rolled = session.ClickName("Roll Dice");
        return rolled.value("hit", std::string()).ends_with("/Roll Dice");
    } else if (Active(session, "Chance Info View")) {
        session.ClickName("Spin");
    }
    return false;
}

void BM_AutoplayResidentMemory(benchmark::State& state) {
    double atOneMinute = 0;
    double last = 0;
    double lowest = 0;
    double highest = 0;
    int turns = 0;
    int turnsAtOneMinute = 0;
    int rollsLeft = 0;
    for (auto _ : state) {
        Folder folder;
        PrepareEconomy(folder.path);
        DriverSession session("MainGameBoard", folder.path);
        session.Advance(1.0);
        session.ClickName("dog");
        session.Advance(0.6);
        session.ClickName("Confirm");
        session.Advance(1.0);
        session.ClickName("Close Tutorial");
        session.Advance(0.6);
        double played = 0;
        double nextSample = SAMPLE_EVERY;
        while (played < SESSION_SECONDS) {
            turns += PlayStep(session) ? 1 : 0;
            session.Advance(STEP);
            played += STEP;
            if (played >= nextSample) {
                nextSample += SAMPLE_EVERY;
                const double rss = ResidentKiB(session.pid());
                std::fprintf(stderr, "  %4.0f s: %d turns, resident %.0f KiB, %d nodes\n", played,
                             turns, rss, TreeNodes(session));
                if (played <= 60) {
                    atOneMinute = rss;
                    turnsAtOneMinute = turns;
                    lowest = highest = rss;
                } else {
                    lowest = std::min(lowest, rss);
                    highest = std::max(highest, rss);
                }
                last = rss;
            }
        }
        // How much the driver's windows took in (they hold the newest 2,000 lines, 1,000 events).
        const json log = session.Send({{"cmd", "log"}, {"since", 0}});
        const json events = session.Send({{"cmd", "events"}, {"since", 0}});
        std::fprintf(stderr, "  logged %d lines and %d events in all\n", log.value("next", 0),
                     events.value("next", 0));
        const json end = session.Send({{"cmd", "state"}});
        rollsLeft = end.value("rolls", 0);
        session.ExitCode();
    }
    state.counters["rolls_left"] = rollsLeft;
    state.counters["turns"] = turns;
    state.counters["rss_1min_KiB"] = atOneMinute;
    state.counters["rss_end_KiB"] = last;
    state.counters["spread_after_1min_KiB"] = highest - lowest;
    state.counters["KiB_per_turn_after_1min"] =
        turns > turnsAtOneMinute ? (last - atOneMinute) / (turns - turnsAtOneMinute) : 0;
}
BENCHMARK(BM_AutoplayResidentMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
