#pragma once
// What an operator can set on the backend service. Defaults are the production values; tests
// lower the password cost and drive the clock by hand.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/crypto/PasswordHasher.h"
#include "server/limits/CounterStore.h"
#include "server/limits/Limits.h"
#include "server/store/Store.h"

namespace server::monitor {
class ServiceMetrics;
class ServerLog;
}  // namespace server::monitor

namespace server {

// The social network the service trusts for LoginWithFacebook, kept in the database's settings
// (`admin trust-social-provider`): the provider's Ed25519 public key (hex), its issuer name and
// the game's application id there (the tokens' audience). Without all three, social sign-in is
// refused.
inline constexpr const char* SOCIAL_PUBLIC_KEY_SETTING = "social_public_key";
inline constexpr const char* SOCIAL_ISSUER_SETTING = "social_issuer";
inline constexpr const char* SOCIAL_AUDIENCE_SETTING = "social_audience";

struct Settings {
    // The one title this service serves; sign-in and registration name it.
    std::string titleId = "QRV1";
    std::int64_t ticketLifetimeSeconds = 24 * 60 * 60;
    std::int64_t recoveryTokenLifetimeSeconds = 60 * 60;
    // How long player events are kept before housekeeping removes them (0: kept for ever).
    std::int64_t playerEventRetentionSeconds = 3 * 24 * 60 * 60;
    crypto::PasswordCost passwordCost = crypto::PasswordCost::Interactive();
    std::size_t parallelPasswordHashes = 4;
    limits::Limits limits;
    // Where the rate limits count; the service's own database when not set, so servers that
    // share one database share their counters.
    std::shared_ptr<limits::CounterStore> counters;
    // A new account's starting balances and how fast honest play can raise them: a reported
    // balance may exceed the last report (or, for the first one, the start) by at most
    // `balanceGainPerReport` (what one save can bring: a roll past GO with rent) plus
    // `balanceGainPerHour` for the time since, plus what pushed changes delivered.
    store::Balances startingBalances{5000, 10, 3};
    store::Balances balanceGainPerReport{5000, 10, 10};
    store::Balances balanceGainPerHour{60000, 20, 10};
    // Told after a mail was queued in the outbox (on the request's thread), so that a mailer
    // sends it now; may be empty (the mail waits in the outbox for the operator or a pass).
    std::function<void()> mailQueued;
    // Unix seconds; the system clock unless a test drives it.
    std::function<std::int64_t()> clock;
    // Where the service counts what it decides (refusals, rewards, orders) and logs its
    // failures; not owned, may be null (nothing counted; failures go to standard error).
    monitor::ServiceMetrics* metrics = nullptr;
    const monitor::ServerLog* log = nullptr;
};

}  // namespace server
