#include <chrono>
#include <climits>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/quorvale-server/Commands.h"
#include "common/files/AssetFolder.h"
#include "server/Seed.h"
#include "server/Service.h"
#include "server/social/IdentityProvider.h"
#include "server/store/PgStore.h"
#include "server/store/SqliteBackup.h"
#include "server/store/SqliteStore.h"

namespace quorvale_server {
namespace {

using nlohmann::json;
using server::store::Transaction;

const char* MailStateName(server::store::MailState state) {
    switch (state) {
        case server::store::MailState::Sent:
            return "sent";
        case server::store::MailState::GivenUp:
            return "given up";
        case server::store::MailState::Waiting:
            break;
    }
    return "waiting";
}

// Wall-clock time in whole seconds, with the fraction cut off. Title data, pushed changes, seeding
// and token expiry take their times from here.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct AdminOptions {
    std::string key;
    std::string value;
    std::string file;
    bool internal = false;
    std::string player;
    std::string friendId;
    std::int64_t money = 0;
    std::int64_t rolls = 0;
    std::int64_t rides = 0;
    std::int64_t count = 0;
    std::int64_t limit = 50;
    std::string statistic = "GRAND PRIZE";
    std::string subject;
    std::string publicKey;
    std::string issuer;
    std::string audience = "quorvale-game";
    std::int64_t validSeconds = 3600;
    std::string backupFile;
};

// A postgresql:// URL opens the PostgreSQL store, anything else is a SQLite file.
std::unique_ptr<server::store::Store> OpenStore(const CommonOptions& common) {
    if (server::store::IsPostgresUrl(common.db)) {
        server::store::PgOptions options;
        options.url = common.db;
        options.connections = 1;
        return std::make_unique<server::store::PgStore>(options);
    }
    server::store::SqliteOptions options;
    options.path = common.db;
    options.fullSync = common.fullSync;
    options.connections = 1;
    return std::make_unique<server::store::SqliteStore>(options);
}

// The store is a temporary that lives until the end of the statement, so it is closed again before
// this returns. An exception thrown by the work passes through to the runner's caller.
void Write(const CommonOptions& common, const std::function<void(Transaction&)>& work) {
    OpenStore(common)->Write(work);
}

void Read(const CommonOptions& common, const std::function<void(Transaction&)>& work) {
    OpenStore(common)->Read(work);
}

// Backups of a PostgreSQL database are PostgreSQL's own (pg_dump, pg_basebackup).
void RefusePostgres(const CommonOptions& common, const char* command) {
    if (server::store::IsPostgresUrl(common.db)) {
        throw std::runtime_error(std::string(command) +
                                 " copies SQLite files; a PostgreSQL database is backed up and "
                                 "restored with PostgreSQL's tools (docs/server.md)");
    }
}

// A file path takes precedence over the inline value. With neither given the result is an empty
// text, and an empty file gives an empty text too.
std::string ValueOrFile(const AdminOptions& o) {
    if (o.file.empty()) {
        return o.value;
    }
    // Binary mode keeps the bytes as they are, with no line ending conversion.
    std::ifstream in(o.file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + o.file);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The options function is called at once, while the subcommand is being registered, so it may
// capture locals of AddAdminCommands by reference. The run function is only stored and is called
// after that function has returned, so it must own what it captures.
void Add(CLI::App& admin, const char* name, const char* help,
         const std::function<void(CLI::App&)>& options, std::function<void()> run,
         std::shared_ptr<std::function<void()>> chosen) {
    auto* sub = admin.add_subcommand(name, help);
    options(*sub);
    // The callback fires inside parsing, so it only records the work. Doing the work there would
    // let its exceptions escape before main's try block is reached.
    sub->callback([chosen, run] { *chosen = run; });
}

}  // namespace

Runner AddAdminCommands(CLI::App& app, std::shared_ptr<CommonOptions> common) {
    auto o = std::make_shared<AdminOptions>();
    auto chosen = std::make_shared<std::function<void()>>();
    auto* admin = app.add_subcommand("admin", "Read and change a backend database");
    admin->add_option("--db", common->db, "SQLite database file, or a postgresql:// URL")
        ->required();
    admin->require_subcommand(1);
    auto internalFlag = [o](CLI::App& s) {
        s.add_option("--key", o->key, "Title data key")->required();
        s.add_flag("--internal", o->internal, "Internal title data (never served to players)");
    };

    Add(
        *admin, "set-title-data", "Set a title data key from --value or --file",
        [&](CLI::App& s) {
            internalFlag(s);
            auto* v = s.add_option("--value", o->value, "The text");
            auto* f = s.add_option("--file", o->file, "A file holding the text");
            v->excludes(f);
        },
        [common, o] {
            std::string text = ValueOrFile(*o);
            Write(*common,
                  [&](Transaction& tx) { tx.SetTitleData(o->internal, o->key, text, Now()); });
        },
        chosen);
    Add(
        *admin, "get-title-data", "Print a title data key", internalFlag,
        [common, o] {
            Read(*common, [&](Transaction& tx) {
                auto data = tx.TitleData(o->internal, {o->key});
                if (data.empty()) {
                    throw std::runtime_error("no title data under " + o->key);
                }
                std::cout << data.begin()->second.value << '\n';
            });
        },
        chosen);
    Add(
        *admin, "push", "Queue a resource change for a player (applied at the next load)",
        [&](CLI::App& s) {
            s.add_option("--player", o->player, "Player id")->required();
            // The game applies 32-bit changes; a larger one could never arrive.
            const auto range = CLI::Range(std::int64_t{INT32_MIN}, std::int64_t{INT32_MAX});
            s.add_option("--money", o->money, "Change of Quorvale$")->check(range);
            s.add_option("--rolls", o->rolls, "Change of dice rolls")->check(range);
            s.add_option("--rides", o->rides, "Change of rides")->check(range);
        },
        [common, o] {
            Write(*common, [&](Transaction& tx) {
                if (!tx.FindAccount(server::store::AccountKey::PlayerId, o->player)) {
                    throw std::runtime_error("no player " + o->player);
                }
                tx.QueuePushed(o->player, {o->money, o->rolls, o->rides}, Now());
            });
        },
        chosen);
    Add(
        *admin, "set-stock", "Set the stock of a reward key (-1: unlimited)",
        [&](CLI::App& s) {
            s.add_option("--key", o->key, "Reward key")->required();
            s.add_option("--count", o->count, "Items left")->required();
        },
        [common, o] { Write(*common, [&](Transaction& tx) { tx.SetStock(o->key, o->count); }); },
        chosen);
    Add(
        *admin, "add-friend", "Make one player a friend of another",
        [&](CLI::App& s) {
            s.add_option("--player", o->player, "Player id")->required();
            s.add_option("--friend", o->friendId, "Friend's player id")->required();
        },
        [common, o] {
            Write(*common, [&](Transaction& tx) { tx.AddFriend(o->player, o->friendId); });
        },
        chosen);
    Add(
        *admin, "trust-social-provider",
        "Trust a social network's tokens for social sign-in (its public key and issuer)",
        [&](CLI::App& s) {
            s.add_option("--provider", o->file, "The identity provider's file (reads its key)");
            s.add_option("--public-key", o->publicKey, "The provider's Ed25519 public key, hex");
            s.add_option("--issuer", o->issuer, "The provider's issuer name");
            s.add_option("--audience", o->audience, "The game's application id there");
        },
        [common, o] {
            std::string key = o->publicKey;
            std::string issuer = o->issuer;
            if (!o->file.empty()) {
                server::social::IdentityProvider provider(o->file, {});
                key = provider.publicKeyHex();
                issuer = provider.issuer();
            }
            if (key.size() != 64 ||
                key.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                throw std::invalid_argument("give --provider, or --public-key as 64 hex digits");
            }
            if (issuer.empty()) {
                throw std::invalid_argument("give --provider, or --issuer");
            }
            Write(*common, [&](Transaction& tx) {
                tx.SetSetting(server::SOCIAL_PUBLIC_KEY_SETTING, key);
                tx.SetSetting(server::SOCIAL_ISSUER_SETTING, issuer);
                tx.SetSetting(server::SOCIAL_AUDIENCE_SETTING, o->audience);
            });
            std::cout << "trusting " << issuer << " for " << o->audience << '\n';
        },
        chosen);
    Add(
        *admin, "mint-social-token",
        "Sign an identity provider access token with the provider's key (for testing)",
        [&](CLI::App& s) {
            s.add_option("--provider", o->file, "The identity provider's file")->required();
            s.add_option("--subject", o->subject, "The provider's user id")->required();
            s.add_option("--audience", o->audience, "The application id");
            s.add_option("--valid-seconds", o->validSeconds, "Lifetime (negative: expired)");
        },
        [o] {
            server::social::IdentityProvider provider(o->file, {});
            std::cout << provider.MintToken(o->subject, o->audience, {"public_profile", "email"},
                                            o->validSeconds)
                      << '\n';
        },
        chosen);
    Add(
        *admin, "events", "List the newest player events",
        [&](CLI::App& s) { s.add_option("--limit", o->limit, "How many"); },
        [common, o] {
            Read(*common, [&](Transaction& tx) {
                for (const auto& e : tx.Events(o->limit)) {
                    json line = {{"id", e.id},
                                 {"player", e.playerId},
                                 {"name", e.name},
                                 {"body", json::parse(e.bodyJson, nullptr, false)},
                                 {"time", e.time}};
                    std::cout << line.dump() << '\n';
                }
            });
        },
        chosen);
    Add(
        *admin, "statistics", "List a statistic's entries (default: the grand prize draw)",
        [&](CLI::App& s) { s.add_option("--name", o->statistic, "Statistic name"); },
        [common, o] {
            Read(*common, [&](Transaction& tx) {
                for (const auto& e : tx.Statistics(o->statistic)) {
                    json line = {{"player", e.playerId},
                                 {"value", e.value},
                                 {"version", e.version},
                                 {"updated", e.updated}};
                    std::cout << line.dump() << '\n';
                }
            });
        },
        chosen);
    Add(
        *admin, "outbox", "List the newest mails and how their delivery went",
        [&](CLI::App& s) { s.add_option("--limit", o->limit, "How many"); },
        [common, o] {
            Read(*common, [&](Transaction& tx) {
                for (const auto& m : tx.Outbox(o->limit)) {
                    json line = {{"id", m.id},
                                 {"to", m.to},
                                 {"subject", m.subject},
                                 {"body", m.body},
                                 {"time", m.time},
                                 {"state", MailStateName(m.state)},
                                 {"sent", m.sent},
                                 {"attempts", m.attempts},
                                 {"last_error", m.lastError}};
                    std::cout << line.dump() << '\n';
                }
            });
        },
        chosen);
    Add(
        *admin, "seed", "Reload title data from the assets folder (stock already set stays)",
        [&](CLI::App& s) { s.add_option("--assets", common->assets, "Assets folder"); },
        [common] {
            const std::filesystem::path assets =
                common::AssetFolder::Locate(
                    common->assets.empty() ? std::nullopt
                                           : std::optional<std::filesystem::path>(common->assets))
                    .root();
            auto store = OpenStore(*common);
            auto r = server::SeedFromAssets(*store, assets, Now(), true);
            std::cout << r.publicKeys << " title keys, " << r.internalKeys << " internal keys, "
                      << r.stockRows << " stock rows\n";
        },
        chosen);
    Add(
        *admin, "backup", "Copy the database, consistently, while the server runs",
        [&](CLI::App& s) {
            s.add_option("--to", o->backupFile, "The backup file (replaced when it exists)")
                ->required();
        },
        [common, o] {
            RefusePostgres(*common, "backup");
            auto report = server::store::BackupDatabase(common->db, o->backupFile);
            std::cout << "backed up " << common->db << " to " << o->backupFile << ": "
                      << report.bytes << " bytes, schema version " << report.schemaVersion << '\n';
        },
        chosen);
    Add(
        *admin, "restore", "Replace the database with a backup (stop the server first)",
        [&](CLI::App& s) { s.add_option("--from", o->backupFile, "The backup file")->required(); },
        [common, o] {
            RefusePostgres(*common, "restore");
            auto report = server::store::RestoreDatabase(o->backupFile, common->db);
            std::cout << "restored " << common->db << " from " << o->backupFile
                      << ", schema version " << report.schemaVersion << '\n';
            if (!report.keptAs.empty()) {
                std::cout << "the database it replaced is kept as " << report.keptAs << '\n';
            }
        },
        chosen);
    return [chosen] {
        (*chosen)();
        return 0;
    };
}

}  // namespace quorvale_server
