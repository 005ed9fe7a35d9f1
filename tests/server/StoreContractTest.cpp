// What every store promises the service, whichever database is under it: rolled back work
// leaves nothing, and the guarantees the service's rules rest on hold under concurrent
// transactions (a limited stock never oversold, a reward slot issued once, a code claimed once,
// counters that lose no increment, rate-limit counters shared by every store on the database,
// a waiting mail claimed by one mailer only).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/server/TestStore.h"

namespace server::test {
namespace {

using store::Transaction;

class StoreContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorvale-contract-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        store_ = std::make_unique<TestStore>(folder_, 6);
    }
    void TearDown() override {
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Runs `work` on THREADS threads at once, `each` times on every thread.
    template <typename Work>
    static void Together(int threads, int each, Work work) {
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t) {
            running.emplace_back([&, t] {
                for (int i = 0; i < each; ++i) {
                    work(t, i);
                }
            });
        }
        for (auto& thread : running) {
            thread.join();
        }
    }

    void AddPlayer(const std::string& id) {
        store_->Get().Write([&](Transaction& tx) {
            store::Account account;
            account.playerId = id;
            account.customId = "custom-" + id;
            account.created = 1;
            tx.InsertAccount(account);
        });
    }

    std::filesystem::path folder_;
    std::unique_ptr<TestStore> store_;
};

TEST_F(StoreContractTest, FailedWorkLeavesNothingAndCommittedWorkSurvivesReopening) {
    store_->Get().Write([](Transaction& tx) { tx.SetSetting("kept", "yes"); });
    EXPECT_THROW(store_->Get().Write([](Transaction& tx) {
        tx.SetStock("item", 3);
        tx.SetSetting("kept", "overwritten");
        throw std::runtime_error("refused half-way");
    }),
                 std::runtime_error);
    store_->Reopen();
    std::optional<std::int64_t> stock;
    std::optional<std::string> kept;
    store_->Get().Read([&](Transaction& tx) {
        stock = tx.Stock("item");
        kept = tx.Setting("kept");
    });
    EXPECT_FALSE(stock);
    EXPECT_EQ(kept, "yes");
    EXPECT_TRUE(store_->Get().Status().Ready());
}

TEST_F(StoreContractTest, AccountsAreUniqueByEachKeyAndUsernamesIgnoreCase) {
    store::Account ann;
    ann.playerId = "P1";
    ann.username = "Ann";
    ann.email = "ann@example.com";
    ann.created = 5;
    store_->Get().Write([&](Transaction& tx) { tx.InsertAccount(ann); });

    struct Case {
        const char* what;
        store::Account clash;
    };
    const Case cases[] = {
        {"same username in other case", {"P2", "", "aNN", "", "", "", "", "", 1, 0}},
        {"same e-mail", {"P3", "ann@example.com", "", "", "", "", "", "", 1, 0}},
        {"same player id", {"P1", "", "", "", "c", "", "", "", 1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_ANY_THROW(store_->Get().Write([&](Transaction& tx) { tx.InsertAccount(c.clash); }))
            << c.what;
    }
    // Empty keys are "none", so many accounts may lack one.
    store_->Get().Write([](Transaction& tx) {
        tx.InsertAccount({"P4", "", "", "", "d4", "", "", "", 1, 0});
        tx.InsertAccount({"P5", "", "", "", "d5", "", "", "", 1, 0});
    });
    std::optional<store::Account> found;
    store_->Get().Read(
        [&](Transaction& tx) { found = tx.FindAccount(store::AccountKey::Username, "ANN"); });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->playerId, "P1");
    EXPECT_EQ(found->email, "ann@example.com");
    EXPECT_EQ(found->created, 5);
    EXPECT_EQ(store_->CountRows("accounts"), 3);
}

TEST_F(StoreContractTest, ConcurrentMailersClaimEachWaitingMailOnce) {
    constexpr int MAILS = 60;
    store_->Get().Write([](Transaction& tx) {
        for (int i = 0; i < MAILS; ++i) {
            store::OutboxMail mail;
            mail.to = "p" + std::to_string(i) + "@example.com";
            mail.subject = "s";
            mail.body = "b";
            mail.time = 100;
            tx.InsertOutbox(mail);
        }
    });
    std::mutex mutex;
    std::multiset<std::int64_t> claimed;
    Together(6, 4, [&](int, int) {
        std::vector<store::OutboxMail> mine;
        store_->Get().Write([&](Transaction& tx) { mine = tx.ClaimMail(100, 400, 7); });
        std::lock_guard lock(mutex);
        for (const auto& m : mine) {
            claimed.insert(m.id);
        }
    });
    std::set<std::int64_t> distinct(claimed.begin(), claimed.end());
    EXPECT_EQ(claimed.size(), static_cast<std::size_t>(MAILS));
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(MAILS));
    // Held until their next try; due again once it comes.
    std::vector<store::OutboxMail> again;
    store_->Get().Write([&](Transaction& tx) { again = tx.ClaimMail(399, 700, 100); });
    EXPECT_TRUE(again.empty());
    store_->Get().Write([&](Transaction& tx) { again = tx.ClaimMail(400, 700, 100); });
    EXPECT_EQ(again.size(), static_cast<std::size_t>(MAILS));
}

TEST_F(StoreContractTest, ConcurrentTakersNeverOversellALimitedStock) {
    constexpr int STOCK = 25;
    store_->Get().Write([](Transaction& tx) { tx.SetStock("lamp", STOCK); });
    std::atomic<int> taken{0};
    Together(8, 10, [&](int, int) {
        bool took = false;
        store_->Get().Write([&](Transaction& tx) { took = tx.TakeStock("lamp"); });
        taken += took ? 1 : 0;
    });
    EXPECT_EQ(taken, STOCK);
    std::optional<std::int64_t> left;
    store_->Get().Read([&](Transaction& tx) { left = tx.Stock("lamp"); });
    EXPECT_EQ(left, 0);
}

TEST_F(StoreContractTest, ARewardSlotIsIssuedOnceAndACodeClaimedOnceUnderConcurrency) {
    AddPlayer("P1");
    // The service's pattern: look for the slot, issue when it is free, in one write.
    std::atomic<int> issued{0};
    std::atomic<int> claimed{0};
    Together(8, 5, [&](int t, int i) {
        bool issuedHere = false;
        bool claimedHere = false;
        try {
            store_->Get().Write([&](Transaction& tx) {
                issuedHere = false;
                claimedHere = tx.ClaimUniqueCode("ABCDEFGHJKMN", "k" + std::to_string(t));
                if (!tx.IssuedReward("P1", "daily:1")) {
                    tx.InsertIssued("P1", "daily:1", "gift",
                                    "{\"t\":" + std::to_string(t * 10 + i) + "}", 1);
                    issuedHere = true;
                }
            });
        } catch (const std::exception&) {
            // A store may refuse a clashing write outright; what matters is what stands.
            return;
        }
        issued += issuedHere ? 1 : 0;
        claimed += claimedHere ? 1 : 0;
    });
    EXPECT_EQ(issued, 1);
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(store_->CountRows("issued_rewards"), 1);
    EXPECT_EQ(store_->CountRows("unique_codes"), 1);
}

TEST_F(StoreContractTest, ConcurrentCounterUpdatesLoseNoIncrement) {
    AddPlayer("P1");
    constexpr int THREADS = 6;
    constexpr int EACH = 15;
    Together(THREADS, EACH, [&](int t, int i) {
        store_->Get().Write([&](Transaction& tx) {
            tx.BumpUserDataVersion("P1");
            // A read-modify-write of the service's kind: read the balances, write them raised.
            auto balances = tx.ReportedBalances("P1").value_or(store::Balances{});
            balances.money += 1;
            tx.SetReportedBalances("P1", balances, t * 100 + i);
        });
    });
    std::int64_t version = 0;
    std::optional<store::Balances> balances;
    store_->Get().Read([&](Transaction& tx) {
        version = tx.UserDataVersion("P1");
        balances = tx.ReportedBalances("P1");
    });
    EXPECT_EQ(version, THREADS * EACH);
    ASSERT_TRUE(balances);
    EXPECT_EQ(balances->money, THREADS * EACH);
}

TEST_F(StoreContractTest, RateCountersAreOneAtomicCountForEveryStoreOnTheDatabase) {
    // Two stores on one database stand for two server processes.
    auto other = store_->OpenAnother();
    store::Store* stores[] = {&store_->Get(), other.get()};
    constexpr int THREADS = 6;
    constexpr int EACH = 20;
    const store::CounterWindow window{"signin-failures:ann@example.com", 900, 1800};
    std::mutex mutex;
    std::vector<std::int64_t> answers;
    Together(THREADS, EACH, [&](int t, int) {
        const std::int64_t count = stores[t % 2]->AddToCounter(window, 1);
        std::lock_guard lock(mutex);
        answers.push_back(count);
    });
    // Each add answers a count of its own: no two saw the same total, none was lost.
    std::sort(answers.begin(), answers.end());
    std::vector<std::int64_t> expected(THREADS * EACH);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        expected[i] = static_cast<std::int64_t>(i) + 1;
    }
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(other->CounterValue(window), THREADS * EACH);
}

TEST_F(StoreContractTest, RateCountersKeepOneWindowPerLengthAndNeverGoBack) {
    store::Store& s = store_->Get();
    const std::string name = "signin:192.0.2.7";
    struct Step {
        const char* what;
        std::int64_t seconds;
        std::int64_t start;
        std::int64_t add;  // 0: only read
        std::int64_t expected;
    };
    const Step steps[] = {
        {"first add opens the window", 60, 600, 1, 1},
        {"same window adds", 60, 600, 2, 3},
        {"a window never counted reads 0", 3600, 0, 0, 0},
        {"another length is a counter of its own", 3600, 0, 5, 5},
        {"a later window starts afresh", 60, 660, 1, 1},
        {"a lagging clock adds to the stored window", 60, 600, 1, 2},
        {"the earlier window reads the stored later one", 60, 600, 0, 2},
        {"the later window reads it too", 60, 660, 0, 2},
        {"the next window reads 0 until counted", 60, 720, 0, 0},
        {"the longer counter kept its own count", 3600, 0, 0, 5},
    };
    for (const auto& step : steps) {
        const store::CounterWindow window{name, step.seconds, step.start};
        const std::int64_t answer =
            step.add > 0 ? s.AddToCounter(window, step.add) : s.CounterValue(window);
        EXPECT_EQ(answer, step.expected) << step.what;
    }
    s.ClearCounter(name, 60);
    EXPECT_EQ(s.CounterValue({name, 60, 660}), 0);
    EXPECT_EQ(s.CounterValue({name, 3600, 0}), 5) << "clearing one length leaves the others";

    // Housekeeping removes the windows that ended, in steps of a bounded size.
    s.AddToCounter({"recovery:a", 60, 1200}, 1);  // ends at 1260
    s.AddToCounter({"recovery:b", 60, 1200}, 1);  // ends at 1260
    s.AddToCounter({"recovery:c", 60, 1260}, 1);  // ends at 1320
    std::int64_t removed = 0;
    s.Write([&](Transaction& tx) { removed = tx.DeleteEndedCounters(1260, 1); });
    EXPECT_EQ(removed, 1) << "bounded by the step";
    s.Write([&](Transaction& tx) { removed = tx.DeleteEndedCounters(1260, 100); });
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(store_->CountRows("rate_counters"), 2) << "recovery:c and the 3600 s counter";
    EXPECT_EQ(s.CounterValue({"recovery:c", 60, 1260}), 1);
}

TEST_F(StoreContractTest, ADatabaseOfANewerServerIsRefused) {
    store_->Execute(TestStore::OnPostgres() ? "UPDATE schema_version SET version = 99"
                                            : "PRAGMA user_version = 99");
    EXPECT_ANY_THROW(store_->Reopen());
}

}  // namespace
}  // namespace server::test
