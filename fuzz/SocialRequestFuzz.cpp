// Requests reaching the social network's identity provider, and the tokens it and the backend
// read: whatever arrives, the provider answers a JSON object, an error with its message, and
// a status it names; a token it did not sign never verifies. The first byte picks the route
// (and, for the graph, whether a valid token rides along); the rest is the body, the query or
// the token.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/crypto/SocialToken.h"
#include "server/social/IdentityProvider.h"

namespace {

struct World {
    std::filesystem::path folder;
    std::unique_ptr<server::social::IdentityProvider> provider;
    std::string token;

    World() {
        folder = std::filesystem::temp_directory_path() /
                 ("quorvale-social-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        server::social::ProviderOptions options;
        options.passwordCost = server::crypto::PasswordCost::Minimum();
        options.clock = [] { return std::int64_t{1797981326}; };
        provider =
            std::make_unique<server::social::IdentityProvider>(folder / "social.db", options);
        const std::string user = provider->AddUser({"fuzzer", "secret1", "Fuzz", "f@x.example"});
        token = provider->MintToken(user, "quorvale-game", {"public_profile", "email"}, 3600);
    }
    ~World() {
        provider.reset();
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
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    server::social::ProviderAnswer answer;
    switch (data[0] % 6) {
        case 0:
            answer = world.provider->Handle("POST", "/signup", "", rest);
            break;
        case 1:
            answer = world.provider->Handle("POST", "/oauth/access_token", "", rest);
            break;
        case 2:
            answer = world.provider->Handle("GET", "/me?" + rest, "Bearer " + world.token, "");
            break;
        case 3:
            answer = world.provider->Handle("GET", "/me?fields=email", "Bearer " + rest, "");
            break;
        case 4:
            answer = world.provider->Handle("GET", "/app?" + rest, "", "");
            break;
        default: {
            // The backend's check of a token: only the provider's own signature passes.
            const server::crypto::SocialTrust trust{world.provider->publicKeyHex(),
                                                    world.provider->issuer(), "quorvale-game"};
            if (server::crypto::VerifySocialToken(trust, rest, 1797981326).ok() &&
                rest != world.token) {
                std::abort();
            }
            return 0;
        }
    }
    const auto body = nlohmann::json::parse(answer.body, nullptr, false);
    if (!body.is_object() || answer.status < 200 || answer.status > 599) {
        std::abort();
    }
    if (answer.status != 200 &&
        !body.value("error", nlohmann::json()).value("message", nlohmann::json()).is_string()) {
        std::abort();  // every refusal says why
    }
    return 0;
}
