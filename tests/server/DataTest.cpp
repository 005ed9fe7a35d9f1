// Title data, user data, statistics, events, and requests the server must refuse and survive.
#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace server::test {
namespace {

// Signs in a player, sends operations with that player's ticket and checks the status, the error
// name and the data that comes back. Call sends a JSON value, while CallRaw sends the exact text,
// for bodies that a JSON value could not hold or would alter. Where the API does not show what was
// kept, the tests go to store_ directly, with Write to prepare state and Read to inspect it. The
// clock now_ is moved by hand, so timestamps and rate windows have exact expected values. After
// refusals, the tests also check that nothing was stored or that the server still answers.
class DataTest : public ServerFixture {};

TEST_F(DataTest, UserDataKeepsVersionsTimesPermissionAndRemovals) {
    Player p = SignInCustom("data-player");
    Reply first =
        Call("UpdateUserData",
             {{"Data", {{"SaveData", "{\"lw\":1}"}, {"RewardsTimestamp", "100"}}}}, p.ticket);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(first.Data()["DataVersion"], 1);
    // A minute between the writes gives the two keys different LastUpdated times: SaveData moves
    // to 08:01, while RewardsTimestamp, which the second write does not name, stays at 08:00.
    now_ += 60;
    // Permission applies to the keys in the same write. SaveData becomes Public, and
    // RewardsTimestamp keeps the Private it got when no permission was sent.
    Reply second =
        Call("UpdateUserData", {{"Data", {{"SaveData", "{\"lw\":2}"}}}, {"Permission", "Public"}},
             p.ticket);
    EXPECT_EQ(second.Data()["DataVersion"], 2);

    Reply read =
        Call("GetUserData", {{"Keys", {"SaveData", "RewardsTimestamp", "Absent"}}}, p.ticket);
    ASSERT_EQ(read.status, 200);
    const json& data = read.Data()["Data"];
    EXPECT_EQ(data["SaveData"]["Value"], "{\"lw\":2}");
    EXPECT_EQ(data["SaveData"]["Permission"], "Public");
    EXPECT_EQ(data["SaveData"]["LastUpdated"], "2027-01-15T08:01:00.000Z");
    EXPECT_EQ(data["RewardsTimestamp"]["Permission"], "Private");
    EXPECT_EQ(data["RewardsTimestamp"]["LastUpdated"], "2027-01-15T08:00:00.000Z");
    // A requested key that does not exist is left out of the answer; it is neither a null entry
    // nor an error.
    EXPECT_FALSE(data.contains("Absent"));
    EXPECT_EQ(read.Data()["DataVersion"], 2);

    // A removal is a write too, so the version goes from 2 to 3 although no value was added.
    Call("UpdateUserData", {{"KeysToRemove", {"RewardsTimestamp"}}}, p.ticket);
    Reply all = Call("GetUserData", json::object(), p.ticket);
    EXPECT_EQ(all.Data()["Data"].size(), 1u);
    EXPECT_EQ(all.Data()["DataVersion"], 3);
}

TEST_F(DataTest, RefusedDataWrites) {
    Player p = SignInCustom("refused-writes");
    // Eleven keys are one more than a single write may carry; batches of ten are accepted in
    // UserDataValuesAndKeysAreBounded.
    json tooMany = json::object();
    for (int i = 0; i < 11; ++i) {
        tooMany["k" + std::to_string(i)] = "v";
    }
    struct Case {
        const char* operation;
        json body;
        const char* error;
    };
    // One fault per row, so that each error name can be tied to its cause. The statistic value
    // 4294967296 is 2^32, which would become 0 if it were cut to 32 bits.
    const Case cases[] = {
        {"UpdateUserData", {{"Data", tooMany}}, "TooManyKeys"},
        {"UpdateUserData", {{"Data", {{"SaveData", 5}}}}, "InvalidParams"},
        {"UpdateUserData",
         {{"Data", {{"SaveData", "x"}}}, {"Permission", "Everyone"}},
         "InvalidParams"},
        {"GetUserData", {{"Keys", "SaveData"}}, "InvalidParams"},
        {"UpdatePlayerStatistics",
         {{"Statistics", {{{"StatisticName", "GRAND PRIZE"}, {"Value", 4294967296LL}}}}},
         "InvalidParams"},
        {"WritePlayerEvent", {{"EventName", "bad name!"}}, "InvalidEventName"},
        {"WritePlayerEvent", {{"EventName", "Ok_Event"}, {"Body", "text"}}, "InvalidParams"},
    };
    for (const auto& c : cases) {
        Reply reply = Call(c.operation, c.body, p.ticket);
        EXPECT_EQ(reply.status, 400) << c.body.dump();
        EXPECT_EQ(reply.Error(), c.error) << c.body.dump();
    }
    // The row with the unknown permission carried a valid SaveData value, so an empty result shows
    // that a refused write is dropped whole, not applied in part.
    EXPECT_TRUE(Call("GetUserData", json::object(), p.ticket).Data()["Data"].empty());
}

TEST_F(DataTest, TitleDataServesPublicKeysOnly) {
    // The first argument selects the set of title data: false is the one clients can read, true
    // the internal one that holds the reward pools.
    store_->Write([&](store::Transaction& tx) {
        tx.SetTitleData(false, "mutables", "{\"diceCap\":50}", now_);
        tx.SetTitleData(false, "version", "1.4.2", now_);
    });
    Player p = SignInCustom("title-reader");
    Reply some = Call("GetTitleData", {{"Keys", {"version", "StoreCatalogue"}}}, p.ticket);
    ASSERT_EQ(some.status, 200);
    // Comparing the whole object shows that StoreCatalogue is silently left out, and that asking
    // for it does not spoil the answer for version.
    EXPECT_EQ(some.Data()["Data"], json({{"version", "1.4.2"}}));
    Reply all = Call("GetTitleData", json::object(), p.ticket);
    EXPECT_EQ(all.Data()["Data"].size(), 2u);  // the internal reward pools stay hidden
    EXPECT_EQ(all.Data()["Data"]["mutables"], "{\"diceCap\":50}");
}

TEST_F(DataTest, StatisticsAndEventsAreKeptForTheOperator) {
    Player p = SignInCustom("grand-prize");
    Reply stat = Call("UpdatePlayerStatistics",
                      {{"Statistics", {{{"StatisticName", "GRAND PRIZE"}, {"Value", 1800000000}}}}},
                      p.ticket);
    ASSERT_EQ(stat.status, 200) << stat.body.dump();
    Call("UpdatePlayerStatistics",
         {{"Statistics", {{{"StatisticName", "GRAND PRIZE"}, {"Value", 1800000100}}}}}, p.ticket);
    Reply event = Call("WritePlayerEvent",
                       {{"EventName", "TestEvent_ahahahahah"},
                        {"Body", {{"PlayfabID", p.id}, {"GrandPrize", "hjhj"}}}},
                       p.ticket);
    ASSERT_EQ(event.status, 200) << event.body.dump();
    EXPECT_FALSE(event.Data()["EventId"].get<std::string>().empty());

    std::vector<store::StatisticEntry> entries;
    std::vector<store::PlayerEvent> events;
    store_->Read([&](store::Transaction& tx) {
        entries = tx.Statistics("GRAND PRIZE");
        events = tx.Events(10);
    });
    // Two writes of the same statistic leave one entry: the later value replaces 1800000000, and
    // the entry's version counts both writes.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].playerId, p.id);
    EXPECT_EQ(entries[0].value, 1800000100);
    EXPECT_EQ(entries[0].version, 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "TestEvent_ahahahahah");
    EXPECT_EQ(json::parse(events[0].bodyJson)["GrandPrize"], "hjhj");
    // Events are stamped from the fixture's clock, not the machine's, which is why an exact
    // comparison holds.
    EXPECT_EQ(events[0].time, now_.load());
}

TEST_F(DataTest, MalformedAndOversizedBodiesAreRefusedAndTheServerStaysUp) {
    Player p = SignInCustom("malformed");
    struct Case {
        std::string body;
        int status;
        const char* error;
    };
    // The body must be a JSON object, so an array or a bare string is refused although it is valid
    // JSON. The fourth row holds the byte 0xFF, which cannot occur in UTF-8. The last is refused
    // for its size, with 413 instead of 400.
    const Case cases[] = {
        {"{", 400, "InvalidJSONContent"},
        {"[1,2]", 400, "InvalidJSONContent"},
        {"\"text\"", 400, "InvalidJSONContent"},
        {std::string("{\"Data\":{\"k\":\"\xff\"}}"), 400, "InvalidJSONContent"},
        {"{\"Data\":{\"k\":\"" + std::string(300 * 1024, 'a') + "\"}}", 413, "BodyTooLarge"},
    };
    for (const auto& c : cases) {
        Reply reply = CallRaw("UpdateUserData", c.body, p.ticket);
        // Prints the start of the body only, because one of them is over 300 KiB.
        EXPECT_EQ(reply.status, c.status) << c.body.substr(0, 40);
        EXPECT_EQ(reply.Error(), c.error) << c.body.substr(0, 40);
    }
    EXPECT_EQ(CallRaw("NoSuchOperation", "{}", p.ticket).Error(), "InvalidAPIEndpoint");
    // Just under the bound is accepted (in two values: one value has a bound of its own).
    std::string big(125 * 1024, 'b');
    // Two values of 128000 characters make 256000 plus a little framing. Each stays below the
    // 131072 allowed for one value, so this call tests the bound on the body alone.
    EXPECT_EQ(
        Call("UpdateUserData", {{"Data", {{"SaveData", big}, {"Other", big}}}}, p.ticket).status,
        200);
    EXPECT_EQ(Call("GetTime", json::object(), p.ticket).Data()["Time"], "2027-01-15T08:00:00.000Z");
}

TEST_F(DataTest, DeeplyNestedBodiesAreRefusedBeforeTheyAreCopied) {
    Player p = SignInCustom("nesting");
    // Builds empty arrays inside each other: a depth of 3 gives [[[]]]. The text is twice the
    // depth, so 100000 levels take 200000 bytes, which is under the body bound, and the refusal
    // must come from the nesting.
    auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    struct Case {
        const char* operation;
        std::string body;
        int status;
        const char* error;
    };
    // The bodies are joined as text and sent raw, so the test itself does not have to build a JSON
    // value this deep. The accepted rows guard against a check that counts brackets inside strings
    // or refuses moderate nesting.
    const Case cases[] = {
        {"ExecuteCloudScript",
         R"({"FunctionName":"GetRewardInfo","FunctionParameter":{"a":)" + nested(100000) + "}}",
         400, "InvalidJSONContent"},
        {"WritePlayerEvent", R"({"EventName":"deep","Body":{"a":)" + nested(70000) + "}}", 400,
         "InvalidJSONContent"},
        // Nesting inside a string is text, not depth.
        {"WritePlayerEvent", R"({"EventName":"flat","Body":{"a":")" + nested(1000) + "\"}}", 200,
         ""},
        {"WritePlayerEvent", R"({"EventName":"shallow","Body":{"a":)" + nested(40) + "}}", 200, ""},
    };
    for (const auto& c : cases) {
        Reply reply = CallRaw(c.operation, c.body, p.ticket);
        EXPECT_EQ(reply.status, c.status) << c.body.substr(0, 60);
        EXPECT_EQ(reply.Error(), c.error) << c.body.substr(0, 60);
    }
    EXPECT_EQ(Call("GetTime", json::object(), p.ticket).status, 200);
}

TEST_F(DataTest, NumbersBeyondThirtyTwoBitsAreRefusedNotWrapped) {
    Player p = SignInCustom("numbers");
    // The first three lie just outside or far beyond the signed 32-bit range. Wrapped, they would
    // turn into -1, -2147483648 and 2147483647, all plausible numbers. The last is not an integer
    // and must not be rounded.
    for (const char* value : {"18446744073709551615", "2147483648", "-2147483649", "1.5"}) {
        std::string statistic =
            std::string(R"({"Statistics":[{"StatisticName":"GRAND PRIZE","Value":)") + value +
            "}]}";
        EXPECT_EQ(CallRaw("UpdatePlayerStatistics", statistic, p.ticket).Error(), "InvalidParams")
            << value;
        std::string report =
            std::string(R"({"FunctionName":"SendToServerPlayerInventory","FunctionParameter":)") +
            R"({"quorvaleDollar":)" + value + R"(,"diceRolls":1,"rides":0}})";
        Reply reply = CallRaw("ExecuteCloudScript", report, p.ticket);
        // A function's failure is reported in an Error object inside the reply data, so it is read
        // from there and not with reply.Error() as above.
        EXPECT_EQ(reply.Data()["Error"].value("Error", ""), "InvalidParams") << value;
    }
    std::optional<store::Balances> balances;
    std::vector<store::StatisticEntry> entries;
    store_->Read([&](store::Transaction& tx) {
        balances = tx.ReportedBalances(p.id);
        entries = tx.Statistics("GRAND PRIZE");
    });
    // No value means that no report was recorded at all, which differs from a recorded balance of
    // zero.
    EXPECT_FALSE(balances.has_value());
    EXPECT_TRUE(entries.empty());
}

TEST_F(DataTest, UserDataValuesAndKeysAreBounded) {
    Player p = SignInCustom("bounded-data");
    // 131073 characters, one more than a value may have. Dropping one character below gives
    // exactly 131072, which is accepted, so both sides of the bound are covered.
    std::string tooBig(128 * 1024 + 1, 'x');
    Reply refused = Call("UpdateUserData", {{"Data", {{"SaveData", tooBig}}}}, p.ticket);
    EXPECT_EQ(refused.Error(), "InvalidParams");
    // The message must name the offending key, since a write can carry several.
    EXPECT_NE(refused.body.value("errorMessage", "").find("SaveData"), std::string::npos);
    EXPECT_EQ(Call("UpdateUserData", {{"Data", {{"SaveData", tooBig.substr(1)}}}}, p.ticket).status,
              200);
    // Up to 100 keys; the write that would pass it takes nothing, and replacing keys still works.
    for (int batch = 0; batch < 10; ++batch) {
        json data = json::object();
        for (int i = 0; i < 10; ++i) {
            data["k" + std::to_string(batch * 10 + i)] = "v";
        }
        // Nine batches of ten make 90 keys, this one adds nine, and SaveData from above brings the
        // total to exactly 100.
        if (batch == 9) {
            data.erase("k99");  // SaveData is the hundredth key
        }
        ASSERT_EQ(Call("UpdateUserData", {{"Data", data}}, p.ticket).status, 200) << batch;
    }
    EXPECT_EQ(Call("UpdateUserData", {{"Data", {{"one-more", "v"}}}}, p.ticket).Error(),
              "TooManyKeys");
    // k1 exists already, so the total stays at 100. The bound has to be checked on the resulting
    // number of keys, not on stored plus sent.
    EXPECT_EQ(Call("UpdateUserData", {{"Data", {{"k1", "w"}}}}, p.ticket).status, 200);
    Reply all = Call("GetUserData", json::object(), p.ticket);
    EXPECT_EQ(all.Data()["Data"].size(), 100u);
    EXPECT_FALSE(all.Data()["Data"].contains("one-more"));
}

TEST_F(DataTest, PlayerEventsAreBoundedInSizeAndRate) {
    Player p = SignInCustom("chatty");
    json big = {{"EventName", "big"}, {"Body", {{"text", std::string(9000, 'x')}}}};
    EXPECT_EQ(Call("WritePlayerEvent", big, p.ticket).Error(), "InvalidParams");
    json small = {{"EventName", "roll"}, {"Body", {{"n", 1}}}};
    // The clock stands still during the loop, so all 120 writes fall in the same minute and the
    // next one is over the limit.
    for (int i = 0; i < 120; ++i) {
        ASSERT_EQ(Call("WritePlayerEvent", small, p.ticket).status, 200) << i;
    }
    Reply limited = Call("WritePlayerEvent", small, p.ticket);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.Error(), "APIClientRequestRateLimitExceeded");
    EXPECT_GT(limited.body.value("retryAfterSeconds", 0), 0);
    // Another player is not held up, and the next minute the player writes again.
    EXPECT_EQ(Call("WritePlayerEvent", small, SignInCustom("quiet").ticket).status, 200);
    now_ += 60;
    EXPECT_EQ(Call("WritePlayerEvent", small, p.ticket).status, 200);
    std::vector<store::PlayerEvent> events;
    store_->Read([&](store::Transaction& tx) { events = tx.Events(1000); });
    // 120 from the loop, one from the other player and one after the minute has passed. The
    // oversized and the rate-limited event were not stored.
    EXPECT_EQ(events.size(), 122u);
}

}  // namespace
}  // namespace server::test
