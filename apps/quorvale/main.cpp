// The game's executable: parses its flags, prepares the engine and runs the frame loop.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quorvale: a city board game"};
    app.set_version_flag("--version", "quorvale 0.1.0");
    std::string dataDir;
    bool headless = false;
    std::uint64_t seed = 0;
    double seconds = 0;
    app.add_option("--data-dir", dataDir, "Folder for preferences and saves");
    app.add_flag("--headless", headless, "Run without a window or audio device");
    app.add_option("--seed", seed, "Seed of the shared random generator");
    app.add_option("--run-seconds", seconds, "Headless: stop after this much time");
    CLI11_PARSE(app, argc, argv);

    engine::Random::Shared().Seed(seed != 0 ? seed : 0x5eed);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (!headless && !HasDisplay()) {
        std::cout << "No display available: run with --headless, or start it under a desktop "
                     "session or Xvfb."
                  << std::endl;
        return 0;
    }

    engine::RealClock clock;
    engine::Engine engine(clock);
    engine.scenes().Register("Empty", [](engine::Scene&) {});
    engine.LoadSceneNow("Empty");
    engine::Log::Info("quorvale running");
    // Without a window there is no vsync to pace the loop: hold it at 60 frames a second.
    const auto framePeriod = std::chrono::microseconds(16667);
    auto nextFrame = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && interrupted == 0) {
        engine.RunFrame();
        nextFrame += framePeriod;
        std::this_thread::sleep_until(nextFrame);
        if (seconds > 0 && engine.time().realtimeSinceStartup() >= seconds) {
            break;
        }
    }
    engine::Log::Info("quorvale stopped");
    return 0;
}
