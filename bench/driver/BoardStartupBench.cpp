// Start-up of the board scene for a returning player, through the real game binary: headless,
// driven, with the embedded backend. The time runs from the process start to its first
// interactive frame: the answer to the first `state` request, sent after each single frame,
// that shows the turn state IDLE with the player signed in and their record loaded (a player id
// and an active token), so the dice roll for that player. The board reports no turn state until
// its record is in use and the economy loaded (the loading fader is up until then), so that
// answer comes only once a roll can really be taken. The baseline is the same binary started on
// the Empty scene in the same run, timed to the answer after its first frame. Quitting and
// reaping the process are outside the timed span.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/driver/DriverSession.h"

namespace {

using driver_tests::DriverSession;

// A data folder in which one earlier run made a player who chose a token and closed the
// tutorial; made once per benchmark process and removed when it exits.
struct PreparedFolder {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quorvale-startup-bench-" + std::to_string(::getpid()));

    PreparedFolder() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DriverSession session("MainGameBoard", folder);
        session.Advance(1.0);
        session.ClickName("dog");
        session.Advance(0.6);
        session.ClickName("Confirm");
        session.Advance(1.0);
        session.ClickName("Close Tutorial");
        session.Advance(0.6);
        session.ExitCode();
    }
    ~PreparedFolder() { std::filesystem::remove_all(folder); }
};

const std::filesystem::path& ReturningPlayerFolder() {
    static const PreparedFolder prepared;
    return prepared.folder;
}

// A data folder in which one earlier run registered a player by e-mail on the landing page
// (so the next start signs in by itself), chose a token and closed the tutorial.
struct LandingPreparedFolder {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quorvale-landing-bench-" + std::to_string(::getpid()));

    LandingPreparedFolder() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DriverSession session("LandingScene", folder);
        session.ClickName("To Sign Up");
        session.Advance(0.5);
        const std::pair<const char*, const char*> fields[] = {
            {"Sign Up User Name", "bencher"},
            {"Sign Up Email", "bench@example.com"},
            {"Sign Up Password", "bench-password"},
            {"Sign Up Password Again", "bench-password"}};
        for (const auto& [name, text] : fields) {
            session.Send({{"cmd", "type"}, {"name", name}, {"text", text}});
        }
        session.ClickName("Sign Up Button");
        session.Advance(1.0);
        session.ClickName("Start Game");
        session.Advance(1.5);
        session.ClickName("dog");
        session.Advance(0.6);
        session.ClickName("Confirm");
        session.Advance(1.0);
        session.ClickName("Close Tutorial");
        session.Advance(0.6);
        session.ExitCode();
    }
    ~LandingPreparedFolder() { std::filesystem::remove_all(folder); }
};

const std::filesystem::path& StoredSignInFolder() {
    static const LandingPreparedFolder prepared;
    return prepared.folder;
}

bool BoardReady(const nlohmann::json& s) {
    return s["scene"] == "MainGameBoard" && s["state"] == "IDLE" && !s["playerId"].is_null() &&
           !s["activeToken"].is_null();
}

// Times one start of `scene` until the state answer satisfies `ready`; returns seconds.
template <typename Ready>
double TimeStart(const std::string& scene, Ready ready, int& frames) {
    const auto start = std::chrono::steady_clock::now();
    DriverSession session(scene, ReturningPlayerFolder());
    frames = 0;
    for (;;) {
        session.Send({{"cmd", "frames"}, {"n", 1}});
        ++frames;
        if (ready(session.Send({{"cmd", "state"}})) || frames >= 600) {
            break;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    session.ExitCode();
    return seconds;
}

void BM_StartupEmptyScene(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.SetIterationTime(TimeStart(
            "Empty", [](const nlohmann::json&) { return true; }, frames));
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupEmptyScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartupBoardReturningPlayer(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.SetIterationTime(TimeStart(
            "MainGameBoard",
            [](const nlohmann::json& s) {
                return s["state"] == "IDLE" && !s["playerId"].is_null() &&
                       !s["activeToken"].is_null();
            },
            frames));
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupBoardReturningPlayer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The way in for a player whose account is stored: the landing page signs in by itself (the
// embedded service checks the password with its Argon2id cost), its signed-in view's button
// is pressed as soon as it shows, and the board loads for that player. Timed from the landing
// page's first frame to the board's first interactive frame (the process start is the
// baseline's, above); `whole` adds the process start.
void BM_LandingStoredSignInToBoard(benchmark::State& state) {
    int frames = 0;
    double whole = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DriverSession session("LandingScene", StoredSignInFolder());
        session.Send({{"cmd", "frames"}, {"n", 1}});
        const auto landing = std::chrono::steady_clock::now();
        frames = 1;
        bool pressed = false;
        for (; frames < 600; ++frames) {
            const nlohmann::json s = session.Send({{"cmd", "state"}});
            if (BoardReady(s)) {
                break;
            }
            if (!pressed && s["screen"] == "signedIn") {
                session.ClickName("Start Game");
                pressed = true;
            }
            session.Send({{"cmd", "frames"}, {"n", 1}});
        }
        const auto ready = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ready - landing).count());
        whole = std::chrono::duration<double>(ready - start).count();
        session.ExitCode();
    }
    state.counters["frames"] = frames;
    state.counters["whole_ms"] = whole * 1000;
}
BENCHMARK(BM_LandingStoredSignInToBoard)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
