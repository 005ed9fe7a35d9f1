// A player of a real quorvale-server, reached over HTTP on loopback: given money by the
// operator's `admin push`, the player raises a partner's tile to level 3 from its dashboard
// entry without landing on it, finds the reward the server issued on the level-3 screen, buys a
// partner's reward in the store (the server lowers its stock), uses both from the rewards list (the
// physical one by the swipe, the online one by the copied code and the partner's page), buys a
// premium token, and after a restart finds all of it as it was left; the server's event log holds
// the claims. Screenshots of the level-3 code panel, the store, the item details, the rewards list,
// the swipe popup and the copied code.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/DriverTestBase.h"

namespace {

using nlohmann::json;

constexpr int SEED = 7;
constexpr int PUSHED_MONEY = 20000;
constexpr const char* F2_TILE = "1F23";  // Copper Pot Bakery, tile F2
constexpr const char* F2_REWARD = "F2_L3R";
constexpr const char* STORE_REWARD = "ZavadIradezL3R5ff";
constexpr int STORE_PRICE = 1500;
constexpr const char* TOKEN = "amocan";
constexpr int TOKEN_PRICE = 500;

// `quorvale-server serve` on a loopback port of its own choosing, over a database in `folder`,
// seeded from the built-in assets; stopped with SIGTERM when the test ends.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& folder)
        : db_((folder / "server.sqlite").string()) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        const std::string log = (folder / "server.log").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) {
                dup2(err, STDERR_FILENO);
            }
            close(out[0]);
            close(out[1]);
            std::vector<std::string> args = {QUORVALE_SERVER_BINARY,
                                             "serve",
                                             "--db",
                                             db_,
                                             "--listen",
                                             "127.0.0.1:0",
                                             "--assets",
                                             QUORVALE_ASSETS_DIR,
                                             "--no-request-log"};
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            execv(QUORVALE_SERVER_BINARY, argv.data());
            _exit(127);
        }
        close(out[1]);
        // The first line says where it listens: "listening on 127.0.0.1:PORT".
        FILE* from = fdopen(out[0], "r");
        char line[256] = {};
        if (from != nullptr && std::fgets(line, sizeof line, from) != nullptr) {
            const std::string text = line;
            const std::size_t colon = text.rfind(':');
            if (text.rfind("listening on ", 0) == 0 && colon != std::string::npos) {
                port_ = std::atoi(text.c_str() + colon + 1);
            }
        }
        if (from != nullptr) {
            std::fclose(from);
        }
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Runs an `admin` command on the server's database; answers its standard output.
    std::string Admin(const std::string& arguments, int* exitCode) const {
        const std::string command = std::string(QUORVALE_SERVER_BINARY) + " admin --db '" + db_ +
                                    "' " + arguments + " 2>/dev/null";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            *exitCode = -1;
            return output;
        }
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, n);
        }
        *exitCode = pclose(pipe);
        return output;
    }

private:
    std::string db_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Whether `text` holds `part`, without regard to case (some lists set their names in capitals).
bool Holds(std::string text, std::string part) {
    for (std::string* s : {&text, &part}) {
        std::transform(s->begin(), s->end(), s->begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return text.find(part) != std::string::npos;
}

class RewardsStoreDriverTest : public driver_tests::DriverTestBase {
protected:
    RewardsStoreDriverTest() : DriverTestBase("quorvale-rewards-store"), server_(folder_) {}

    json Node(const std::string& path) {
        const json answer = session_->Send({{"cmd", "find"}, {"path", path}});
        EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
        return answer.contains("node") ? answer["node"] : json::object();
    }
    json Rewards() { return State().value("rewards", json::array()); }
    json RewardOf(const std::string& key) {
        for (const json& r : Rewards()) {
            if (r.value("rewardKey", "") == key) {
                return r;
            }
        }
        return json::object();
    }
    // Advances in small steps until `done` holds or `seconds` of game time have run (the
    // server answers in real time, so an answer may take a few frames).
    template <typename Done>
    bool AdvanceUntil(Done done, double seconds = 10) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (done()) {
                return true;
            }
            Expect(session_->Advance(0.1));
        }
        return done();
    }
    void AnswerQuiz() {
        const std::vector<std::string> popups = session_->Popups();
        ASSERT_EQ(popups.size(), 1u);
        ASSERT_EQ(popups[0].rfind("Quiz_Size", 0), 0u) << popups[0];
        Click("Option 1", 0.6);
        ClickPopup(popups[0], 0, 0.6);
    }
    void PayUpgrade(const std::string& item) {
        Click(item, 0.6);
        ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Pay Upgrade Fee"});
        ClickPopup("Pay Upgrade Fee", 1, 0.6);
        ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Tile Upgraded"});
        ClickPopup("Tile Upgraded", 0, 0.6);
    }
    // Taps the list entry whose label `label` reads `text` (in part), scrolling the list at
    // `list` up until the entry is in view.
    void TapEntry(const std::string& list, const std::string& label, const std::string& text) {
        const json area = Node(list)["rect"];
        const double top = area["y"], bottom = top + area["h"].get<double>();
        const double middle = area["x"].get<double>() + area["w"].get<double>() / 2;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const json found = session_->Send({{"cmd", "find"}, {"name", label}});
            for (const json& node : found.value("nodes", json::array())) {
                if (node["active"] != true || !Holds(node.value("text", ""), text) ||
                    node["path"].get<std::string>().rfind(list, 0) != 0) {
                    continue;
                }
                const json r = node["rect"];
                const double y = r["y"].get<double>() + r["h"].get<double>() / 2;
                if (y > top + 10 && y < bottom - 40) {
                    Expect(session_->Send(
                        {{"cmd", "tap"}, {"x", r["x"].get<double>() + 10}, {"y", y}}));
                    Expect(session_->Advance(0.6));
                    return;
                }
            }
            Expect(session_->Send({{"cmd", "drag"},
                                   {"from", {middle, bottom - 40}},
                                   {"to", {middle, bottom - 190}},
                                   {"seconds", 0.4}}));
            Expect(session_->Advance(0.8));
        }
        FAIL() << "no entry reading \"" << text << "\" under " << list;
    }
    // The text of the label `label` in the same entry of the list at `list` as the label
    // `nameLabel` reading `name` (the entries' labels, paired in the order the list holds them).
    std::string EntryText(const std::string& list, const std::string& nameLabel,
                          const std::string& name, const std::string& label) {
        auto under = [&](const std::string& of) {
            json kept = json::array();
            const json found = session_->Send({{"cmd", "find"}, {"name", of}});
            for (const json& n : found.value("nodes", json::array())) {
                if (n["path"].get<std::string>().rfind(list, 0) == 0) {
                    kept.push_back(n);
                }
            }
            return kept;
        };
        const json names = under(nameLabel);
        const json others = under(label);
        if (names.size() != others.size()) {
            return "";
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i]["active"] == true && Holds(names[i].value("text", ""), name)) {
                return others[i].value("text", "");
            }
        }
        return "";
    }
    std::size_t EventCount() {
        return session_->Send({{"cmd", "events"}, {"since", 0}})["next"].get<std::size_t>();
    }
    json EventsSince(std::size_t since) {
        return session_->Send({{"cmd", "events"}, {"since", since}})["events"];
    }

    ServerProcess server_;
};

TEST_F(RewardsStoreDriverTest, AServedPlayerEarnsUsesAndBuysRewardsAndFindsThemAfterARestart) {
    ASSERT_GT(server_.port(), 0) << "the server did not start";
    gameArgs_ = {"--backend", server_.url()};
    StartNewPlayer(SEED);
    const std::string player = State()["playerId"];
    ASSERT_FALSE(player.empty());
    session_.reset();
    int exitCode = -1;
    server_.Admin("push --player " + player + " --money " + std::to_string(PUSHED_MONEY),
                  &exitCode);
    ASSERT_EQ(exitCode, 0);
    Open("MainGameBoard", SEED);
    ASSERT_TRUE(AdvanceUntil([&] {
        const json m = State()["money"];
        return m.is_number() && m.get<int>() >= PUSHED_MONEY;
    })) << "the pushed money never arrived: "
        << State().dump();
    Expect(session_->Advance(1.0));

    // Copper Pot Bakery, never landed on, opened from its dashboard entry, bought and raised to
    // level 3 on its journey.
    ClickPath("Board UI/Bottom Bar/Dashboard", 0.6);
    const std::string dashboard = "Board UI/Views/Dashboard View/Pages/Main Page/Content";
    TapEntry(dashboard, "Name", "Copper Pot Bakery");
    ASSERT_EQ(State()["viewStack"].back(), "Tile Journey");
    Click("Journey Item 0", 0.4);
    ClickPopup("Pay Acquisition Fee", 1, 0.8);
    ClickPopup("Tile Acquired Paid", 0, 0.6);
    Click("Journey Item 1", 0.4);
    ClickPath("Board UI/Views/L1 Content View/Close", 0.4);
    Click("Journey Item 4", 0.4);
    Click("Journey Item 2", 0.6);
    AnswerQuiz();
    PayUpgrade("Journey Item 3");
    Click("Journey Item 4", 0.4);
    ClickPath("Board UI/Views/Type-A L2 Content View/Close", 0.6);
    AnswerQuiz();
    PayUpgrade("Journey Item 6");
    ASSERT_EQ(State()["tiles"][F2_TILE], 3);
    ASSERT_TRUE(AdvanceUntil([&] { return !RewardOf(F2_REWARD).empty(); }))
        << "the server issued no level-3 reward: " << Rewards().dump();
    const std::string tileCode = RewardOf(F2_REWARD).value("Coupon", "");
    EXPECT_FALSE(tileCode.empty());

    // Its level 3: the reward with the code panel (a UNIQUE reward), the server's code on it.
    Click("Journey Item 7", 0.4);
    ASSERT_EQ(State()["viewStack"].back(), "L3 Content");
    EXPECT_EQ(Node("Board UI/Views/L3 Content View/Code Panel")["active"], true);
    EXPECT_EQ(Node("Board UI/Views/L3 Content View/Swipe Panel")["active"], false);
    EXPECT_EQ(Node("Board UI/Views/L3 Content View/Code Panel/Code Text")["text"], tileCode);
    Screenshot("rewards-01-level-3-code-panel");
    ClickPath("Board UI/Views/L3 Content View/Close", 0.4);
    Click("Close Journey", 0.4);
    EXPECT_EQ(EntryText(dashboard, "Name", "Copper Pot Bakery", "Level"), "L3");
    Screenshot("rewards-01-dashboard");
    const int afterTile = State()["money"];

    // The store lists the server's catalogue; the partner's reward is bought.
    ClickPath("Board UI/Bottom Bar/Store", 0.6);
    const std::string catalogue = "Board UI/Views/Store View/Pages/Rewards Page/Catalogue";
    ASSERT_TRUE(AdvanceUntil([&] { return Active("Store Item"); })) << "no catalogue";
    Screenshot("rewards-02-store");
    const std::string stockBefore = EntryText(catalogue, "Name", "Zavad", "Stock");
    ASSERT_EQ(stockBefore.find(" left"), stockBefore.size() - 5) << stockBefore;
    const int stock = std::stoi(stockBefore);
    TapEntry(catalogue, "Name", "Zavad");
    ASSERT_EQ(State()["viewStack"].back(), "Store/Item Details");
    const std::string unlock = "Board UI/Views/Store Item Details View/Unlock";
    EXPECT_EQ(Node(unlock)["text"], "UNLOCK FOR Q$ " + std::to_string(STORE_PRICE));
    Screenshot("rewards-03-item-details");
    ClickPath(unlock, 0.4);
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Confirm Buy"});
    ClickPopup("Confirm Buy", 1, 0.2);
    ASSERT_TRUE(AdvanceUntil([&] { return Node(unlock)["text"] == "OWNED"; }))
        << Node(unlock).dump();
    EXPECT_EQ(State()["money"], afterTile - STORE_PRICE) << "the price, taken once";
    const json bought = RewardOf(STORE_REWARD);
    ASSERT_FALSE(bought.empty());
    EXPECT_EQ(bought["source"], "STORE");
    EXPECT_EQ(bought["rwdTag"], "Reward Store");

    // Both in the rewards list; the tile's reward used by the swipe in front of staff.
    ClickPath("Board UI/Views/Store Item Details View/My Rewards", 0.6);
    ASSERT_EQ(State()["viewStack"].back(), "Rewards");
    Screenshot("rewards-04-list");
    const std::string list = "Board UI/Views/Rewards View/Rewards List";
    TapEntry(list, "Name", RewardOf(F2_REWARD)["rewardName"]);
    ASSERT_EQ(State()["viewStack"].back(), "L3 Content");
    ClickPath("Board UI/Views/L3 Content View/Code Panel/Actions/Use Reward", 0.4);
    const std::string slider = "Board UI/Swipe Popup/Panel/Redeem Slider";
    ASSERT_EQ(Node("Board UI/Swipe Popup")["active"], true) << "a PHYSICAL reward swipes";
    Screenshot("rewards-05-swipe");
    const json track = Node(slider)["rect"];
    const double y = track["y"].get<double>() + track["h"].get<double>() / 2;
    Expect(session_->Send({{"cmd", "drag"},
                           {"from", {track["x"].get<double>() + 32, y}},
                           {"to", {track["x"].get<double>() + track["w"].get<double>() * 0.8, y}},
                           {"seconds", 0.3}}));
    Expect(session_->Advance(1.0));
    EXPECT_EQ(Node("Board UI/Swipe Popup")["active"], false) << "let go past 0.6 it completes";
    EXPECT_EQ(RewardOf(F2_REWARD)["isUsed"], true);
    EXPECT_EQ(Node("Board UI/Views/L3 Content View/Code Panel/Actions/Use Reward")["text"], "USED");
    Screenshot("rewards-06-used");
    ClickPath("Board UI/Views/L3 Content View/Close", 0.6);

    // The store's reward is used online: its code on the clipboard, the partner's page opened.
    ASSERT_EQ(State()["viewStack"].back(), "Rewards");
    TapEntry(list, "Name", "Zavad");
    ASSERT_EQ(State()["viewStack"].back(), "L3 Content");
    const std::size_t before = EventCount();
    ClickPath("Board UI/Views/L3 Content View/Code Panel/Actions/Use Reward", 0.4);
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Code Copied"});
    Screenshot("rewards-07-code-copied");
    ClickPopup("Code Copied", 1, 0.6);
    std::string copied, opened;
    for (const json& e : EventsSince(before)) {
        if (e["kind"] == "clipboard") {
            copied = e["data"].value("text", "");
        } else if (e["kind"] == "url") {
            opened = e["data"].value("url", "");
        }
    }
    EXPECT_EQ(copied, bought["Coupon"]);
    EXPECT_EQ(opened, "https://zavadiradez.example/order") << "the link up to its backquote";
    EXPECT_EQ(RewardOf(STORE_REWARD)["isUsed"], true);
    ClickPath("Board UI/Views/L3 Content View/Close", 0.6);

    // A premium token bought in the store; the catalogue, fetched afresh, shows the stock the
    // server lowered.
    ClickPath("Board UI/Bottom Bar/Store", 0.6);
    ASSERT_TRUE(AdvanceUntil([&] {
        return EntryText(catalogue, "Name", "Zavad", "Stock") ==
               std::to_string(stock - 1) + " left";
    })) << EntryText(catalogue, "Name", "Zavad", "Stock");
    ClickPath("Board UI/Views/Store View/Tabs/Tab Tokens", 0.4);
    Screenshot("rewards-08-tokens-tab");
    ClickPath("Board UI/Views/Store View/Pages/Tokens Page/Premium Tokens/" + std::string(TOKEN));
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"Confirm Buy Token"});
    ClickPopup("Confirm Buy Token", 1, 0.6);
    ASSERT_EQ(session_->Popups(), std::vector<std::string>{"New Token"});
    ClickPopup("New Token", 0, 0.6);
    const json left = State();
    EXPECT_EQ(left["money"], afterTile - STORE_PRICE - TOKEN_PRICE);
    EXPECT_EQ(left["activeToken"], TOKEN);
    Screenshot("rewards-09-token-owned");
    // The store shows again on the tab the player left it on.
    ClickPath("Board UI/Bottom Bar/Dashboard", 0.6);
    ClickPath("Board UI/Bottom Bar/Store", 0.6);
    EXPECT_EQ(Node("Board UI/Views/Store View/Pages/Tokens Page")["active"], true);
    EXPECT_EQ(Node("Board UI/Views/Store View/Pages/Rewards Page")["active"], false);

    // A restart finds all of it as it was left.
    session_.reset();
    Open("MainGameBoard", SEED);
    ASSERT_TRUE(AdvanceUntil([&] { return State()["state"] == "IDLE"; }));
    const json again = State();
    EXPECT_EQ(again["money"], left["money"]);
    EXPECT_EQ(again["tiles"][F2_TILE], 3);
    EXPECT_EQ(again["activeToken"], TOKEN);
    EXPECT_NE(std::find(again["tokens"].begin(), again["tokens"].end(), TOKEN),
              again["tokens"].end());
    EXPECT_EQ(RewardOf(F2_REWARD)["isUsed"], true);
    EXPECT_EQ(RewardOf(STORE_REWARD)["isUsed"], true);

    // The server's books: both claims and both rewards it issued, for this player.
    const std::string events = server_.Admin("events --limit 200", &exitCode);
    ASSERT_EQ(exitCode, 0);
    int claims = 0, added = 0;
    std::istringstream lines(events);
    for (std::string line; std::getline(lines, line);) {
        const json e = json::parse(line, nullptr, false);
        if (e.is_discarded() || e.value("player", "") != player) {
            continue;
        }
        const std::string name = e.value("name", "");
        const std::string text = e["body"].dump();
        if (name == "Claim_Rewards_Event") {
            claims += text.find(F2_REWARD) != std::string::npos ||
                      text.find(STORE_REWARD) != std::string::npos;
        }
        if (name == "Get_Rewards_Event") {
            added += text.find(F2_REWARD) != std::string::npos ||
                     text.find(STORE_REWARD) != std::string::npos;
        }
    }
    EXPECT_EQ(claims, 2) << events;
    EXPECT_EQ(added, 2) << events;
}

}  // namespace
