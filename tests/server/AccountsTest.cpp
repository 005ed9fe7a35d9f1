// Sign-in, registration, sessions and the limits of what a signed-in player may reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "server/crypto/Secrets.h"
#include "tests/server/ServerFixture.h"

namespace server::test {
namespace {

// Sends named operations with JSON bodies to the account service and checks the status, error name
// and data that come back, and in places what was left in the store. A test registers or signs in
// a player first, then carries the returned ticket and id into later calls, so the steps inside a
// test depend on their order. Where time has to pass, the test moves now_ forward instead of
// waiting. The last test uses a fixture of its own: it builds a store and a service, drives Handle
// from many threads at once, and compares the collected answers with the table rows.
class AccountsTest : public ServerFixture {};

TEST_F(AccountsTest, RegisteredPlayerSignsInByEmailAndReadsOwnAccount) {
    Player registered = Register("Ann@Example.com", "secret1", "ann");
    ASSERT_EQ(registered.id.size(), 16u);
    ASSERT_GE(registered.ticket.size(), 64u);

    Reply login =
        Call("LoginWithEmailAddress",
             {{"TitleId", "QRV1"}, {"Email", "ann@example.com"}, {"Password", "secret1"}});
    ASSERT_EQ(login.status, 200) << login.body.dump();
    EXPECT_EQ(login.Data()["PlayFabId"], registered.id);
    // Each sign-in gives a new ticket; the one from registration is not handed out again.
    EXPECT_NE(login.Data()["SessionTicket"], registered.ticket);

    Reply info = Call("GetAccountInfo", {{"PlayFabId", registered.id}},
                      login.Data()["SessionTicket"].get<std::string>());
    ASSERT_EQ(info.status, 200);
    EXPECT_EQ(info.Data()["AccountInfo"]["Username"], "ann");
    // The account reports the address in lower case, not as it was typed at registration.
    EXPECT_EQ(info.Data()["AccountInfo"]["PrivateInfo"]["Email"], "ann@example.com");
}

TEST_F(AccountsTest, RefusedSignInsAndRegistrations) {
    // Bob must exist before the table runs: the wrong password, the taken address and the taken
    // username cases all depend on his account.
    Register("bob@example.com", "secret1", "bob");
    struct Case {
        const char* operation;
        json body;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"LoginWithEmailAddress",
         {{"TitleId", "QRV1"}, {"Email", "bob@example.com"}, {"Password", "wrong11"}},
         400,
         "InvalidEmailOrPassword"},
        {"LoginWithEmailAddress",
         // An unknown address answers as a wrong password does: nobody learns who has an account.
         {{"TitleId", "QRV1"}, {"Email", "nobody@example.com"}, {"Password", "secret1"}},
         400,
         "InvalidEmailOrPassword"},
        {"LoginWithEmailAddress",
         {{"TitleId", "OTHER"}, {"Email", "bob@example.com"}, {"Password", "secret1"}},
         400,
         "InvalidTitleId"},
        {"LoginWithEmailAddress",
         {{"Email", "bob@example.com"}, {"Password", "secret1"}},
         400,
         "InvalidTitleId"},
        {"RegisterPlayFabUser",
         {{"TitleId", "QRV1"}, {"Email", "BOB@example.com"}, {"Password", "secret1"}},
         400,
         "EmailAddressNotAvailable"},
        {"RegisterPlayFabUser",
         {{"TitleId", "QRV1"},
          {"Email", "b2@example.com"},
          {"Password", "secret1"},
          {"Username", "bob"}},
         400,
         "UsernameNotAvailable"},
        {"RegisterPlayFabUser",
         {{"TitleId", "QRV1"}, {"Email", "c@example.com"}, {"Password", "five5"}},
         400,
         "InvalidPassword"},
        {"RegisterPlayFabUser",
         {{"TitleId", "QRV1"}, {"Email", "not-an-address"}, {"Password", "secret1"}},
         400,
         "InvalidEmailAddress"},
        {"RegisterPlayFabUser",
         {{"TitleId", "QRV1"}, {"Email", 5}, {"Password", "secret1"}},
         400,
         "InvalidParams"},
        {"LoginWithCustomID",
         {{"TitleId", "QRV1"}, {"CustomId", "never-seen"}, {"CreateAccount", false}},
         400,
         "AccountNotFound"},
    };
    for (const auto& c : cases) {
        Reply reply = Call(c.operation, c.body);
        EXPECT_EQ(reply.status, c.status) << c.operation << " " << c.body.dump();
        EXPECT_EQ(reply.Error(), c.error) << c.operation << " " << c.body.dump();
        // A refusal must carry no "data" key at all, not even an empty one.
        EXPECT_FALSE(reply.body.contains("data"));
    }
}

TEST_F(AccountsTest, DeviceAccountIsMadeOnFirstUseAndFoundAfter) {
    // The same body is sent twice. CreateAccount stays true the second time, so NewlyCreated has
    // to come from whether the device is already known, not from the flag.
    json request = {{"TitleId", "QRV1"}, {"AndroidDeviceId", "device-1"}, {"CreateAccount", true}};
    Reply first = Call("LoginWithAndroidDeviceID", request);
    Reply second = Call("LoginWithAndroidDeviceID", request);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(second.status, 200);
    EXPECT_TRUE(first.Data()["NewlyCreated"].get<bool>());
    EXPECT_FALSE(second.Data()["NewlyCreated"].get<bool>());
    EXPECT_EQ(first.Data()["PlayFabId"], second.Data()["PlayFabId"]);

    // E-mail credentials added to the device account sign in to the same player.
    std::string ticket = second.Data()["SessionTicket"];
    Reply added =
        Call("AddUsernamePassword",
             {{"Username", "dev1"}, {"Email", "dev@example.com"}, {"Password", "secret1"}}, ticket);
    ASSERT_EQ(added.status, 200) << added.body.dump();
    // The second attempt uses a fresh username and address, so the refusal can only come from the
    // account already having credentials, not from a name that is taken.
    Reply again = Call(
        "AddUsernamePassword",
        {{"Username", "dev2"}, {"Email", "dev2@example.com"}, {"Password", "secret1"}}, ticket);
    EXPECT_EQ(again.Error(), "AccountAlreadyLinked");
    Reply login =
        Call("LoginWithEmailAddress",
             {{"TitleId", "QRV1"}, {"Email", "dev@example.com"}, {"Password", "secret1"}});
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(login.Data()["PlayFabId"], first.Data()["PlayFabId"]);
}

TEST_F(AccountsTest, TicketsExpireAndForgedOnesAreRefused) {
    Player player = SignInCustom("ticket-player");
    EXPECT_EQ(Call("GetTime", json::object(), player.ticket).status, 200);

    std::string forged = player.ticket;
    // Changes one character and keeps the length. The choice between 'a' and 'b' makes sure the
    // result differs: a ticket starting with 'a' gets 'b', any other gets 'a'.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    // Three kinds of bad ticket get the same answer: one of the right shape but unknown, one of
    // the wrong shape, and an empty one.
    for (const std::string& ticket : {forged, std::string("not-a-ticket"), std::string()}) {
        Reply reply = Call("GetTime", json::object(), ticket);
        EXPECT_EQ(reply.status, 401) << ticket;
        EXPECT_EQ(reply.Error(), "NotAuthenticated");
        EXPECT_EQ(reply.body["errorCode"], 1074);
    }

    // Moves to 86,399 seconds after the sign-in, the last second in which the ticket still works.
    now_ += 24 * 60 * 60 - 1;
    EXPECT_EQ(Call("GetTime", json::object(), player.ticket).status, 200);
    // At exactly 86,400 seconds the ticket is refused. The successful call one second earlier did
    // not extend it, so a ticket's life runs from the sign-in and not from its last use.
    now_ += 1;
    Reply expired = Call("GetTime", json::object(), player.ticket);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.Error(), "NotAuthenticated");
}

// A save (its data and its server function) is refused for a bad or expired ticket before
// anything else about it, whatever the body holds, and takes nothing.
TEST_F(AccountsTest, SavesWithABadOrExpiredTicketAreRefusedAndWriteNothing) {
    Player player = SignInCustom("saving-player");
    // This is the one write that may succeed. The checks at the end look for its value and for the
    // data version it leaves.
    ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"SaveData", "first"}}}}, player.ticket).status,
              200);
    // Eleven entries, key0 to key10, for the case whose body holds more keys than the others.
    json tooMany = json::object();
    for (int i = 0; i < 11; ++i) {
        tooMany["key" + std::to_string(i)] = "v";
    }
    struct Case {
        const char* operation;
        json body;
    };
    // Mixes bodies that would be accepted with bodies that are wrong in themselves, so a ticket
    // check made after the body check would show up as another error. Entries 1 and 8 are used
    // again by index further down, so new cases belong at the end of the table.
    const Case cases[] = {
        {"UpdateUserData", {{"Data", {{"SaveData", "overwritten"}}}}},
        {"UpdateUserData", {{"Data", {{"SaveData", "overwritten"}}}, {"Permission", "Everyone"}}},
        {"UpdateUserData", {{"Data", tooMany}}},
        {"UpdateUserData", {{"Data", {{"SaveData", 7}}}}},
        {"UpdateUserData", {{"Data", "not an object"}}},
        {"UpdateUserData", {{"Permission", 3}}},
        {"UpdateUserData", json::object()},
        {"ExecuteCloudScript",
         {{"FunctionName", "RewardServer"},
          {"FunctionParameter", {{"RewardTileCode", "F3"}}},
          {"GeneratePlayStreamEvent", true}}},
        {"ExecuteCloudScript", {{"FunctionName", "NoSuchFunction"}}},
        {"ExecuteCloudScript",
         {{"FunctionName", "NoSuchFunction"}, {"GeneratePlayStreamEvent", true}}},
        {"ExecuteCloudScript", {{"FunctionName", "RewardServer"}, {"FunctionParameter", 5}}},
        {"ExecuteCloudScript", json::object()},
    };
    std::string forged = player.ticket;
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    // Runs the whole table with one ticket. The label tells the forged run from the expired one
    // when a check fails, as both expect the same answers.
    auto refusedAll = [&](const std::string& ticket, const char* what) {
        for (const Case& c : cases) {
            Reply reply = Call(c.operation, c.body, ticket);
            EXPECT_EQ(reply.status, 401) << what << ' ' << c.operation << ' ' << c.body.dump();
            EXPECT_EQ(reply.Error(), "NotAuthenticated") << what << ' ' << c.body.dump();
            EXPECT_EQ(reply.body["errorMessage"], "The session ticket is not valid or has expired");
        }
    };
    // The forged ticket goes first, while the real one is still valid, so this refusal has nothing
    // to do with time.
    refusedAll(forged, "forged");
    now_ += 24 * 60 * 60;
    refusedAll(player.ticket, "expired");

    // A valid ticket still gets the refusal of its own body.
    Player again = SignInCustom("saving-player");
    // The same custom id must lead back to the same player, or the read at the end would look at
    // someone else's data and prove nothing.
    ASSERT_EQ(again.id, player.id);
    Reply wrongPermission = Call("UpdateUserData", cases[1].body, again.ticket);
    EXPECT_EQ(wrongPermission.status, 400);
    EXPECT_EQ(wrongPermission.Error(), "InvalidParams");
    // Entry 8 names a function that does not exist. With a valid ticket the call itself succeeds
    // with 200, and the failure is reported inside the data.
    Reply unknown = Call("ExecuteCloudScript", cases[8].body, again.ticket);
    ASSERT_EQ(unknown.status, 200);
    EXPECT_EQ(unknown.Data()["Error"]["Error"], "CloudScriptNotFound");

    Reply read = Call("GetUserData", json::object(), again.ticket);
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.Data()["Data"]["SaveData"]["Value"], "first");
    // One accepted write leaves version 1. The refused saves and the one with the wrong permission
    // must not have raised it, even if they left the value alone.
    EXPECT_EQ(read.Data()["DataVersion"], 1);
}

TEST_F(AccountsTest, PlayersCannotReachAnotherPlayersData) {
    Player ann = SignInCustom("ann-device");
    Player bob = SignInCustom("bob-device");
    ASSERT_EQ(Call("UpdateUserData", {{"Data", {{"SaveData", "ann's record"}}}}, ann.ticket).status,
              200);

    // Bob is signed in properly, so the answer is 403 NotAuthorized and not the 401 given for a
    // bad ticket.
    for (const char* operation : {"GetUserData", "GetAccountInfo", "GetPlayerProfile"}) {
        Reply reply = Call(operation, {{"PlayFabId", ann.id}, {"Keys", {"SaveData"}}}, bob.ticket);
        EXPECT_EQ(reply.status, 403) << operation;
        EXPECT_EQ(reply.Error(), "NotAuthorized") << operation;
    }
    // A write always lands on the caller's own data, whatever the body names.
    Call("UpdateUserData", {{"PlayFabId", ann.id}, {"Data", {{"SaveData", "bob's record"}}}},
         bob.ticket);
    // Reads with Ann's own ticket, because only her view shows whether Bob's write reached her
    // data.
    Reply annData = Call("GetUserData", {{"Keys", {"SaveData"}}}, ann.ticket);
    EXPECT_EQ(annData.Data()["Data"]["SaveData"]["Value"], "ann's record");
}

TEST_F(AccountsTest, RecoveryMailCodeResetsThePasswordOnceAndSignsOutEverywhere) {
    Player carl = Register("carl@example.com", "secret1", "carl");
    Reply sent =
        Call("SendAccountRecoveryEmail", {{"TitleId", "QRV1"}, {"Email", "carl@example.com"}});
    ASSERT_EQ(sent.status, 200) << sent.body.dump();
    // An unknown address answers the same as a known one (and gets no mail).
    Reply unknown =
        Call("SendAccountRecoveryEmail", {{"TitleId", "QRV1"}, {"Email", "x@example.com"}});
    EXPECT_EQ(unknown.status, 200);
    // Compares the raw text and not just the status, so no difference in the body can tell a known
    // address from an unknown one.
    EXPECT_EQ(unknown.raw, sent.raw);

    std::vector<store::OutboxMail> mails;
    store_->Read([&](store::Transaction& tx) { mails = tx.Outbox(10); });
    // Up to ten mails are asked for and one is found, which shows that the unknown address got
    // none.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "carl@example.com");
    auto at = mails[0].body.find("code is ");
    // Without this stop a missing phrase would go unnoticed: npos + 8 wraps round to 7, and substr
    // would cut a wrong piece out of the mail.
    ASSERT_NE(at, std::string::npos);
    // "code is " is 8 characters long, so the code starts 8 past the match; it is 64 characters
    // long.
    std::string token = mails[0].body.substr(at + 8, 64);

    // The database holds the code's hash only: the hash itself is no code.
    Reply byHash =
        Call("ResetPassword", {{"Token", crypto::HashSecret(token)}, {"Password", "newpass1"}});
    EXPECT_EQ(byHash.Error(), "InvalidParams");
    // The attempt with the hash must not have used up the code, since the real one is still
    // accepted here. The same code sent again straight after is refused.
    Reply reset = Call("ResetPassword", {{"Token", token}, {"Password", "newpass1"}});
    ASSERT_EQ(reset.status, 200) << reset.body.dump();
    EXPECT_EQ(Call("ResetPassword", {{"Token", token}, {"Password", "again123"}}).Error(),
              "InvalidParams");

    // This ticket was issued at registration and no time has passed, so it is the reset that ended
    // the session.
    EXPECT_EQ(Call("GetTime", json::object(), carl.ticket).Error(), "NotAuthenticated");
    auto login = [&](const char* password) {
        return Call("LoginWithEmailAddress",
                    {{"TitleId", "QRV1"}, {"Email", "carl@example.com"}, {"Password", password}});
    };
    EXPECT_EQ(login("secret1").Error(), "InvalidEmailOrPassword");
    EXPECT_EQ(login("newpass1").status, 200);

    // A code is good for an hour.
    Call("SendAccountRecoveryEmail", {{"TitleId", "QRV1"}, {"Email", "carl@example.com"}});
    // The outbox lists the newest mail first, so asking for one gives the code just sent and not
    // the one already spent.
    store_->Read([&](store::Transaction& tx) { mails = tx.Outbox(1); });
    std::string late = mails[0].body.substr(mails[0].body.find("code is ") + 8, 64);
    // Exactly 3,600 seconds later the code is already refused: the end of the hour is not part of
    // its life.
    now_ += 60 * 60;
    EXPECT_EQ(Call("ResetPassword", {{"Token", late}, {"Password", "late1234"}}).Error(),
              "InvalidParams");
}

TEST_F(AccountsTest, PasswordGuessingLocksTheAccountForAWhile) {
    Register("dana@example.com", "secret1", "dana");
    auto login = [&](const char* email, const char* password) {
        return Call("LoginWithEmailAddress",
                    {{"TitleId", "QRV1"}, {"Email", email}, {"Password", password}});
    };
    // All ten wrong guesses, the tenth included, still get the ordinary error. The lock shows from
    // the next attempt on.
    for (int guess = 0; guess < 10; ++guess) {
        ASSERT_EQ(login("dana@example.com", "guess000").Error(), "InvalidEmailOrPassword") << guess;
    }
    // Locked: the right password is refused too, with how long to wait.
    Reply locked = login("DANA@example.com", "secret1");
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.Error(), "APIClientRequestRateLimitExceeded");
    // A missing field reads as 0, which then fails the check that the wait is above zero.
    const int wait = locked.body.value("retryAfterSeconds", 0);
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 15 * 60);
    // Another account is not locked by it.
    Register("erin@example.com", "secret1", "erin");
    EXPECT_EQ(login("erin@example.com", "secret1").status, 200);
    // Waiting exactly the number of seconds the reply named must be enough, so a client can rely
    // on that figure.
    now_ += wait;
    EXPECT_EQ(login("dana@example.com", "secret1").status, 200);
    // A success starts the count again.
    for (int guess = 0; guess < 9; ++guess) {
        // Nine wrong guesses are one short of the ten that lock, so the right password is still
        // taken after them.
        login("dana@example.com", "guess000");
    }
    EXPECT_EQ(login("dana@example.com", "secret1").status, 200);
    EXPECT_EQ(login("dana@example.com", "guess000").Error(), "InvalidEmailOrPassword");
}

TEST_F(AccountsTest, SignInsAndNewAccountsAreLimitedPerAddress) {
    // Guessing across many accounts from one address.
    int refused = 0;
    // Every attempt names a different address, so the limit per account never comes into play.
    // Sixty are answered as ordinary failures and the sixty-first gets 429, which makes the count
    // 1.
    for (int i = 0; i < 61; ++i) {
        Reply reply =
            Call("LoginWithEmailAddress", {{"TitleId", "QRV1"},
                                           {"Email", "user" + std::to_string(i) + "@example.com"},
                                           {"Password", "guess000"}});
        refused += reply.status == 429;
    }
    EXPECT_EQ(refused, 1);
    // Accounts made by sign-ins: 60 in ten minutes; signing in to one that exists still works.
    for (int i = 0; i < 60; ++i) {
        // These sixty pass although the e-mail sign-ins above have already reached their limit, so
        // the two limits are counted apart.
        ASSERT_EQ(Call("LoginWithCustomID", {{"TitleId", "QRV1"},
                                             {"CustomId", "bulk-" + std::to_string(i)},
                                             {"CreateAccount", true}})
                      .status,
                  200)
            << i;
    }
    Reply extra = Call("LoginWithCustomID",
                       {{"TitleId", "QRV1"}, {"CustomId", "bulk-extra"}, {"CreateAccount", true}});
    EXPECT_EQ(extra.status, 429);
    std::optional<store::Account> account;
    store_->Read([&](store::Transaction& tx) {
        account = tx.FindAccount(store::AccountKey::CustomId, "bulk-extra");
    });
    // The refused sign-in must leave no account behind, so the limit has to stop the creation
    // itself and not only change the answer.
    EXPECT_FALSE(account.has_value());
    // CreateAccount is true here as well, but "bulk-1" already exists and nothing is created, so
    // the limit on new accounts does not apply.
    EXPECT_EQ(Call("LoginWithCustomID",
                   {{"TitleId", "QRV1"}, {"CustomId", "bulk-1"}, {"CreateAccount", true}})
                  .status,
              200);
}

TEST_F(AccountsTest, RecoveryMailsAreLimitedAndAResetSpendsEveryCode) {
    Register("fay@example.com", "secret1", "fay");
    auto mail = [&](const char* email) {
        return Call("SendAccountRecoveryEmail", {{"TitleId", "QRV1"}, {"Email", email}});
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(mail("fay@example.com").status, 200) << i;
    }
    Reply fourth = mail("fay@example.com");
    EXPECT_EQ(fourth.status, 429);
    EXPECT_GT(fourth.body.value("retryAfterSeconds", 0), 0);
    std::vector<store::OutboxMail> mails;
    store_->Read([&](store::Transaction& tx) { mails = tx.Outbox(10); });
    // Three mails for four requests: the refused one put nothing in the outbox.
    ASSERT_EQ(mails.size(), 3u);
    auto code = [](const store::OutboxMail& m) {
        return m.body.substr(m.body.find("code is ") + 8, 64);
    };
    // The newest code resets; the two older ones are spent with it.
    ASSERT_EQ(Call("ResetPassword", {{"Token", code(mails[0])}, {"Password", "newpass1"}}).status,
              200);
    // The newest mail is at index 0, so 1 and 2 are the older codes. Neither was ever used, so
    // they are refused because of the reset made with the newest.
    for (std::size_t older : {1u, 2u}) {
        EXPECT_EQ(Call("ResetPassword", {{"Token", code(mails[older])}, {"Password", "stolen11"}})
                      .Error(),
                  "InvalidParams")
            << older;
    }
    // The password from the accepted reset still holds, so the refused attempts changed nothing.
    EXPECT_EQ(Call("LoginWithEmailAddress",
                   {{"TitleId", "QRV1"}, {"Email", "fay@example.com"}, {"Password", "newpass1"}})
                  .status,
              200);
}

TEST_F(AccountsTest, DisplayNameContactEmailAndFriends) {
    Player ann = SignInCustom("ann-friends");
    Player bob = SignInCustom("bob-friends");
    ASSERT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "Bobby"}}, bob.ticket).status,
              200);
    EXPECT_EQ(Call("UpdateUserTitleDisplayName", {{"DisplayName", "B"}}, bob.ticket).Error(),
              "InvalidParams");
    ASSERT_EQ(
        Call("AddOrUpdateContactEmail", {{"EmailAddress", "ann@example.com"}}, ann.ticket).status,
        200);
    // The contact address shows in the profile when asked for, and only then.
    const json constraints = {{"ShowContactEmailAddresses", true}};
    Reply profile = Call("GetPlayerProfile", {{"ProfileConstraints", constraints}}, ann.ticket);
    EXPECT_EQ(profile.Data()["PlayerProfile"]["ContactEmailAddresses"],
              json::parse(R"([{"EmailAddress":"ann@example.com"}])"));
    EXPECT_FALSE(Call("GetPlayerProfile", json::object(), ann.ticket)
                     .Data()["PlayerProfile"]
                     .contains("ContactEmailAddresses"));
    // The link is written straight into the store, from Ann to Bob only.
    store_->Write([&](store::Transaction& tx) { tx.AddFriend(ann.id, bob.id); });

    Reply friends = Call("GetFriendsList", {{"IncludeFacebookFriends", false}}, ann.ticket);
    ASSERT_EQ(friends.status, 200);
    ASSERT_EQ(friends.Data()["Friends"].size(), 1u);
    EXPECT_EQ(friends.Data()["Friends"][0]["FriendPlayFabId"], bob.id);
    // The name comes from the friend's own account, and the refused one-letter name has not
    // replaced it.
    EXPECT_EQ(friends.Data()["Friends"][0]["TitleDisplayName"], "Bobby");
    // Friendship goes one way: Bob's list stays empty although he is in Ann's.
    EXPECT_TRUE(Call("GetFriendsList", json::object(), bob.ticket).Data()["Friends"].empty());
}

// A crowd of new players at once, on a store with as many connections as a busy server keeps
// open: every first sign-in and registration is answered (none fails on a conflict between
// transactions that touch nothing in common), and the unique ids stay unique when two requests
// race for the same one.
class ConcurrentSignUpTest : public ::testing::Test {
protected:
    static constexpr int CONNECTIONS = 128;

    void SetUp() override {
        // Two random numbers in the folder name keep test runs on one machine from sharing a
        // database.
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorvale-signup-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        store_ = std::make_unique<TestStore>(folder_, CONNECTIONS);
        Settings settings;
        // The lowest hashing cost keeps the 192 registrations of this test (3 rounds of 32
        // addresses, twice each) from taking up most of its time.
        settings.passwordCost = crypto::PasswordCost::Minimum();
        // The clock stands still, so however long the threads take, no session expires and no
        // limit window runs out during the test.
        settings.clock = [] { return std::int64_t{1'800'000'000}; };
        service_ = std::make_unique<Service>(store_->Get(), settings);
    }
    void TearDown() override {
        // The service works on the store, and the store keeps its files in the folder, so they go
        // in that order: service, store, folder.
        service_.reset();
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<TestStore> store_;
    std::unique_ptr<Service> service_;
};

TEST_F(ConcurrentSignUpTest, EveryNewPlayerIsAnsweredAndEachIdGetsOneAccount) {
    // Each round: two first sign-ins per new id and two registrations per new address, each
    // request from a network address of its own (so the accounts-per-address limit is counted
    // between the look-up and the creation, as behind a balancer), and the players of the round
    // before signing in again, all let go at once.
    constexpr int ROUNDS = 3;
    // The first round sends 384 * 2 + 32 * 2 = 832 requests, the later ones 384 * 3 + 32 * 2 =
    // 1,216, each on a thread of its own.
    constexpr int IDS = 384;
    constexpr int EMAILS = 32;
    struct Call {
        std::string operation;
        json body;
        std::string key;  // the custom id or the e-mail address
    };
    std::map<std::string, std::set<std::string>> playersByKey;
    std::map<std::string, int> createdById;
    // A multiset keeps equal outcomes apart: two successes for one address stay as two empty
    // strings, where a set would merge them into one and hide the mistake.
    std::map<std::string, std::multiset<std::string>> registrationErrors;
    int sessions = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        std::vector<Call> calls;
        auto customId = [](int r, int i) {
            return "crowd-" + std::to_string(r) + "-" + std::to_string(i);
        };
        for (int i = 0; i < IDS; ++i) {
            // The first round has no round before it, so it sends only the two racing sign-ins per
            // id.
            const int times = round > 0 ? 3 : 2;
            for (int n = 0; n < times; ++n) {
                // The third one signs a player of the round before in again.
                const std::string id = n < 2 ? customId(round, i) : customId(round - 1, i);
                calls.push_back({"LoginWithCustomID",
                                 {{"TitleId", "QRV1"}, {"CustomId", id}, {"CreateAccount", true}},
                                 id});
            }
        }
        for (int i = 0; i < EMAILS; ++i) {
            const std::string email =
                "crowd" + std::to_string(round) + "-" + std::to_string(i) + "@example.com";
            for (int n = 0; n < 2; ++n) {
                calls.push_back({"RegisterPlayFabUser",
                                 {{"TitleId", "QRV1"}, {"Email", email}, {"Password", "secret1"}},
                                 email});
            }
        }
        // Sized before the threads start, so each thread writes only its own element and the
        // vector never moves; no lock is needed.
        std::vector<Answer> answers(calls.size());
        // The count must equal the number of threads. With one arrival too few, all of them would
        // wait for ever.
        std::latch start(static_cast<std::ptrdiff_t>(calls.size()));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // The index is copied because the loop goes on changing it. The rest is taken by
            // reference, which holds because the threads are joined before this round's variables
            // go away.
            threads.emplace_back([&, i] {
                // Numbers each request across the rounds: 0 to 831, then 1,216 to 2,431, then
                // 2,432 to 3,647, with no overlap. The number is split in base 250 to keep each
                // part below 256; 3,647 gives the parts 0, 14 and 147.
                const std::size_t address = static_cast<std::size_t>(round) * calls.size() + i;
                Request request{calls[i].operation, "", calls[i].body.dump(),
                                "10." + std::to_string(address / 250 / 250) + "." +
                                    std::to_string(address / 250 % 250) + "." +
                                    std::to_string(address % 250)};
                // The request is fully built before the wait, so after the release the threads go
                // straight into the service.
                start.arrive_and_wait();
                answers[i] = service_->Handle(request);
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // Parsing is told not to throw, so a body that is not JSON does not end the test
            // before the status check can print it.
            const json body = json::parse(answers[i].body, nullptr, false);
            const bool registration = calls[i].operation == "RegisterPlayFabUser";
            if (registration) {
                // Of two registrations of one address, one makes the account, one is refused.
                registrationErrors[calls[i].key].insert(
                    answers[i].httpStatus == 200 ? "" : body.value("error", answers[i].body));
            } else {
                ASSERT_EQ(answers[i].httpStatus, 200) << calls[i].key << ": " << answers[i].body;
                // Adds up how many answers claimed to have made the account, over both racing
                // sign-ins and the later one from the next round.
                createdById[calls[i].key] += body["data"]["NewlyCreated"].get<bool>() ? 1 : 0;
            }
            if (answers[i].httpStatus == 200) {
                playersByKey[calls[i].key].insert(body["data"]["PlayFabId"].get<std::string>());
                ++sessions;
            }
        }
    }

    for (const auto& [email, errors] : registrationErrors) {
        // Exactly one success and one refusal: two accounts, two refusals or any other error all
        // fail the comparison.
        EXPECT_EQ(errors, (std::multiset<std::string>{"", "EmailAddressNotAvailable"})) << email;
    }
    std::set<std::string> players;
    for (const auto& [key, ids] : playersByKey) {
        // Collected over all rounds, so it also catches a returning player who is led to a
        // different account.
        ASSERT_EQ(ids.size(), 1u) << key << " signed in to more than one player";
        players.insert(*ids.begin());
    }
    for (const auto& [id, created] : createdById) {
        EXPECT_EQ(created, 1) << id;
    }
    // 3 * (384 + 32) = 1,248 different players. A smaller number would mean that two keys share
    // one player.
    EXPECT_EQ(players.size(), static_cast<std::size_t>(ROUNDS * (IDS + EMAILS)));
    // Counts the table itself, so an account left behind by the loser of a race shows up even if
    // no answer ever named it.
    EXPECT_EQ(store_->CountRows("accounts"), ROUNDS * (IDS + EMAILS));
    // One row for each successful answer, registrations included: 3,072 sign-ins and 96
    // registrations make 3,168. A refused registration leaves no session, and signing in again
    // does not replace an earlier one.
    EXPECT_EQ(store_->CountRows("sessions"), sessions);
}

}  // namespace
}  // namespace server::test
