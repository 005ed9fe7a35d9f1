#include "apps/quorvale/GameApp.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "apps/quorvale/gallery/Gallery.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneHooks.h"
#include "engine/driver/Driver.h"
#include "engine/driver/EventLog.h"
#include "engine/input/InputQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WorkerThread.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/AssetFolder.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/sdl/SdlAudioOutput.h"
#include "engine/sdl/SdlClipboard.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlUrlOpener.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/views/UiPlatform.h"
#include "game/backend/BackendConnection.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameSession.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}

struct Options {
    std::string dataDir;
    bool headless = false;
    bool drive = false;
    std::uint64_t seed = 0;
    std::string size = "540x960";
    std::string scene;
    std::string backend = "embedded";
    std::string social;
    double runSeconds = 0;
};

// "WxH" with both sides between 1 and 8192 pixels.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    static const std::regex pattern("([0-9]{1,4})x([0-9]{1,4})");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        return std::nullopt;
    }
    const int width = std::stoi(match[1]);
    const int height = std::stoi(match[2]);
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        return std::nullopt;
    }
    return std::make_pair(width, height);
}

// The audio device, or none (headless, or no device here): sounds are then only recorded.
std::unique_ptr<engine::sdl::SdlAudioOutput> OpenAudio(bool headless) {
    if (headless) {
        return nullptr;
    }
    std::string error;
    auto output = engine::sdl::SdlAudioOutput::Open(&error);
    if (output == nullptr) {
        engine::Log::Info("No audio device (" + error + "): sounds are recorded, not heard");
    }
    return output;
}

}  // namespace

int RunGame(int argc, char** argv, const ExtraScenes& extraScenes) {
    CLI::App app{"Quorvale: a city board game"};
    app.set_version_flag("--version", "quorvale 0.1.0");
    Options options;
    app.add_option("--data-dir", options.dataDir, "Folder for preferences and saves");
    app.add_flag("--headless", options.headless, "Run without a window or audio device");
    app.add_option("--seed", options.seed, "Seed of the shared random generator");
    app.add_option("--size", options.size, "Window size in pixels, WxH (default 540x960)");
    app.add_option("--scene", options.scene, "Start in this scene");
    app.add_flag("--drive", options.drive,
                 "Read driver commands (JSON lines) on standard input, answer on standard output");
    app.add_option("--backend", options.backend, "embedded, or http://HOST:PORT");
    app.add_option("--social", options.social,
                   "The social network: embedded (default with the embedded backend), or "
                   "http://HOST:PORT of a quorvale-social");
    app.add_option("--run-seconds", options.runSeconds, "Stop after this much time");
    CLI11_PARSE(app, argc, argv);

    const auto size = ParseSize(options.size);
    if (!size) {
        std::cerr << "--size: expected WxH, for example 540x960, not \"" << options.size << "\""
                  << std::endl;
        return 2;
    }
    if (options.backend != BackendComms::BackendSettings::EMBEDDED &&
        !engine::HttpClient::IsValidBaseUrl(options.backend)) {
        std::cerr << "--backend: expected embedded or http(s)://HOST:PORT, not \""
                  << options.backend << "\"" << std::endl;
        return 2;
    }

    engine::Random::Shared().Seed(options.seed != 0 ? options.seed : 0x5eed);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::sdl::DisplaySettings displaySettings;
    // The driver runs headless where there is no display; the player's game says there is none.
    displaySettings.headless =
        options.headless || (options.drive && engine::sdl::MissingDisplayReason().has_value());
    displaySettings.window.width = size->first;
    displaySettings.window.height = size->second;
    std::string noDisplay;
    std::unique_ptr<engine::sdl::SdlDisplay> display;
    try {
        display = engine::sdl::SdlDisplay::Create(displaySettings, &noDisplay);
    } catch (const std::exception& e) {
        std::cerr << "Cannot start the display: " << e.what() << std::endl;
        return 1;
    }
    if (display == nullptr) {
        std::cout << "No display available: " << noDisplay
                  << ". Run with --headless, or start it under a desktop session or Xvfb."
                  << std::endl;
        return 0;
    }

    // Driven, time is simulated: sounds are recorded for the driver, never sent to a device.
    auto audioOutput = OpenAudio(options.headless || options.drive);
    // Driven, time moves only when a driver command says so.
    engine::RealClock realClock;
    engine::ManualClock manualClock;
    engine::Clock& clock = options.drive ? static_cast<engine::Clock&>(manualClock)
                                         : static_cast<engine::Clock&>(realClock);
    std::unique_ptr<engine::AudioSystem> audio;
    try {
        audio = std::make_unique<engine::AudioSystem>(
            clock,
            engine::SoundBank::FromFile(engine::BuiltinAssetFolder() / "sounds" / "bank.json"),
            audioOutput.get());
    } catch (const std::exception& e) {
        std::cerr << "Cannot load the sounds: " << e.what() << std::endl;
        return 1;
    }

    engine::Engine engine(clock);
    // The window's events are pumped first; the UI platform then polls the input queue, sends
    // pointer events to the UI and lets popups take the back key (all in Stage::Input).
    engine.AddSystem(engine::Engine::Stage::Input, [&](engine::Engine& e) {
        if (!display->PumpEvents()) {
            e.RequestQuit();
        }
    });
    // The UI lays out in the 540x960 logical frame whatever the window's size.
    engine::views::UiPlatform ui(engine, display->fontMetrics());
    display->AttachInput(ui.input);
    // The window's minimise and focus changes pause and resume the game (its backend clock is
    // corrected on resume).
    display->OnApplicationPause([&engine](bool paused) { engine.SetApplicationPaused(paused); });
    // 2D physics (the minigames' worlds), stepped in the engine's fixed step.
    engine::physics2d::PhysicsWorld2D physics;
    physics.Install(engine);
    scenes::RegisterGameArt(display->sprites());
    engine::DrawList frame;
    // The shown scene draws its world under the UI through its hooks.
    engine.AddSystem(engine::Engine::Stage::Render, [&](engine::Engine& e) {
        frame.Clear();
        if (const engine::SceneHooks* hooks = e.currentHooks(); hooks && hooks->renderWorld) {
            hooks->renderWorld(frame, display->fontMetrics());
        }
        ui.ui.Render(frame);
        display->Present(frame);
    });

    // The player's preferences and saved record live in the data folder.
    const engine::DataFolder dataFolder = engine::DataFolder::Open(
        options.dataDir.empty() ? std::nullopt
                                : std::optional<std::filesystem::path>(options.dataDir));
    engine::PreferenceStore prefs(dataFolder.root());
    // The backend (embedded, or a server named by --backend), the analytics log and the event
    // log the driver reads; the board scene signs in with this device's id.
    engine::driver::EventLog events;
    BackendComms::BackendSettings backendSettings;
    backendSettings.backend = options.backend;
    backendSettings.social = options.social;
    backendSettings.dataFolder = dataFolder.root();
    backendSettings.assetsFolder = engine::BuiltinAssetFolder();
    // The embedded service keeps the game's time: the device's clock, or the driver's
    // simulated one, so that a driven session's server and device clocks agree.
    backendSettings.embeddedService.clock = [&clock] { return clock.UtcMilliseconds() / 1000; };
    std::unique_ptr<BackendComms::BackendConnection> connection;
    try {
        connection =
            std::make_unique<BackendComms::BackendConnection>(engine.dispatcher(), backendSettings);
    } catch (const std::exception& e) {
        std::cerr << "Cannot open the backend: " << e.what() << std::endl;
        return 1;
    }
    engine::Analytics analytics(dataFolder, clock, &events);
    // Driven, every background answer lands before the next simulated frame, so a script
    // plays the same way on every run.
    if (options.drive) {
        engine.AddSystem(engine::Engine::Stage::Input, [](engine::Engine&) {
            if (!engine::WorkerThread::WaitUntilAllIdle()) {
                engine::Log::Warning("Background work still running after 30 s");
            }
        });
    }
    // The system browser opens addresses for a player at a window; headless and driven runs
    // only record them (the driver's `events` shows them, kind "url").
    std::unique_ptr<engine::UrlOpener> urlOpener;
    if (display->windowed() && !options.drive) {
        urlOpener = std::make_unique<engine::sdl::SdlUrlOpener>();
    } else {
        urlOpener = std::make_unique<engine::RecordingUrlOpener>(&events);
    }
    // The same for the clipboard: the desktop's at a window, else kept in memory (kind
    // "clipboard" in the driver's `events`).
    std::unique_ptr<engine::Clipboard> clipboard;
    if (display->windowed() && !options.drive) {
        clipboard = std::make_unique<engine::sdl::SdlClipboard>();
    } else {
        clipboard = std::make_unique<engine::MemoryClipboard>(&events);
    }
    // What outlives every scene change: the signed-in session and the services scenes use.
    scenes::GameSessionSettings sessionSettings;
    sessionSettings.assetFolder = engine::BuiltinAssetFolder();
    sessionSettings.dataFolder = dataFolder.root();
    sessionSettings.client = &connection->client();
    sessionSettings.prefs = &prefs;
    sessionSettings.analytics = &analytics;
    sessionSettings.events = &events;
    sessionSettings.urlOpener = urlOpener.get();
    sessionSettings.clipboard = clipboard.get();
    sessionSettings.social = &connection->social();
    sessionSettings.deviceId = engine::DeviceUniqueIdentifier(dataFolder);
    sessionSettings.probeUrl = connection->probeUrl();
    static const engine::sdl::SdlImageDecoder pictureDecoder;
    sessionSettings.media = &connection->media();
    sessionSettings.imageDecoder = &pictureDecoder;
    sessionSettings.sprites = &display->sprites();
    scenes::GameSession session(sessionSettings);
    // The game's scenes (the first is where it starts by default), the UI gallery, and any
    // the caller adds.
    scenes::RegisterGameScenes(engine.scenes(), ui.popups, session);
    gallery::RegisterGalleryScene(engine.scenes(), ui.popups);
    if (extraScenes) {
        extraScenes(engine.scenes(), ui.popups);
    }
    const std::string firstScene =
        options.scene.empty() ? *engine.scenes().NameAt(0) : options.scene;
    if (!engine.scenes().Has(firstScene)) {
        std::cerr << "--scene: no scene named \"" << firstScene << "\"" << std::endl;
        return 2;
    }
    engine.LoadSceneNow(firstScene);
    engine::Log::Info(std::string("quorvale running ") +
                      (display->windowed() ? "in a window" : "headless") + ", backend " +
                      options.backend);

    if (options.drive) {
        engine::driver::Driver driver({engine, manualClock, ui.input, ui.ui, &ui.popups, &events,
                                       [&display](const std::string& file, std::string* error) {
                                           return display->Screenshot(file, error);
                                       }});
        // `state` and `click` ask the shown scene's hooks, so they follow scene changes.
        driver.Run(std::cin, std::cout);
        engine::Log::Info("quorvale stopped");
        return 0;
    }

    // The window paces itself (vsync, or its own 60 fps cap); headless, the loop does.
    const auto framePeriod = std::chrono::microseconds(16667);
    auto nextFrame = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && interrupted == 0) {
        engine.RunFrame();
        if (!display->windowed()) {
            nextFrame += framePeriod;
            std::this_thread::sleep_until(nextFrame);
        }
        if (options.runSeconds > 0 && engine.time().realtimeSinceStartup() >= options.runSeconds) {
            break;
        }
    }
    engine::Log::Info("quorvale stopped");
    return 0;
}
