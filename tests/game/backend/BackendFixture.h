#pragma once
// A board scene's backend side, as the game runs it, for tests: the in-process backend (the
// real service library on a real SQLite file in a temporary folder, seeded from the shipped
// title data, with a clock the test sets), the backend client over a transport that counts
// and records its requests, a preference store in the same folder, a player signed in, and a
// scene with the backend interface and a game manager wired to both. Time is the manual clock;
// `Settle` runs frames that take no time until every answer is in.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/backend/BackendClient.h"
#include "game/backend/EmbeddedBackend.h"
#include "game/backend/FrontBackInterface.h"
#include "game/core/GameManager.h"
#include "tests/game/support/GameFixture.h"

namespace backendtest {

// One request as the client sent it.
struct SentRequest {
    std::string operation;
    std::string body;
    std::string functionName;  // ExecuteCloudScript only
};

// Passes requests to another transport and keeps count of the answers still to come. It can
// hold back the answers of one operation, to hand them over later in another order.
class CountingTransport final : public BackendComms::BackendTransport {
public:
    explicit CountingTransport(std::unique_ptr<BackendComms::BackendTransport> inner)
        : inner_(std::move(inner)) {}
    void Send(const std::string& operation, std::string body, std::string sessionTicket,
              Done done) override;

    int inFlight() const { return *inFlight_; }
    // Keeps the answers of `operation` from now on until ReleaseHeld hands them over.
    void Hold(const std::string& operation) { *heldOperation_ = operation; }
    std::size_t heldCount() const { return held_->size(); }
    void ReleaseHeld();
    const std::vector<SentRequest>& sent() const { return sent_; }
    // How many requests of this operation (or server function) were sent from index `since`.
    int Count(const std::string& operationOrFunction, std::size_t since = 0) const;
    // The same, for "UpdateUserData" requests that write `key`.
    int CountUserDataWrites(const std::string& key, std::size_t since = 0) const;

private:
    std::unique_ptr<BackendComms::BackendTransport> inner_;
    std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
    std::shared_ptr<std::string> heldOperation_ = std::make_shared<std::string>();
    std::shared_ptr<std::vector<std::function<void()>>> held_ =
        std::make_shared<std::vector<std::function<void()>>>();
    std::vector<SentRequest> sent_;
};

// Records what the update check asked the popup to show.
class RecordingUpdatePrompt final : public BackendComms::UpdatePrompt {
public:
    void ShowUpdateGame(const std::string& storePage) override { shown.push_back(storePage); }
    std::vector<std::string> shown;
};

class BackendFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t SERVER_START = 1'800'000'000;

    BackendFixture();
    ~BackendFixture() override;

    // A client over this transport, signed in with the custom id; answers the player id.
    std::string SignIn(BackendComms::BackendClient& signingClient,
                       const std::string& customId = "device-1");
    // The in-process transport to the fixture's backend, optionally through `endpoint`.
    std::unique_ptr<BackendComms::BackendTransport> InProcess(
        BackendComms::ServiceEndpoint endpoint = nullptr);
    // Replaces the client (and its counting transport) with one over `transport`.
    void UseTransport(std::unique_ptr<BackendComms::BackendTransport> transport);

    // The board scene's backend objects: the interface and a game manager wired to it.
    void BuildScene();
    void DestroyScene();

    // Zero-time frames until no request is under way and nothing waits to be delivered.
    void Settle();
    // Zero-time frames until `done` holds.
    void RunUntil(const std::function<bool()>& done);

    // The record's saved text with the write time `lw` (the backend clock while it is made).
    std::string SaveText(const PlayerData& record, std::int64_t lw);
    void PutBackendUserData(const std::string& key, const std::string& value);
    std::string BackendUserData(const std::string& key);
    // The record the backend holds as "SaveData".
    PlayerData BackendRecord();

    engine::ScopedLogCapture log;
    gametest::TempFolder folder;
    std::atomic<std::int64_t> serverNow{SERVER_START};
    engine::ManualClock clock{SERVER_START * 1000};
    engine::Engine engine{clock};
    std::unique_ptr<BackendComms::EmbeddedBackend> backend;
    CountingTransport* transport = nullptr;  // owned by the client
    std::unique_ptr<BackendComms::BackendClient> client;
    std::unique_ptr<engine::PreferenceStore> prefs;
    RecordingUpdatePrompt prompt;
    std::string playerId;

    engine::Scene* scene = nullptr;
    BackendComms::FrontBackInterface* frontBack = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace backendtest
