// Seeding a database's title data from an assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "server/Seed.h"
#include "server/store/SqliteStore.h"

namespace server {
namespace {

// Every test gets its own folder and database file, so one test's seeding cannot make another's
// first run look like a reload.
class SeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorvale-seed-test-" + std::to_string(seed()) + std::to_string(seed()));
        // An ofstream does not create missing folders, so the deepest one is made here and its
        // parents come with it. Without this, WriteFile would write nothing and report no error.
        std::filesystem::create_directories(folder_ / "assets" / "title" / "server");
        store::SqliteOptions options;
        options.path = (folder_ / "seed.db").string();
        store_ = std::make_unique<store::SqliteStore>(options);
    }
    void TearDown() override {
        // The store goes first, so that the database file is no longer in use when its folder is
        // deleted.
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        std::ofstream(folder_ / "assets" / relative) << text;
    }
    std::string TitleValue(bool internal, const std::string& key) {
        std::string value;
        store_->Read([&](store::Transaction& tx) {
            auto data = tx.TitleData(internal, {key});
            // The marker keeps a key that was not seeded apart from one stored with an empty
            // value.
            value = data.empty() ? "<absent>" : data.begin()->second.value;
        });
        return value;
    }

    std::filesystem::path folder_;
    std::unique_ptr<store::SqliteStore> store_;
};

TEST_F(SeedTest, FreshDatabaseTakesTitleDataInternalDataAndStockOnce) {
    // A file holding a JSON string is stored as the bare text: the quotes and the final newline
    // go, leaving 1.2.3.
    WriteFile("title/version.json", "\"1.2.3\"\n");
    // The keys are out of alphabetical order on purpose. The value must come back as b, then a,
    // which it would not if the object were parsed and written again with sorted keys.
    WriteFile("title/mutables.json", "{\"b\": 1, \"a\": 2}\n");
    WriteFile("title/server/StoreCatalogue.json", "{\"DIDOZARI\": {\"Keys\": \"K\"}}");
    // This file fills stock rows, K and L, and does not count as an internal key. That leaves
    // StoreCatalogue as the one internal key expected below.
    WriteFile("title/server/stock.json", "{\"K\": 4, \"L\": -1}");
    WriteFile("title/notes.txt", "not title data");

    SeedReport first = SeedFromAssets(*store_, folder_ / "assets", 100, false);
    EXPECT_TRUE(first.seeded);
    EXPECT_EQ(first.publicKeys, 2);
    EXPECT_EQ(first.internalKeys, 1);
    EXPECT_EQ(first.stockRows, 2);
    EXPECT_EQ(TitleValue(false, "version"), "1.2.3");
    EXPECT_EQ(TitleValue(false, "mutables"), "{\"b\": 1, \"a\": 2}");
    EXPECT_EQ(TitleValue(true, "StoreCatalogue"), "{\"DIDOZARI\": {\"Keys\": \"K\"}}");
    // The same key asked for as public data must be absent, or server-side data would be readable
    // as public title data.
    EXPECT_EQ(TitleValue(false, "StoreCatalogue"), "<absent>");

    // The operator's stock survives a reload; title data is replaced only when forced.
    store_->Write([](store::Transaction& tx) { tx.SetStock("K", 1); });
    WriteFile("title/version.json", "\"1.2.4\"");
    EXPECT_FALSE(SeedFromAssets(*store_, folder_ / "assets", 200, false).seeded);
    EXPECT_EQ(TitleValue(false, "version"), "1.2.3");
    EXPECT_TRUE(SeedFromAssets(*store_, folder_ / "assets", 200, true).seeded);
    EXPECT_EQ(TitleValue(false, "version"), "1.2.4");
    std::optional<std::int64_t> stock;
    store_->Read([&](store::Transaction& tx) { stock = tx.Stock("K"); });
    // The file still says 4 for K, so finding 1 after the forced run shows that forcing replaces
    // title data but leaves existing stock alone.
    EXPECT_EQ(stock, 1);
}

TEST_F(SeedTest, MissingFolderSeedsNothingAndBrokenFileIsRefused) {
    SeedReport none = SeedFromAssets(*store_, folder_ / "nowhere", 100, false);
    EXPECT_EQ(none.publicKeys + none.internalKeys + none.stockRows, 0);
    WriteFile("title/mutables.json", "{\"diceCap\": ");
    // The text stops after the colon, so it cannot be parsed. The throw must come before anything
    // is kept, which the absent key then confirms.
    EXPECT_THROW(SeedFromAssets(*store_, folder_ / "assets", 100, true), std::runtime_error);
    EXPECT_EQ(TitleValue(false, "mutables"), "<absent>");
}

}  // namespace
}  // namespace server
