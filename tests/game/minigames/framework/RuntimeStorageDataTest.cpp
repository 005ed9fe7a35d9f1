// The framework's enciphered settings file: its name and content byte for byte against a
// known-answer vector, read back by an independent decoder (the openssl command-line tool), the
// first run's defaults, and damaged files that fall back to the defaults and are kept aside.
#include "game/minigames/framework/RuntimeStorageData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "game/minigames/framework/HashLib.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/GameFixture.h"

namespace framework {
namespace {

// Checks the settings store end to end on real files in a temporary folder. A record travels as
// JSON, then Base64, then the cipher, then Base64 again, and the tests enter that chain at
// different depths: with a fixed text, with the openssl tool or with damaged input. The key phrase
// and the data folder are static state, so the fixture sets both before each test and resets the
// storage after it. Tests of ReadAllData compare the Sound value in memory with the file on disk
// and the log.
constexpr const char* PHRASE = "Quorvale-Test-Phrase-0001";
// Worked out with `openssl dgst -md5`, `base64` and `openssl enc -des-ede -a -A` for PHRASE
// and the record {isSound: true, isMusic: false, isVibrate: true}.
constexpr const char* SOUND_FILE_NAME = "23336132712097420912321988219252131478329";
constexpr const char* KNOWN_FILE_TEXT =
    "C4KOu82XRwhF/UJvfgY/BEzdSAZScrys3PxHleFKdBx6wTUKQ0SkwM0tv8eSEutyFJath66cg/cfzbylBD5XA7oXq9F3"
    "dGr5";
constexpr const char* KNOWN_JSON = R"({"isSound":true,"isMusic":false,"isVibrate":true})";

// Copies the raw bytes through the stream buffer. A missing file and an empty one both give an
// empty string, so existence has to be checked separately where it matters.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a following read or openssl command opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs a shell command and returns what it printed; fails the test when it fails.
std::string RunCommand(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
        out += buffer.data();
    }
    // The exit status is needed here, so the pipe is closed by hand; release() keeps the deleter
    // from closing it a second time.
    const int status = pclose(pipe.release());
    EXPECT_EQ(status, 0) << command;
    return out;
}

class RuntimeStorageDataTest : public ::testing::Test {
protected:
    RuntimeStorageDataTest() {
        engine::Log::SetStderrEnabled(false);
        HashLib::SetKeyPhrase(PHRASE);
        RuntimeStorageData::SetDataFolder(folder.path());
    }
    ~RuntimeStorageDataTest() override {
        RuntimeStorageData::Reset();
        engine::Log::SetStderrEnabled(true);
    }
    std::filesystem::path SoundFile() const { return folder.path() / SOUND_FILE_NAME; }
    // The openssl tool's key for PHRASE: the MD5 of its bytes in hex.
    std::string OpensslKey() const {
        const std::filesystem::path phrase = folder.path() / "phrase.txt";
        // No newline is added: it would be hashed along with the phrase and give another key.
        WriteFile(phrase, PHRASE);
        const std::string line = RunCommand("openssl dgst -md5 -r '" + phrase.string() + "'");
        // With -r the digest comes first on the line, ahead of the file name. An MD5 has 16 bytes,
        // so its hex form is 32 characters.
        return line.substr(0, 32);
    }

    engine::ScopedLogCapture log;
    gametest::TempFolder folder;
};

TEST_F(RuntimeStorageDataTest, BytesAreWrittenAsTheirDecimalNumbersOneAfterAnother) {
    // "0", "10" and "255" are joined without padding or separator, so the bytes cannot be told
    // apart again from the text.
    const std::uint8_t bytes[] = {0, 10, 255};
    EXPECT_EQ(HashLib::BytesToString(bytes), "010255");
    EXPECT_EQ(HashLib::GetHashStringAndDeviceID("sound.data"), SOUND_FILE_NAME);
    EXPECT_TRUE(HashLib::VerifyMd5Hash("abc", HashLib::GetHashString("abc")));
    EXPECT_FALSE(HashLib::VerifyMd5Hash("abd", HashLib::GetHashString("abc")));
}

TEST_F(RuntimeStorageDataTest, KnownRecordIsWrittenByteForByteAndReadBack) {
    SoundSerializable record;
    record.isMusic = false;
    EXPECT_EQ(RuntimeStorageData::Encode(record), KNOWN_FILE_TEXT);
    EXPECT_EQ(RuntimeStorageData::Decode(KNOWN_FILE_TEXT), record);
    EXPECT_EQ(RuntimeStorageData::GetPath(RuntimeStorageData::DATATYPE::SOUND),
              SoundFile().string());
}

TEST_F(RuntimeStorageDataTest, OpensslReadsOurFileAndWritesOneWeRead) {
    SoundSerializable record;
    record.isVibrate = false;
    RuntimeStorageData::SaveData(SoundFile(), record);
    const std::string key = OpensslKey();
    // -a -A reads the Base64 as one unbroken line, and no -iv is given because -des-ede works in
    // ECB mode. What comes out is still Base64, the inner layer around the JSON.
    const std::string base64Json = RunCommand("openssl enc -d -des-ede -K " + key + " -a -A -in '" +
                                              SoundFile().string() + "'");
    EXPECT_EQ(HashLib::Base64Decode(base64Json),
              R"({"isSound":true,"isMusic":true,"isVibrate":false})");

    const std::filesystem::path plain = folder.path() / "plain.txt";
    WriteFile(plain, HashLib::Base64Encode(KNOWN_JSON));
    const std::string theirs =
        RunCommand("openssl enc -des-ede -K " + key + " -a -A -in '" + plain.string() + "'");
    SoundSerializable expected;
    expected.isMusic = false;
    EXPECT_EQ(RuntimeStorageData::Decode(theirs), expected);
}

TEST_F(RuntimeStorageDataTest, FirstRunWritesTheDefaultsAndTheNextRunReadsTheFile) {
    ASSERT_FALSE(std::filesystem::exists(SoundFile()));
    RuntimeStorageData::ReadAllData();
    ASSERT_TRUE(RuntimeStorageData::Sound.has_value());
    EXPECT_EQ(*RuntimeStorageData::Sound, SoundSerializable{});
    ASSERT_TRUE(std::filesystem::exists(SoundFile()));
    EXPECT_EQ(RuntimeStorageData::Decode(ReadFile(SoundFile())), SoundSerializable{});

    // This record has music off, unlike the defaults, so the isMusic check below can tell a file
    // that was read from a fall-back.
    WriteFile(SoundFile(), KNOWN_FILE_TEXT);
    RuntimeStorageData::Sound.reset();
    RuntimeStorageData::ReadAllData();
    ASSERT_TRUE(RuntimeStorageData::Sound.has_value());
    EXPECT_FALSE(RuntimeStorageData::Sound->isMusic);
    EXPECT_EQ(ReadFile(SoundFile()), KNOWN_FILE_TEXT) << "a good file is not rewritten";
    EXPECT_TRUE(log.Sink().Contains("<color=green>Load all data in game</color>"));
}

TEST_F(RuntimeStorageDataTest, DamagedFileFallsBackToTheDefaultsAndIsKeptAside) {
    std::string tampered = KNOWN_FILE_TEXT;
    // Picks a letter that differs from the one in place, so the text is sure to change. It stays
    // well-formed Base64 of the same length, so the damage lies in the cipher bytes.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    const std::string text = KNOWN_FILE_TEXT;
    // A cipher of a JSON that is not a record, under our key.
    const std::string notJson = HashLib::EncryptAndDeviceID(HashLib::Base64Encode("{\"isSound\":"));
    const std::string notBase64Json = HashLib::EncryptAndDeviceID("not base64!");
    struct Case {
        const char* what;
        std::string content;
    };
    // The cases fail at different layers. The full text is 96 characters, which is 72 bytes or
    // nine cipher blocks of 8. Cut to 40 characters it gives 30 bytes, not a whole number of
    // blocks; cut to 90 it is no longer a multiple of four, so the outer Base64 is incomplete.
    for (const Case& c : {Case{"tampered", tampered}, Case{"truncated", text.substr(0, 40)},
                          Case{"cut mid-block", text.substr(0, text.size() - 6)}, Case{"empty", ""},
                          Case{"not Base64", "%%%% not a cipher %%%%"}, Case{"not JSON", notJson},
                          Case{"JSON not Base64", notBase64Json}}) {
        SCOPED_TRACE(c.what);
        log.Sink().Clear();
        // Frees the plain .broken name; with an earlier copy still there, this round's file would
        // get a numbered name. Having nothing to remove on the first round is no error.
        std::filesystem::remove(SoundFile().string() + ".broken");
        WriteFile(SoundFile(), c.content);
        RuntimeStorageData::ReadAllData();
        ASSERT_TRUE(RuntimeStorageData::Sound.has_value());
        EXPECT_EQ(*RuntimeStorageData::Sound, SoundSerializable{});
        EXPECT_TRUE(log.Sink().Contains("is unreadable", engine::LogLevel::Error));
        EXPECT_EQ(ReadFile(SoundFile().string() + ".broken"), c.content);
        EXPECT_EQ(RuntimeStorageData::Decode(ReadFile(SoundFile())), SoundSerializable{});
    }
}

TEST_F(RuntimeStorageDataTest, ALaterBrokenFileDoesNotReplaceAnEarlierOneKeptAside) {
    const std::string base = SoundFile().string();
    for (const std::string& damage :
         {std::string("first"), std::string("second"), std::string("third")}) {
        WriteFile(SoundFile(), damage);
        RuntimeStorageData::ReadAllData();
    }
    EXPECT_EQ(ReadFile(base + ".broken"), "first");
    EXPECT_EQ(ReadFile(base + ".broken.1"), "second");
    EXPECT_EQ(ReadFile(base + ".broken.2"), "third");
    EXPECT_TRUE(log.Sink().Contains("kept as " + base + ".broken.2", engine::LogLevel::Error));
    EXPECT_EQ(RuntimeStorageData::Decode(ReadFile(SoundFile())), SoundSerializable{});
}

TEST_F(RuntimeStorageDataTest, WithoutADataFolderTheGamePlaysOnWithTheDefaultsUnsaved) {
    RuntimeStorageData::Reset();
    RuntimeStorageData::ReadAllData();
    ASSERT_TRUE(RuntimeStorageData::Sound.has_value());
    EXPECT_EQ(*RuntimeStorageData::Sound, SoundSerializable{});
    EXPECT_TRUE(log.Sink().Contains("The settings file cannot be used", engine::LogLevel::Error));
    EXPECT_FALSE(log.Sink().Contains("Load all data in game"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(RuntimeStorageDataTest, FileOfAnotherKeyPhraseDoesNotRead) {
    WriteFile(SoundFile(), KNOWN_FILE_TEXT);
    HashLib::SetKeyPhrase("Another-Phrase-For-Tests!");
    // ReadDataExist gives an empty optional for an unreadable file and leaves it in place, which
    // is why the same file reads again once the right phrase is back. ReadAllData would have moved
    // it aside.
    EXPECT_FALSE(RuntimeStorageData::ReadDataExist(SoundFile()).has_value());
    HashLib::SetKeyPhrase(PHRASE);
    EXPECT_TRUE(RuntimeStorageData::ReadDataExist(SoundFile()).has_value());
}

TEST_F(RuntimeStorageDataTest, DeletingLogsWhatItDidAndAMissingFileIsAnError) {
    // No file exists yet, so this call logs an error and does not throw. ReadAllData then creates
    // the file that the second call deletes.
    RuntimeStorageData::DeleteData(RuntimeStorageData::DATATYPE::SOUND);
    EXPECT_TRUE(log.Sink().Contains("because it's not found!", engine::LogLevel::Error));
    RuntimeStorageData::ReadAllData();
    RuntimeStorageData::DeleteData(RuntimeStorageData::DATATYPE::SOUND);
    EXPECT_FALSE(std::filesystem::exists(SoundFile()));
    EXPECT_TRUE(log.Sink().Contains("Delete " + SoundFile().string() + " success!"));
}

TEST(StorageKeyPhraseTest, SettingWinsOverTheShippedPhraseAndBadPhrasesAreRefused) {
    const std::string shipped = HashLib::KeyPhraseFromSetting(std::nullopt, gametest::AssetRoot());
    EXPECT_EQ(shipped.size(), HashLib::KEY_PHRASE_LENGTH);
    // The trailing newline is dropped before the length counts: these 26 characters pass as a
    // phrase of 25, while 26 plain letters are refused below.
    EXPECT_EQ(HashLib::KeyPhraseFromSetting(std::string(PHRASE) + "\n", gametest::AssetRoot()),
              PHRASE);
    // Two are wrong in length, with 5 and 26 characters. The other two have the right 25 but end
    // in a tab or a byte outside ASCII, so they are refused for their characters.
    for (const std::string& bad : {std::string("short"), std::string(26, 'x'),
                                   std::string(24, 'x') + "\t", std::string(24, 'x') + "\xc3"}) {
        EXPECT_THROW(HashLib::KeyPhraseFromSetting(bad, gametest::AssetRoot()), std::runtime_error)
            << bad;
    }
    EXPECT_THROW(HashLib::KeyPhraseFromSetting(std::nullopt, "/nonexistent"), std::runtime_error);
}

}  // namespace
}  // namespace framework
