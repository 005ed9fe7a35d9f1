// Locating the persistent data folder and the built-in asset folder, and resolving asset
// paths without leaving the asset folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "common/files/AssetFolder.h"
#include "engine/storage/DataFolder.h"
#include "tests/engine/storage/TempFolder.h"

namespace engine {
namespace {

using common::AssetFolder;
using common::EnvironmentLookup;
using testing::TempFolder;
using namespace std::string_literals;

// The returned lookup owns the map through its capture, so it can outlive the argument it was made
// from. A name missing from the map gives nullopt, while a variable set to "" gives an empty
// string, so a test can tell an unset variable from an empty one.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        auto found = variables.find(std::string(name));
        if (found == variables.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

// Turns a thrown exception into its message so that tests can search it for fragments. When
// nothing is thrown the result is "no error", which holds none of the fragments searched for, so a
// call that wrongly succeeds fails the check as well.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        std::map<std::string, std::string> variables;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/quorvale"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/quorvale"},
        // Relative and empty XDG_DATA_HOME values are ignored.
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.local/share/quorvale"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/quorvale"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolder::DefaultRoot(Environment(c.variables)), c.expected);
    }
    // With no XDG_DATA_HOME and an empty HOME there is nothing to build a default from, so the
    // call must throw, and the message has to point the user at the --data-dir option.
    EXPECT_NE(ErrorOf([] {
                  DataFolder::DefaultRoot(Environment({{"HOME", ""}}));
              }).find("--data-dir"),
              std::string::npos);
}

TEST(DataFolderTest, CreatesTheFolderWithItsParentsPrivateToTheUser) {
    TempFolder temp;
    // No explicit root is given, so the folder is derived from HOME. The home folder itself does
    // not exist yet, so the whole chain home/.local/share/quorvale has to be created.
    DataFolder defaultFolder =
        DataFolder::Open(std::nullopt, Environment({{"HOME", (temp / "home").string()}}));
    EXPECT_EQ(defaultFolder.root(), temp / "home/.local/share/quorvale");
    EXPECT_TRUE(std::filesystem::is_directory(defaultFolder.root()));
    struct stat status {};
    ASSERT_EQ(::stat(defaultFolder.root().c_str(), &status), 0);
    // 0077 selects the permission bits of group and others. Mode 0700 leaves 0 here, while 0755
    // would leave 055 and fail.
    EXPECT_EQ(status.st_mode & 0077, 0u);

    // An explicit root wins over the environment: HOME names another place, and the root must
    // still be exactly the given path.
    DataFolder explicitFolder =
        DataFolder::Open(temp / "given/data", Environment({{"HOME", "/nonexistent"}}));
    EXPECT_EQ(explicitFolder.root(), temp / "given/data");
    EXPECT_EQ(explicitFolder.File("preferences.sqlite"), temp / "given/data/preferences.sqlite");
    EXPECT_TRUE(std::filesystem::is_directory(explicitFolder.root()));
    // Opening an existing folder again is fine.
    EXPECT_EQ(DataFolder(temp / "given/data").root(), explicitFolder.root());
}

TEST(DataFolderTest, AFolderThatCannotBeMadeIsAnErrorNamingIt) {
    TempFolder temp;
    std::ofstream(temp / "file") << "not a folder";
    // Two ways to fail: the root is itself a regular file, or its parent is one. Both paths
    // contain the path of the file, so one search fits both messages.
    for (const std::filesystem::path& root : {temp / "file", temp / "file/below"}) {
        EXPECT_NE(ErrorOf([&] { DataFolder folder(root); }).find(temp.path().string() + "/file"),
                  std::string::npos)
            << root;
    }
}

class AssetFolderTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Members are initialised in declaration order: this one needs temp, and executable needs this
    // one.
    std::filesystem::path repository = temp / "repo";
    // The executable lies four folders below the repository, so finding the repository's assets
    // takes a walk up through the parents.
    std::filesystem::path executable = repository / "build/asan/apps/quorvale/quorvale";

    void SetUp() override {
        std::filesystem::create_directories(repository / "assets/content");
        std::filesystem::create_directories(executable.parent_path());
        std::ofstream(executable) << "binary";
        std::ofstream(repository / "assets/content/boards.json") << "{}";
        // A real file outside the asset folder, so that refusing its absolute path below cannot be
        // put down to the file being absent.
        std::ofstream(temp / "outside.json") << "{}";
    }
};

TEST_F(AssetFolderTest, FoundBySettingThenEnvironmentThenNearTheExecutable) {
    std::filesystem::create_directories(temp / "setting");
    std::filesystem::create_directories(temp / "variable");
    const auto variable = Environment({{"QUORVALE_ASSETS", (temp / "variable").string()}});
    const auto none = Environment({});

    // All three sources are usable at first. Each following line takes away the one that won,
    // which shows the order: setting, then variable, then the search from the executable.
    EXPECT_EQ(AssetFolder::Locate(temp / "setting", variable, executable).root(), temp / "setting");
    EXPECT_EQ(AssetFolder::Locate(std::nullopt, variable, executable).root(), temp / "variable");
    EXPECT_EQ(AssetFolder::Locate(std::nullopt, none, executable).root(), repository / "assets");

    // An assets folder next to the executable wins over the repository's.
    std::filesystem::create_directories(executable.parent_path() / "assets");
    EXPECT_EQ(AssetFolder::Locate(std::nullopt, none, executable).root(),
              executable.parent_path() / "assets");
}

TEST_F(AssetFolderTest, ErrorsNameWhereItLooked) {
    const auto none = Environment({});
    std::string bySetting =
        ErrorOf([&] { AssetFolder::Locate(temp / "missing", none, executable); });
    EXPECT_NE(bySetting.find((temp / "missing").string()), std::string::npos) << bySetting;

    std::string byVariable = ErrorOf([&] {
        // The message must hold both the bad path and the variable it came from, so that the user
        // knows which setting to correct.
        AssetFolder::Locate(std::nullopt, Environment({{"QUORVALE_ASSETS", "/no/such/assets"}}),
                            executable);
    });
    EXPECT_NE(byVariable.find("/no/such/assets"), std::string::npos) << byVariable;
    EXPECT_NE(byVariable.find("QUORVALE_ASSETS"), std::string::npos) << byVariable;

    // With the repository's assets still there the search would succeed and ErrorOf would return
    // "no error".
    std::filesystem::remove_all(repository / "assets");
    std::string nearExecutable =
        ErrorOf([&] { AssetFolder::Locate(std::nullopt, none, executable); });
    // The candidates run from the executable's own folder up to the repository, and the message
    // has to list these places even though none of them exists.
    for (const std::filesystem::path& candidate :
         {executable.parent_path() / "assets", repository / "build/assets",
          repository / "assets"}) {
        EXPECT_NE(nearExecutable.find(candidate.string()), std::string::npos) << nearExecutable;
    }
}

TEST_F(AssetFolderTest, ResolvesPathsInsideTheFolderAndRefusesEscapes) {
    AssetFolder assets(repository / "assets");
    EXPECT_EQ(assets.Resolve("content/boards.json"), repository / "assets/content/boards.json");
    EXPECT_EQ(assets.Resolve("content/../content/./boards.json"),
              repository / "assets/content/boards.json");
    EXPECT_TRUE(assets.Contains("content/boards.json"));
    EXPECT_FALSE(assets.Contains("content/missing.json"));
    // A folder does not count as contained; only a file does.
    EXPECT_FALSE(assets.Contains("content"));

    // The path that leaves through ../.. and comes back to assets is refused although it ends at
    // an existing asset. The last entry has a NUL in the middle, kept by the s suffix: read as a C
    // string it would end at content/boards.json, which exists.
    const std::string refused[] = {
        "",
        "/etc/passwd",
        (temp / "outside.json").string(),
        "../outside.json",
        "content/../../outside.json",
        "content/../../assets/content/boards.json",
        "content/boards.json\0../../x"s,
    };
    for (const std::string& path : refused) {
        // The same bad path makes Resolve throw but Contains merely answer false, so callers can
        // probe a path without handling exceptions.
        EXPECT_THROW(assets.Resolve(path), std::invalid_argument) << path;
        EXPECT_FALSE(assets.Contains(path)) << path;
    }
}

}  // namespace
}  // namespace engine
