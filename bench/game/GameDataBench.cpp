// The game's data core: reading the built-in content into the model, sealing the player
// record, saving it, and the roll refill catching up after a long absence. Each benchmark
// carries its own baseline, measured in the same loop, and reports the ratio:
//   content parse   vs parsing the same text as plain JSON (target: parse < 5 ms)
//   record wrap     vs writing the same wrapper without seals
//   one save        vs a raw SQLite upsert + checkpoint of the same text (target: < 5x)
//   refill catch-up reports the time per roll (one save each).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/support/BenchFolder.h"
#include "common/json/Record.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/backend/FrontBackInterface.h"
#include "game/core/GameManager.h"
#include "game/player/PDataWrapper.h"
#include "game/player/SaveSeal.h"

namespace {

using Clock = std::chrono::steady_clock;

// The path is joined to the assets folder compiled in as QUORVALE_ASSETS_DIR, and binary mode
// keeps the bytes as stored. A file that cannot be opened throws, so a benchmark does not go on to
// time an empty text.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::filesystem::path(QUORVALE_ASSETS_DIR) / relative, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read asset " + relative);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A floating-point duration keeps the fraction that an integer cast would drop: 1500 ns comes out
// as 1.5.
double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

using benchsupport::BenchFolder;

// The board scene's data core on a manual clock, saving to a store in a temporary folder.
struct Game {
    // Members are built in this order and destroyed in reverse. The folder must come before prefs,
    // which is given its path, and is then removed only after prefs is gone; the clock must
    // likewise come before the engine.
    BenchFolder folder;
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::PreferenceStore prefs{folder.path()};
    // Both pointers are addresses of components added to scene objects in the constructor. This
    // struct does not delete them.
    BackendComms::FrontBackInterface* backend = nullptr;
    GameManager* gm = nullptr;

    Game() {
        // Logging to stderr stays off while a Game lives. The destructor switches it on outright
        // rather than restoring an earlier state, so two Games alive together would get it back
        // when the first one goes.
        engine::Log::SetStderrEnabled(false);
        // Installed before any record is sealed; BM_WrapAndToJson later opens its sealed text with
        // this same installed seal.
        SaveSeal::Install(SaveSeal::FromSetting(std::nullopt, QUORVALE_ASSETS_DIR));
        engine::Scene& scene = engine.CreateScene("MainGameBoard");
        backend = &scene.CreateObject("netM").AddComponent<BackendComms::FrontBackInterface>();
        // A fixed server time keeps runs repeatable. BM_RefillCatchUp takes it as the present and
        // counts back from it.
        backend->serverUnixTime = 1767225600;
        backend->LoadGameVarsFromText(ReadAsset("title/mutables.json"));
        engine::GameObject& object = scene.CreateObject("GameManager");
        // The object is switched off while the manager is added, so that netM, jsonDataFile and
        // prefs are all set before it is switched on again below.
        object.SetActive(false);
        gm = &object.AddComponent<GameManager>();
        gm->netM = scene.Find("netM");
        gm->jsonDataFile = ReadAsset("content/gamedata.json");
        gm->prefs = &prefs;
        object.SetActive(true);
        // Comes last because FullRecord walks gm->gameData(), which needs the content text handed
        // over and the manager activated.
        gm->currentPD = std::make_unique<PlayerData>(FullRecord());
    }
    ~Game() { engine::Log::SetStderrEnabled(true); }

    // A well-played record: every main-board tile owned, rewards, tokens and titles.
    PlayerData FullRecord() const {
        OwnedTiles tiles;
        // Each tile is a copy, so CreateStringId works on the copy and leaves the model as it was.
        // It has to run before tileStrId is read as the key.
        for (TileData tile : gm->gameData().tileDatas) {
            tile.CreateStringId();
            tiles.Set(tile.tileStrId, 3);
        }
        auto rewards = std::make_shared<RewardsWrapper>();
        for (const auto& rd : gm->gameData().planBData) {
            Reward r;
            r.rewardKey = rd.rewardKey;
            r.tileCode = rd.tileCode;
            r.rewardName = rd.rewardName;
            r.rewardDesc = rd.rewardDesc;
            r.TnC = rd.tnc;
            r.Coupon = "CODE-" + rd.rewardKey;
            rewards->rwdsArr.push_back(r);
            // Checked after the push, so the record holds at most 12 rewards, and fewer when
            // planBData is shorter.
            if (rewards->rwdsArr.size() == 12) {
                break;
            }
        }
        PlayerInventory inv(5, 8, 250000, std::move(tiles), rewards,
                            {"sg Flyer", "chilli crab", "amocan"}, {1, 1, 0, 1, 0});
        return PlayerData("pf-bench", std::move(inv), {12, 3, 9, 0, 15}, "main", false);
    }
};

// The same table shape as the store, upserted by hand and checkpointed like Flush.
class RawUpsert {
public:
    explicit RawUpsert(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        // The settings and the table must be in place before the prepare below, which fails if the
        // table it names does not exist.
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL,"
                     " type INTEGER NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        // Prepared once, so that Write does not pay for compiling SQL. The type is fixed at 3, and
        // a key that already exists has only its value replaced, so repeated writes keep one row.
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO preferences(key, type, value) VALUES(?1, 3, ?2)"
                               " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &upsert_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    ~RawUpsert() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has an
        // unfinalized statement.
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    // A copy would share both handles and release them a second time.
    RawUpsert(const RawUpsert&) = delete;
    RawUpsert& operator=(const RawUpsert&) = delete;

    void Write(const std::string& value) {
        // SQLITE_STATIC makes SQLite read the caller's bytes without copying them, so value must
        // stay alive until the step is done. The key's length is given as 2 bytes.
        sqlite3_bind_text(upsert_, 1, "pd", 2, SQLITE_STATIC);
        sqlite3_bind_text64(upsert_, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        // Without the reset, the bind calls of the next Write would be refused.
        sqlite3_reset(upsert_);
        // A full checkpoint moves the log's content into the database file, so each write carries
        // that cost itself instead of leaving it to a later one.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// The library's own time per iteration covers both halves of the loop, so the counters are the
// figures to compare.
void BM_ContentParse(benchmark::State& state) {
    const std::string text = ReadAsset("content/gamedata.json");
    Clock::duration model{};
    Clock::duration plain{};
    for (auto _ : state) {
        // The middle reading ends one span and starts the other. Both results are destroyed at the
        // end of the iteration, after the last reading, so freeing them is in neither span.
        const auto start = Clock::now();
        GameData data = GameData::FromJsonText(GameManager::PutArraysInStupidJson('|', text));
        benchmark::DoNotOptimize(data);
        const auto middle = Clock::now();
        auto document = common::json::Document::Parse(text);
        benchmark::DoNotOptimize(document);
        const auto end = Clock::now();
        model += middle - start;
        plain += end - middle;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["parse_us"] = Micros(model) / n;
    state.counters["plain_json_us"] = Micros(plain) / n;
    // The iteration count cancels out here: totals of 3000 and 1500 microseconds give 2 however
    // many rounds ran.
    state.counters["ratio"] = Micros(model) / Micros(plain);
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_WrapAndToJson(benchmark::State& state) {
    Game game;
    const PlayerData& pd = *game.gm->currentPD;
    // The same values, written as bare JSON without seals.
    const PDataWrapper unsealed =
        PDataWrapper::FromSealedJson(pd.WrapAndToJson(), SaveSeal::Installed());
    Clock::duration sealed{};
    Clock::duration bare{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::string text = pd.WrapAndToJson();
        const auto middle = Clock::now();
        // The unsealed wrapper was built once before the loop, so this span is JSON writing alone,
        // while WrapAndToJson starts from the player record every time.
        std::string plain = common::json::ToJson(unsealed);
        const auto end = Clock::now();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(plain);
        sealed += middle - start;
        bare += end - middle;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["wrap_us"] = Micros(sealed) / n;
    state.counters["unsealed_us"] = Micros(bare) / n;
    state.counters["ratio"] = Micros(sealed) / Micros(bare);
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SaveVsRawUpsert(benchmark::State& state) {
    Game game;
    // Placed in the game's own folder so that both databases sit on the same file system. Being
    // declared after game, it is closed before that folder is removed.
    RawUpsert raw(game.folder.path() / "raw.sqlite");
    PlayerInventory& inv = game.gm->currentPD->inventory();
    Clock::duration save{};
    Clock::duration upsert{};
    std::int32_t step = 1;
    for (auto _ : state) {
        // A change of money, as a real save follows one; it also makes each text differ.
        state.PauseTiming();
        // The sign flips each round, giving -1, +1, -1 and so on, so the balance does not drift
        // however many iterations run.
        step = -step;
        state.ResumeTiming();
        const auto start = Clock::now();
        inv.Increment(Enumerations::ResourceType::MONEY, step);  // ends in WriteAndSaveToPP
        const auto middle = Clock::now();
        // Reads back the text the save has just stored, so both sides write the same content. The
        // read itself counts towards the upsert's time.
        raw.Write(game.prefs.GetString("pd"));
        const auto end = Clock::now();
        save += middle - start;
        upsert += end - middle;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_us"] = Micros(save) / n;
    state.counters["raw_upsert_us"] = Micros(upsert) / n;
    state.counters["ratio"] = Micros(save) / Micros(upsert);
}

void BM_RefillCatchUp(benchmark::State& state) {
    Game game;
    const std::int32_t cap = game.backend->gameVars().MaxDice();
    const std::int32_t refill = game.backend->gameVars().DiceRefillTime();
    const std::int64_t now = game.backend->serverUnixTime;
    Clock::duration catchUp{};
    for (auto _ : state) {
        state.PauseTiming();
        // Back from a long absence with no rolls left.
        PlayerInventory& inv = game.gm->currentPD->inventory();
        // The time stamp lies one second further back than cap whole intervals. With a cap of 10
        // and a refill time of 60 it is now - 601, so ten intervals have fully passed. The cast
        // widens before multiplying, which keeps the product from overflowing 32 bits. The new
        // inventory is built completely from the old one's values before it replaces it.
        inv = PlayerInventory(inv.ridesBalance(), 0, inv.moneyBalance(),
                              now - static_cast<std::int64_t>(cap) * refill - 1,
                              OwnedTiles(inv.tilesOwned()));
        state.ResumeTiming();
        const auto start = Clock::now();
        inv.AddRollIfTsPassed();
        catchUp += Clock::now() - start;
        // The time per roll is divided by cap, so it only holds if a single call refilled from
        // zero to cap. Otherwise the run is marked as failed and no counters are set.
        if (inv.rollsBalance() != cap) {
            state.SkipWithError("the refill did not reach the cap");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    // One call stands for one frame: 3000 microseconds with a cap of 30 would be 100 per roll.
    state.counters["rolls_per_frame"] = cap;
    state.counters["frame_us"] = Micros(catchUp) / n;
    state.counters["us_per_roll"] = Micros(catchUp) / n / cap;
}

BENCHMARK(BM_ContentParse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WrapAndToJson)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveVsRawUpsert)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefillCatchUp)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
