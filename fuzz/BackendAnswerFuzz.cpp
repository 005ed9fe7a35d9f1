// Answers reaching the game from its backend: whatever the answer, every client call ends in
// exactly one of its two callbacks, with bounded error texts, and nothing crashes. The first
// byte picks the call, the second the HTTP status (0: the service was not reached); the rest is
// the answer's body. A server function's result is read on by the game's own readers too.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendTransport.h"
#include "game/backend/PushedChanges.h"
#include "game/player/PlayerInventory.h"

namespace {

using namespace BackendComms;

// Answers every request at once with the fuzzer's answer.
class FixedAnswerTransport final : public BackendTransport {
public:
    void Send(const std::string&, std::string, std::string, Done done) override { done(answer); }
    TransportAnswer answer;
};

constexpr int STATUSES[] = {200, 200, 200, 200, 400, 401, 404, 413, 429, 500, 503, 0};
constexpr int CALLS = 19;

struct Outcome {
    int results = 0;
    int errors = 0;
};

void Check(const BackendError& error) {
    // The texts of a refusal are bounded, however long the answer's texts were.
    if (error.error.size() > 200 || error.errorMessage.size() > 400) {
        std::abort();
    }
}

void Call(BackendClient& client, int which, Outcome& out) {
    const auto fail = [&out](const BackendError& e) {
        Check(e);
        ++out.errors;
    };
    const auto ok = [&out](const auto&) { ++out.results; };
    switch (which) {
        case 0:
            client.LoginWithEmailAddress("a@b.c", "password", ok, fail);
            break;
        case 1:
            client.RegisterPlayFabUser("a@b.c", "password", "name", ok, fail);
            break;
        case 2:
            client.LoginWithCustomID("custom", true, ok, fail);
            break;
        case 3:
            client.LoginWithAndroidDeviceID("device", true, ok, fail);
            break;
        case 4:
            client.LoginWithFacebook("token", true, ok, fail);
            break;
        case 5:
            client.SendAccountRecoveryEmail("a@b.c", ok, fail);
            break;
        case 6:
            client.AddUsernamePassword("name", "a@b.c", "password", ok, fail);
            break;
        case 7:
            client.GetAccountInfo("", ok, fail);
            break;
        case 8:
            client.GetPlayerProfile("P1", ok, fail);
            break;
        case 9:
            client.AddOrUpdateContactEmail("a@b.c", ok, fail);
            break;
        case 10:
            client.UpdateUserTitleDisplayName("name", ok, fail);
            break;
        case 11:
            client.GetFriendsList(ok, fail);
            break;
        case 12:
            client.GetTime(ok, fail);
            break;
        case 13:
            client.GetTitleData({"mutables", "version"}, ok, fail);
            break;
        case 14:
            client.GetUserData({"SaveData", "RewardsTimestamp"}, ok, fail);
            break;
        case 15:
            client.UpdateUserData({{"SaveData", "{}"}}, ok, fail);
            break;
        case 16:
            client.UpdatePlayerStatistics({{"level", 3}}, ok, fail);
            break;
        case 17:
            client.WritePlayerEvent("event", "{}", ok, fail);
            break;
        default:
            // The pushed changes are the server function result the game reads itself.
            client.ExecuteCloudScript(
                "PlayFabSendToFrontendSpecificPlayer", "", false,
                [&out](const CloudScriptResult& r) {
                    ++out.results;
                    PlayerInventory inventory(3, 0, 100);
                    if (HasPushedChanges(r.functionResult)) {
                        ApplyPushedChanges(r.functionResult, &inventory);
                    }
                },
                fail);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size < 2) {
        return 0;
    }
    auto transport = std::make_unique<FixedAnswerTransport>();
    FixedAnswerTransport* answers = transport.get();
    answers->answer.status = STATUSES[data[1] % std::size(STATUSES)];
    answers->answer.body.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (answers->answer.status == 0) {
        answers->answer.transportError = "connection refused";
    }
    BackendClient client(std::move(transport), "QRV1");
    Outcome out;
    Call(client, data[0] % CALLS, out);
    if (out.results + out.errors != 1) {
        std::abort();  // every call ends in exactly one callback
    }
    return 0;
}
