/*
 * Gives a test its own folder and game session, and plays by sending a click and then advancing
 * the game's time so that its effects can settle. Answers to these requests go through `Expect`,
 * which fails the test with the whole answer as its message. `Open` must run before any helper
 * that talks to the game, and `gameArgs_` must be filled before `Open`.
 */
#include "tests/driver/DriverTestBase.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace driver_tests {

using nlohmann::json;

// The process id keeps test programs running side by side apart, and the test's name separates
// tests within one. Anything left under the same name is cleared first.
DriverTestBase::DriverTestBase(const std::string& prefix) {
    folder_ = std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

// The game is ended before its folder goes, since its log and data live there.
DriverTestBase::~DriverTestBase() {
    if (session_) {
        EXPECT_EQ(session_->ExitCode(), 0);
        session_.reset();
    }
    std::filesystem::remove_all(folder_);
}

void DriverTestBase::Open(const std::string& scene, int seed, const std::string& binary) {
    session_ = std::make_unique<DriverSession>(scene, folder_, seed, binary, gameArgs_);
}

void DriverTestBase::StartNewPlayer(int seed) {
    Open("MainGameBoard", seed);
    Expect(session_->Advance(1.0));
    Click("dog");
    Click("Confirm", 1.0);
    Click("Close Tutorial");
    ASSERT_EQ(State()["state"], "IDLE");
}

void DriverTestBase::Click(const std::string& name, double settle) {
    Expect(session_->ClickName(name));
    Expect(session_->Advance(settle));
}

std::string DriverTestBase::ClickPath(const std::string& path, double settle) {
    const json answer = session_->Send({{"cmd", "click"}, {"path", path}});
    Expect(answer);
    Expect(session_->Advance(settle));
    const auto hit = answer.find("hit");
    // Empty when the answer has no `hit` or a null one.
    return hit != answer.end() && hit->is_string() ? hit->get<std::string>() : std::string();
}

void DriverTestBase::ClickPopup(const std::string& popup, int button, double settle) {
    Expect(session_->Send({{"cmd", "click"}, {"popup", popup}, {"button", button}}));
    Expect(session_->Advance(settle));
}

// Closes one thing per call, popups before views, so callers loop with a fresh state. A view "L1
// Content" is closed at "Board UI/Views/L1 Content View/Close".
bool DriverTestBase::CloseWhatIsOpen(const json& state) {
    if (!state["popups"].empty()) {
        ClickPopup(state["popups"][0]);
        return true;
    }
    if (!state["viewStack"].empty()) {
        const std::string top = state["viewStack"].back();
        if (top == "Tile Journey") {
            Click("Close Journey");
        } else {
            ClickPath("Board UI/Views/" + top + " View/Close");
        }
        return true;
    }
    return false;
}

void DriverTestBase::Screenshot(const std::string& name) {
    const std::filesystem::path file = folder_ / (name + ".png");
    Expect(session_->Send({{"cmd", "screenshot"}, {"file", file.string()}}));
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(PngSize(file), (std::array<std::uint32_t, 2>{540, 960})) << file;
    if (const char* keep = std::getenv("QUORVALE_KEEP_SHOTS")) {
        // The folder named must exist, or the copy throws; a picture from an earlier run is
        // replaced.
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace driver_tests
