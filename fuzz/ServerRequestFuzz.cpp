// Request bodies reaching the backend service: whatever the body, every operation answers a
// JSON envelope whose code is its HTTP status. The first byte picks the operation and whether
// the call carries a valid session ticket; the rest is the body.
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "server/Service.h"
#include "server/crypto/SocialToken.h"
#include "server/store/SqliteStore.h"

namespace {

// The selector byte indexes this table modulo its 20 entries, so adding, removing or reordering
// names changes which operation a stored corpus file reaches. The last name exercises the answer
// to an operation unknown to the service.
const char* const kOperations[] = {"LoginWithEmailAddress",
                                   "RegisterPlayFabUser",
                                   "LoginWithCustomID",
                                   "LoginWithAndroidDeviceID",
                                   "LoginWithFacebook",
                                   "SendAccountRecoveryEmail",
                                   "AddUsernamePassword",
                                   "GetAccountInfo",
                                   "GetPlayerProfile",
                                   "AddOrUpdateContactEmail",
                                   "UpdateUserTitleDisplayName",
                                   "GetFriendsList",
                                   "GetTime",
                                   "GetTitleData",
                                   "GetUserData",
                                   "UpdateUserData",
                                   "ExecuteCloudScript",
                                   "UpdatePlayerStatistics",
                                   "WritePlayerEvent",
                                   "NoSuchOperation"};

// One backend shared by the inputs of a process: accounts and data written by one input are still
// there for the next.
struct World {
    std::filesystem::path folder;
    std::unique_ptr<server::store::SqliteStore> store;
    std::unique_ptr<server::Service> service;
    std::string ticket;

    World() {
        // The process id keeps fuzz processes running side by side out of each other's database.
        folder = std::filesystem::temp_directory_path() /
                 ("quorvale-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        server::store::SqliteOptions options;
        options.path = (folder / "backend.db").string();
        store = std::make_unique<server::store::SqliteStore>(options);
        server::Settings settings;
        settings.passwordCost = server::crypto::PasswordCost::Minimum();
        // A clock that stands still gives the same body the same time on each run.
        settings.clock = [] { return std::int64_t{1797981326}; };
        service = std::make_unique<server::Service>(*store, settings);
        // A trusted social network, so that LoginWithFacebook reads its tokens all the way.
        const server::crypto::SocialKeyPair network = server::crypto::NewSocialKeyPair();
        // Only the public half of the key pair is kept; the private half ends with this
        // constructor.
        store->Write([&](server::store::Transaction& tx) {
            tx.SetSetting(server::SOCIAL_PUBLIC_KEY_SETTING, network.publicKeyHex);
            tx.SetSetting(server::SOCIAL_ISSUER_SETTING, "https://social.quorvale.example");
            tx.SetSetting(server::SOCIAL_AUDIENCE_SETTING, "quorvale-game");
        });
        // This sign-in creates the account whose ticket the inputs borrow. If it fails, the parse
        // or the string conversion throws, so no input runs without a ticket.
        const auto login =
            service->Handle({"LoginWithCustomID", "",
                             R"({"TitleId":"QRV1","CustomId":"fuzz","CreateAccount":true})", ""});
        ticket = nlohmann::json::parse(login.body)["data"]["SessionTicket"].get<std::string>();
    }
    // The service was built on a reference to the store, so it goes first; the store goes before
    // the folder that holds its file. The error_code overload keeps a failed removal from throwing
    // out of the destructor.
    ~World() {
        service.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    if (size == 0) {
        return 0;
    }
    const std::size_t count = sizeof kOperations / sizeof kOperations[0];
    // For 0x85 the low seven bits give 5, SendAccountRecoveryEmail, and the top bit adds the
    // ticket.
    const char* operation = kOperations[(data[0] & 0x7f) % count];
    const std::string ticket = (data[0] & 0x80) != 0 ? world.ticket : std::string();
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const server::Answer answer = world.service->Handle({operation, ticket, body, ""});
    // With exceptions off, text that is not JSON parses to a discarded value, which fails the
    // object test below. A missing code reads as 0 and so differs from a real HTTP status.
    const auto envelope = nlohmann::json::parse(answer.body, nullptr, false);
    if (!envelope.is_object() || envelope.value("code", 0) != answer.httpStatus) {
        std::abort();  // every answer is the envelope, with its status inside
    }
    return 0;
}

#ifdef QUORVALE_LIBFUZZER
// Supplied by libFuzzer, hence declared only in builds that link it.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// One mutation in eight is structural: a value of the body is wrapped in a run of arrays or
// objects from one to 65,536 deep, nesting that byte-wise mutation never builds on its own.
// The rest are libFuzzer's own (with the dictionary of fields and functions).
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    // Seeding from libFuzzer's own seed makes a mutation repeatable.
    std::minstd_rand random(seed);
    if (size > 2 && random() % 8 == 0) {
        std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
        std::vector<std::size_t> valueStarts;
        for (std::size_t i = 0; i < body.size(); ++i) {
            // A plain scan of the text, so a colon inside a string counts as well.
            if (body[i] == ':' || body[i] == '[') {
                valueStarts.push_back(i + 1);
            }
        }
        const bool objects = random() % 2 == 0;
        const std::string open = objects ? "{\"a\":" : "[";
        // An object level costs 5 + 1 bytes and an array level 1 + 1.
        const std::size_t levelBytes = open.size() + 1;
        std::size_t depth = std::size_t{1} << (random() % 17);
        // Keeps the grown input within maxSize: from 100 bytes with a limit of 4096, objects stop
        // at 3996 / 6 = 666 levels. Depth 0 falls through to the ordinary mutation.
        depth = std::min(depth, (maxSize - size) / levelBytes);
        if (!valueStarts.empty() && depth > 0) {
            const std::size_t at = valueStarts[random() % valueStarts.size()];
            std::size_t end = body.find_first_of(",}]", at);
            if (end == std::string::npos) {
                end = body.size();
            }
            std::string opening;
            opening.reserve(depth * open.size());
            for (std::size_t i = 0; i < depth; ++i) {
                opening += open;
            }
            // The closers go in first, since inserting at the earlier position would shift end.
            // With two arrays, {"A":1} has at = 5 and end = 6 and becomes {"A":[[1]]}.
            body.insert(end, std::string(depth, objects ? '}' : ']'));
            body.insert(at, opening);
            // The selector byte stays as it was, so the operation does not change.
            std::memcpy(data + 1, body.data(), body.size());
            return body.size() + 1;
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
#endif
