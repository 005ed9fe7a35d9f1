#pragma once
// Runs the real game binary with --headless --drive on a scene and talks to it: one JSON
// request line in, one JSON answer line out. The child's standard error (its log) goes to a
// file in the test's temporary folder. The session quits the game when it ends.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace driver_tests {

class DriverSession {
public:
    // `seed` seeds the game's random source, so a seed replays the same dice. `binary` is the
    // game program to run: the game itself unless a test names a program of its own. `extra`
    // follows the driver's own arguments (a backend, for one). An empty `scene` starts where the
    // game starts by itself.
    DriverSession(const std::string& scene, const std::filesystem::path& folder, int seed = 7,
                  const std::string& binary = QUORVALE_BINARY,
                  const std::vector<std::string>& extra = {});
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // Sends `request` and returns the answer (a JSON object).
    nlohmann::json Send(const nlohmann::json& request);
    nlohmann::json SendLine(const std::string& line);
    // Shorthands.
    nlohmann::json Advance(double seconds) {
        return Send({{"cmd", "advance"}, {"seconds", seconds}});
    }
    nlohmann::json ClickName(const std::string& name) {
        return Send({{"cmd", "click"}, {"name", name}});
    }
    nlohmann::json FindName(const std::string& name);  // the first node of that name
    std::vector<std::string> Popups();
    int ExitCode();
    // The game's process id, while the session runs (for benchmarks that read its figures).
    pid_t pid() const { return child_; }

private:
    pid_t child_ = -1;
    FILE* toChild_ = nullptr;
    FILE* fromChild_ = nullptr;
    int exitCode_ = -1;
};

// The width and height a PNG file declares in its header; {0, 0} when it is not a PNG.
std::array<std::uint32_t, 2> PngSize(const std::filesystem::path& file);

}  // namespace driver_tests
