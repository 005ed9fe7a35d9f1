#pragma once
// What every driver test stands on: a temporary folder of its own (removed afterwards), a
// session of the real game binary in it, and the requests each journey sends. A test that
// opened a session expects the game to quit cleanly when it ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/driver/DriverSession.h"

namespace driver_tests {

class DriverTestBase : public ::testing::Test {
protected:
    // `prefix` names the test's folder, with the process and the test's name after it.
    explicit DriverTestBase(const std::string& prefix);
    ~DriverTestBase() override;

    void Open(const std::string& scene, int seed = 7, const std::string& binary = QUORVALE_BINARY);
    // Opens the board with `seed` for a new player, who chooses the dog and closes the
    // tutorial; the board is then at rest.
    void StartNewPlayer(int seed);

    static void Expect(const nlohmann::json& answer) {
        ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    }
    nlohmann::json State() { return session_->Send({{"cmd", "state"}}); }
    bool Active(const std::string& name) { return session_->FindName(name)["active"] == true; }
    // Clicks and lets the screens settle for `settle` seconds.
    void Click(const std::string& name, double settle = 0.6);
    // Answers the path of the node that took the click.
    std::string ClickPath(const std::string& path, double settle = 0.6);
    void ClickPopup(const std::string& popup, int button = 0, double settle = 1.0);
    // Answers the top of what `state` shows open: a popup by its first button, the journey or
    // a content view by its close button. False when nothing is open.
    bool CloseWhatIsOpen(const nlohmann::json& state);
    // Writes the frame as `name`.png and checks it is a whole 540x960 picture. With
    // $QUORVALE_KEEP_SHOTS naming a folder, the picture is copied there for a person to see.
    void Screenshot(const std::string& name);

    std::filesystem::path folder_;
    std::unique_ptr<DriverSession> session_;
    // Given to every game `Open` starts, after the driver's own arguments.
    std::vector<std::string> gameArgs_;
};

}  // namespace driver_tests
