// Plain preference values: round trips across reopening, type strictness, deletion, and the
// errors a caller sees when the file cannot be used.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using testing::TempFolder;
using namespace std::string_literals;

class PreferenceStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Declared after folder, so it is destroyed first and the database is closed before its folder
    // is removed.
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>(folder.path());

    // Closes the store and opens a new one on the same folder, so later reads come from what was
    // saved and not from the old object's memory. The reset must come first: the assignment alone
    // would build the new store while the old one was still open.
    void Reopen() {
        store.reset();
        store = std::make_unique<PreferenceStore>(folder.path());
    }
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveReopening) {
    // The s suffix keeps the bytes after the NUL, and \xff\xfe cannot occur in valid UTF-8, so the
    // value survives only if strings are stored by length and without text conversion.
    const std::string binary = "zero\0byte \xff\xfe not utf-8"s;
    const std::string large(1 << 20, 'x');
    store->SetInt("int", -123456);
    store->SetInt("intMax", std::numeric_limits<int>::max());
    // 0.1 has no exact binary form, and the check after reopening uses plain equality, so the
    // float must come back without any rounding on the way.
    store->SetFloat("float", 0.1f);
    store->SetFloat("floatInf", -std::numeric_limits<float>::infinity());
    store->SetFloat("floatNaN", std::numeric_limits<float>::quiet_NaN());
    store->SetString("string", "caf\xc3\xa9");
    store->SetString("binary", binary);
    store->SetString("large", large);
    store->SetString("empty", "");
    store->SetBool("true", true);
    store->SetBool("false", false);
    store->SetString("key\0with nul"s, "nul key");
    store->SetInt("overwritten", 1);
    store->SetInt("overwritten", 2);

    Reopen();
    EXPECT_EQ(store->GetInt("int"), -123456);
    EXPECT_EQ(store->GetInt("intMax"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("float"), 0.1f);
    EXPECT_EQ(store->GetFloat("floatInf"), -std::numeric_limits<float>::infinity());
    // NaN equals nothing, itself included, so it needs isnan. The default of 1 makes a lost value
    // show up as a failure.
    EXPECT_TRUE(std::isnan(store->GetFloat("floatNaN", 1.0f)));
    EXPECT_EQ(store->GetString("string"), "caf\xc3\xa9");
    EXPECT_EQ(store->GetString("binary"), binary);
    EXPECT_EQ(store->GetString("large"), large);
    // The default differs from the stored value here and for "false" below, so an empty string or
    // a false that was not saved cannot pass as one that was.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_TRUE(store->GetBool("true"));
    EXPECT_FALSE(store->GetBool("false", true));
    EXPECT_EQ(store->GetString("key\0with nul"s), "nul key");
    // The key stored above starts with "key" and a NUL. Had it been cut at the NUL, this shorter
    // key would exist.
    EXPECT_FALSE(store->HasKey("key"));
    EXPECT_EQ(store->GetInt("overwritten"), 2);
}

// One key is stored for each type, and each getter is then tried on an absent key and on the four
// keys of other types. Nothing is converted: the string "7" does not read as the integer 7.
TEST_F(PreferenceStoreTest, GettersReturnTheirDefaultForAbsentKeysAndOtherTypes) {
    store->SetInt("int", 7);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "7");
    store->SetBool("bool", true);
    store->SetProtectedString("protected", "secret");

    for (const char* key : {"absent", "float", "string", "bool", "protected"}) {
        EXPECT_EQ(store->GetInt(key, -1), -1) << key;
    }
    for (const char* key : {"absent", "int", "string", "bool", "protected"}) {
        EXPECT_EQ(store->GetFloat(key, -1.5f), -1.5f) << key;
    }
    for (const char* key : {"absent", "int", "float", "bool", "protected"}) {
        EXPECT_EQ(store->GetString(key, "default"), "default") << key;
    }
    for (const char* key : {"absent", "int", "float", "string", "protected"}) {
        EXPECT_TRUE(store->GetBool(key, true)) << key;
    }
    // The protected getter takes no default, so a key of another type reads as nullopt, just like
    // an absent one.
    for (const char* key : {"absent", "int", "float", "string", "bool"}) {
        EXPECT_EQ(store->GetProtectedString(key), std::nullopt) << key;
    }
    // A key changes type when it is set with another setter.
    store->SetString("int", "now a string");
    // A key holds one value with one type, so writing the string replaced the integer rather than
    // standing beside it.
    EXPECT_EQ(store->GetInt("int", -1), -1);
    EXPECT_EQ(store->GetString("int"), "now a string");
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllLastAcrossReopening) {
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetProtectedString("c", "three");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("c"));
    EXPECT_FALSE(store->HasKey("d"));

    store->DeleteKey("a");
    // Deleting a key that does not exist must do nothing and must not throw.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    Reopen();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    // Reopening shows that the deletion reached the file. The keys checked include the protected
    // one, which DeleteAll has to remove too.
    Reopen();
    for (const char* key : {"a", "b", "c"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    store->SetInt("a", 5);
    EXPECT_EQ(store->GetInt("a"), 5);
}

TEST_F(PreferenceStoreTest, FlushedValuesAreInTheDatabaseFileItself) {
    store->SetString("flushed", "value");
    store->Flush();
    // After a flush the write-ahead log holds nothing the database file lacks: a copy of the
    // database file alone has the value.
    std::filesystem::copy_file(store->file(), folder / "copy.sqlite");
    // Opens the copy by explicit paths, with the key file path in the original folder. The first
    // store is still open, so the value cannot have reached the file through closing it.
    PreferenceStore copy(folder / "copy.sqlite", folder / PreferenceStore::DEVICE_KEY_FILE_NAME);
    EXPECT_EQ(copy.GetString("flushed"), "value");
}

TEST(PreferenceStoreErrorTest, OpeningFailuresNameThePath) {
    TempFolder folder;
    const std::filesystem::path notADatabase = folder / "garbage.sqlite";
    // 4096 bytes of text without the header that an SQLite database begins with, so the file
    // exists and can be read but is no database.
    std::ofstream(notADatabase) << std::string(4096, 'g');
    const std::filesystem::path missingFolder = folder / "missing" / "preferences.sqlite";
    const std::filesystem::path shortKey = folder / "short.key";
    std::ofstream(shortKey) << "too short";

    // One pair of paths to open, and the path that the error message must contain.
    struct Case {
        std::filesystem::path file;
        std::filesystem::path keyFile;
        std::filesystem::path named;
    };
    // The first two cases fail on the database and the last two on the key file. The missing
    // parent folders must be reported, not created.
    const Case cases[] = {
        {notADatabase, folder / "device.key", notADatabase},
        {missingFolder, folder / "device.key", missingFolder},
        {folder / "ok.sqlite", shortKey, shortKey},
        {folder / "ok.sqlite", folder / "missing" / "device.key",
         folder / "missing" / "device.key"},
    };
    for (const Case& c : cases) {
        try {
            PreferenceStore store(c.file, c.keyFile);
            // Records the failure without ending the test, so the remaining cases still run.
            ADD_FAILURE() << "opened " << c.file << " with " << c.keyFile;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.named.string()), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace engine
