/*
 * Runs a real backend service, a client and a board scene on a manual clock, so tests can follow a
 * request from the game code to the database and back. The client sends through a counting
 * transport that records the request, passes it on and counts it until its answer returns. Answers
 * are delivered while frames run, so a test steps them with RunUntil or Settle before it looks at
 * results. Scene pointers are null until BuildScene and again after DestroyScene. The user data
 * helpers go straight to the store and leave no trace in the request counts.
 */
#include "tests/game/backend/BackendFixture.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "server/store/Store.h"
#include "tests/game/support/AssetText.h"

namespace backendtest {

using BackendComms::BackendClient;
using BackendComms::BackendTransport;
using BackendComms::TransportAnswer;

void CountingTransport::Send(const std::string& operation, std::string body,
                             std::string sessionTicket, Done done) {
    // Copies the body, because the original is moved into the inner transport further down.
    SentRequest request{operation, body, {}};
    if (operation == "ExecuteCloudScript") {
        // With exceptions switched off, unreadable text gives a value that is no object, and the
        // function name simply stays empty.
        const auto parsed = nlohmann::json::parse(body, nullptr, false);
        if (parsed.is_object()) {
            request.functionName = parsed.value("FunctionName", "");
        }
    }
    sent_.push_back(std::move(request));
    ++*inFlight_;
    // Whether to hold is settled when the request is sent. An answer that arrives after
    // ReleaseHeld for a request sent under the hold still goes to the held list, so let the
    // answers come in first.
    const bool hold = !heldOperation_->empty() && *heldOperation_ == operation;
    // The callback captures the shared counter and list rather than this object, so it does not
    // depend on the transport's lifetime.
    inner_->Send(operation, std::move(body), std::move(sessionTicket),
                 [count = inFlight_, held = hold ? held_ : nullptr,
                  done = std::move(done)](TransportAnswer answer) mutable {
                     // A held answer counts as arrived, so Settle does not wait for it.
                     --*count;
                     if (held) {
                         held->push_back([done = std::move(done), answer = std::move(answer)] {
                             done(answer);
                         });
                         return;
                     }
                     done(std::move(answer));
                 });
}

void CountingTransport::ReleaseHeld() {
    // The hold is lifted first, so requests that the released answers send are not held in turn.
    heldOperation_->clear();
    // The list is moved out before the answers run, because an answer may set off new requests
    // while the loop is going.
    auto answers = std::move(*held_);
    held_->clear();
    for (auto& answer : answers) {
        answer();
    }
}

// Matches either name, so "ExecuteCloudScript" counts the calls to every server function and a
// function's name counts just its own. Take sent().size() as the start index to count what
// follows.
int CountingTransport::Count(const std::string& operationOrFunction, std::size_t since) const {
    int count = 0;
    for (std::size_t i = since; i < sent_.size(); ++i) {
        if (sent_[i].operation == operationOrFunction ||
            sent_[i].functionName == operationOrFunction) {
            ++count;
        }
    }
    return count;
}

int CountingTransport::CountUserDataWrites(const std::string& key, std::size_t since) const {
    int count = 0;
    for (std::size_t i = since; i < sent_.size(); ++i) {
        if (sent_[i].operation != "UpdateUserData") {
            continue;
        }
        const auto body = nlohmann::json::parse(sent_[i].body, nullptr, false);
        if (body.is_object() && body.contains("Data") && body["Data"].contains(key)) {
            ++count;
        }
    }
    return count;
}

BackendFixture::BackendFixture() {
    engine::Log::SetStderrEnabled(false);
    gametest::InstallShippedSeal();
    server::Settings settings;
    settings.passwordCost = server::crypto::PasswordCost::Minimum();
    // Read anew at each call, so a test moves the service's clock by assigning serverNow. The
    // value is atomic because the service can be working on another thread.
    settings.clock = [this] { return serverNow.load(); };
    backend = std::make_unique<BackendComms::EmbeddedBackend>(
        folder.path() / BackendComms::EmbeddedBackend::DATABASE_FILE_NAME, gametest::AssetRoot(),
        settings);
    std::filesystem::create_directories(folder.path() / "device");
    prefs = std::make_unique<engine::PreferenceStore>(folder.path() / "device");
    UseTransport(InProcess());
    playerId = SignIn(*client);
}

BackendFixture::~BackendFixture() {
    // The scene's components hold plain pointers to the client and the preference store, so the
    // scene goes first.
    DestroyScene();
    client.reset();
    engine::Log::SetStderrEnabled(true);
}

std::unique_ptr<BackendTransport> BackendFixture::InProcess(
    BackendComms::ServiceEndpoint endpoint) {
    return std::make_unique<BackendComms::InProcessBackendTransport>(
        engine.dispatcher(), endpoint ? std::move(endpoint) : backend->Endpoint());
}

// The new client has no ticket, and the request record starts empty, so indexes taken before the
// swap no longer apply.
void BackendFixture::UseTransport(std::unique_ptr<BackendTransport> inner) {
    auto counting = std::make_unique<CountingTransport>(std::move(inner));
    transport = counting.get();
    client = std::make_unique<BackendClient>(std::move(counting), "QRV1");
    if (frontBack != nullptr) {
        // A live scene must be pointed at the new client, since the old one has just been
        // destroyed.
        frontBack->client = client.get();
    }
}

std::string BackendFixture::SignIn(BackendClient& signingClient, const std::string& customId) {
    std::string id;
    bool failed = false;
    signingClient.LoginWithCustomID(
        customId, true, [&](const BackendComms::LoginResult& r) { id = r.playFabId; },
        [&](const BackendComms::BackendError&) { failed = true; });
    // Either callback ends the wait. After a refusal the test is marked failed and the returned id
    // is empty.
    RunUntil([&] { return !id.empty() || failed; });
    EXPECT_FALSE(failed) << "sign-in failed";
    return id;
}

void BackendFixture::BuildScene() {
    scene = &engine.CreateScene("MainGameBoard");
    engine::GameObject& netM = scene->CreateObject("netM");
    // Inactive while its fields are filled, so that the component does not start up with its
    // client and preferences unset. The game manager below is built the same way.
    netM.SetActive(false);
    frontBack = &netM.AddComponent<BackendComms::FrontBackInterface>();
    frontBack->client = client.get();
    frontBack->prefs = prefs.get();
    frontBack->updatePrompt = &prompt;
    netM.SetActive(true);

    engine::GameObject& manager = scene->CreateObject("GameManager");
    manager.SetActive(false);
    gm = &manager.AddComponent<GameManager>();
    gm->netM = &netM;
    gm->jsonDataFile = gametest::ReadAsset("content/gamedata.json");
    gm->prefs = prefs.get();
    gm->cloudSave = frontBack;
    manager.SetActive(true);
    // One frame so every component has started (the auto-save routine among them) before a
    // test asks for anything: otherwise whether an answer lands before or after that first
    // frame would depend on how fast the worker thread is.
    engine.StepFrames(clock, 1, 0.0);
}

void BackendFixture::DestroyScene() {
    // Lets the destructor call this again after a test has already taken its scene down.
    if (scene == nullptr) {
        return;
    }
    engine.UnloadScene(*scene);
    engine.StepFrames(clock, 1, 0.0);
    scene = nullptr;
    frontBack = nullptr;
    gm = nullptr;
}

void BackendFixture::RunUntil(const std::function<bool()>& done) {
    // The guard only keeps a broken test from hanging; answers come as fast as the worker.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the awaited answer never came";
        engine.StepFrames(clock, 1, 0.0);
        std::this_thread::yield();
    }
}

void BackendFixture::Settle() {
    // Two quiet frames in a row: an answer handled in the first may only send its follow-up
    // request from a routine in the next.
    int quiet = 0;
    // The condition is tested before a frame runs. With nothing under way the first test gives 1,
    // one frame passes and the second gives 2; an open request puts the count back to 0.
    RunUntil([&] {
        quiet = (transport->inFlight() == 0 && engine.dispatcher().Pending() == 0) ? quiet + 1 : 0;
        return quiet >= 2;
    });
}

std::string BackendFixture::SaveText(const PlayerData& record, std::int64_t lw) {
    const std::int64_t clockBefore = frontBack->serverUnixTime;
    // The saved text takes its write time from the interface's clock, which is borrowed for the
    // call and then put back. BuildScene must have run.
    frontBack->serverUnixTime = lw;
    std::string text = record.WrapAndToJson();
    frontBack->serverUnixTime = clockBefore;
    return text;
}

void BackendFixture::PutBackendUserData(const std::string& key, const std::string& value) {
    backend->store().Write([&](server::store::Transaction& tx) {
        tx.SetUserData(playerId, key, server::store::DataEntry{value, serverNow.load(), "Private"});
        // The data version is raised in the same transaction as the value.
        tx.BumpUserDataVersion(playerId);
    });
}

std::string BackendFixture::BackendUserData(const std::string& key) {
    // Stays empty for a missing key, so the caller cannot tell that from a stored empty text.
    std::string value;
    backend->store().Read([&](server::store::Transaction& tx) {
        auto data = tx.UserData(playerId, {key});
        auto found = data.find(key);
        if (found != data.end()) {
            value = found->second.value;
        }
    });
    return value;
}

PlayerData BackendFixture::BackendRecord() {
    PlayerData record;
    record.UnwrapAndLoadFromJson(BackendUserData("SaveData"));
    return record;
}

}  // namespace backendtest
