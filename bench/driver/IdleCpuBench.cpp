// What a scene left alone costs the game's process: the real binary, headless and driven,
// runs a scene for a stretch of simulated time, and the CPU its threads used in that stretch
// (from the kernel's per-thread run times, nanoseconds) is divided by the simulated seconds.
// Start-up and the first seconds (the board loading, its show animations) are outside the
// measured stretch. The idle board is a returning player's board in its turn state IDLE; the
// baseline is the UI gallery left on its first view, in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/driver/DriverSession.h"

namespace {

using driver_tests::DriverSession;

constexpr double SETTLE_SECONDS = 5.0;
constexpr double MEASURED_SECONDS = 120.0;

// Nanoseconds on a CPU summed over the process's threads.
double ProcessRunNanoseconds(pid_t pid) {
    double total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu) {
            total += onCpu;
        }
    }
    return total;
}

struct Folder {
    std::filesystem::path path;
    explicit Folder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("quorvale-idle-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// Milliseconds of CPU per simulated second of `scene`, after `prepare` has run on it.
template <typename Prepare>
double IdleMillisecondsPerSecond(const std::string& scene, Prepare prepare) {
    Folder folder(scene);
    DriverSession session(scene, folder.path);
    prepare(session);
    session.Advance(SETTLE_SECONDS);
    const double before = ProcessRunNanoseconds(session.pid());
    session.Advance(MEASURED_SECONDS);
    const double after = ProcessRunNanoseconds(session.pid());
    session.ExitCode();
    return (after - before) / 1e6 / MEASURED_SECONDS;
}

void BM_IdleCpuPerSimulatedSecond(benchmark::State& state) {
    double board = 0;
    double gallery = 0;
    for (auto _ : state) {
        gallery = IdleMillisecondsPerSecond("Gallery", [](DriverSession&) {});
        board = IdleMillisecondsPerSecond("MainGameBoard", [](DriverSession& s) {
            s.Advance(1.0);
            s.ClickName("dog");
            s.Advance(0.6);
            s.ClickName("Confirm");
            s.Advance(1.0);
            s.ClickName("Close Tutorial");
            s.Advance(0.6);
        });
    }
    state.counters["board_ms_per_s"] = board;
    state.counters["gallery_ms_per_s"] = gallery;
    state.counters["ratio"] = gallery > 0 ? board / gallery : 0;
}
BENCHMARK(BM_IdleCpuPerSimulatedSecond)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
