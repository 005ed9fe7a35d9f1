// The server's log lines: one JSON object each (or one plain line), whatever the values
// held; nothing a client sends can end a line early or forge a field. The writer that takes
// them to a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/monitor/LogWriter.h"
#include "server/monitor/ServerLog.h"

namespace server::monitor {
namespace {

using nlohmann::json;

// The sink holds a pointer to this object, so a `Captured` must stay in place and outlive its log.
// Lines are copied, because the view is only sure to be valid during the call.
struct Captured {
    std::vector<std::string> lines;
    ServerLog::Sink Sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

using namespace std::string_view_literals;

// The sv suffix keeps the full length, so the value with a NUL has 8 bytes; as a plain C string it
// would end after "nul". The tests below pick values by index, so the order matters.
const std::string_view HOSTILE[] = {
    "plain"sv,     "quote\" and \\ backslash"sv,    "line\nbreak\r\n{\"level\":\"forged\"}"sv,
    "nul\0byte"sv, "tab\tand bell\a and del\x7f"sv, "caf\xc3\xa9 and a lone \xff byte"sv,
    ""sv,
};

TEST(ServerLogTest, EveryJsonLineIsOneObjectWithTheValueKeptOrEscaped) {
    Captured out;
    ServerLog log(LogFormat::Json, out.Sink());
    for (std::string_view value : HOSTILE) {
        log.Write(LogLevel::Warning, "event", {{"detail", value}});
    }
    ASSERT_EQ(out.lines.size(), std::size(HOSTILE));
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const std::string& line = out.lines[i];
        ASSERT_EQ(line.back(), '\n');
        // The only newline is the last character. One left unescaped in a value would split the
        // entry and let the rest pass for a line of its own.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        json object = json::parse(line);  // throws on a broken line
        // The four are time, level, msg and detail. The value that imitates a `forged` level must
        // remain text inside detail and add no field.
        EXPECT_EQ(object.size(), 4u) << line;
        EXPECT_EQ(object["level"], "warning");
        EXPECT_EQ(object["msg"], "event");
        EXPECT_FALSE(object.contains("forged"));
        EXPECT_TRUE(object["time"].get<std::string>().ends_with("Z"));
    }
    EXPECT_EQ(json::parse(out.lines[1])["detail"], "quote\" and \\ backslash");
    EXPECT_EQ(json::parse(out.lines[2])["detail"], "line\nbreak\r\n{\"level\":\"forged\"}");
    EXPECT_EQ(json::parse(out.lines[3])["detail"], std::string("nul\0byte", 8));
    // In JSON output each byte above 0x7f becomes one question mark, valid UTF-8 or not: the two
    // bytes of the accented letter give two, the lone 0xff gives one.
    EXPECT_EQ(json::parse(out.lines[5])["detail"], "caf?? and a lone ? byte");
}

TEST(ServerLogTest, ARequestLineCarriesItsFieldsInBothFormats) {
    RequestRecord record{"UpdateUserData", 401, 0.0123456, "5f3a9c12-1a", "NotAuthenticated"};
    Captured json_;
    ServerLog(LogFormat::Json, json_.Sink()).Request(record);
    json line = json::parse(json_.lines.at(0));
    EXPECT_EQ(line["msg"], "request");
    EXPECT_EQ(line["level"], "info");
    EXPECT_EQ(line["operation"], "UpdateUserData");
    EXPECT_EQ(line["status"], 401);
    // Seconds become milliseconds rounded to three decimals: 0.0123456 s is 12.3456 ms, written as
    // 12.346.
    EXPECT_DOUBLE_EQ(line["latency_ms"].get<double>(), 12.346);
    EXPECT_EQ(line["request_id"], "5f3a9c12-1a");
    EXPECT_EQ(line["error"], "NotAuthenticated");

    // The level follows the status: 401 was logged as info above, while 500 is logged as error.
    record.status = 500;
    record.error = "";
    Captured text;
    ServerLog(LogFormat::Text, text.Sink()).Request(record);
    const std::string& plain = text.lines.at(0);
    // The search starts with a space because the time, which varies, stands before the level.
    EXPECT_NE(plain.find(" error request request_id=5f3a9c12-1a operation=UpdateUserData "
                         "status=500 latency_ms=12.346\n"),
              std::string::npos)
        << plain;
    // An empty error leaves the field out altogether. The level is also the word "error", but a
    // space follows it, so searching with the equals sign finds the field alone.
    EXPECT_EQ(plain.find("error="), std::string::npos);
}

TEST(ServerLogTest, PlainTextQuotesWhatIsNotAWord) {
    Captured out;
    ServerLog log(LogFormat::Text, out.Sink());
    for (std::string_view value : HOSTILE) {
        log.Write(LogLevel::Info, "event", {{"detail", value}});
    }
    for (const auto& line : out.lines) {
        // Line breaks inside a value are written as backslash escapes, so a plain line stays one
        // line too.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    EXPECT_TRUE(out.lines[0].ends_with(" info event detail=plain\n"));
    EXPECT_TRUE(
        out.lines[2].ends_with(" detail=\"line\\nbreak\\r\\n{\\\"level\\\":\\\"forged\\\"}\"\n"))
        << out.lines[2];
    // The empty value gets quotes, which show that it is present and empty; a simple word such as
    // "plain" has none.
    EXPECT_TRUE(out.lines[6].ends_with(" detail=\"\"\n"));
}

TEST(ServerLogTest, TheFormatSettingReadsItsTwoNames) {
    EXPECT_EQ(ParseLogFormat("json"), LogFormat::Json);
    EXPECT_EQ(ParseLogFormat("text"), LogFormat::Text);
    // The names match exactly: other letter case with a trailing space is refused, not trimmed or
    // folded.
    EXPECT_THROW(ParseLogFormat("JSON "), std::invalid_argument);
}

// Many threads logging through a writer whose buffer holds only a few lines: the loggers wait
// for room, and every line reaches the file whole, each thread's in the order it wrote them.
TEST(LogWriterTest, LinesOfManyThreadsArriveWholeInOrderAndNoneIsLost) {
    constexpr int THREADS = 8;
    constexpr int LINES = 2000;
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        // The writer is declared before the log that calls it and the threads are joined inside
        // this block, so nobody is still appending when it is destroyed. The block closes before
        // the file is read because that destruction writes out the remainder.
        LogWriter writer(fileno(file), 256);
        ServerLog log(LogFormat::Json, [&writer](std::string_view line) { writer.Append(line); });
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([&log, t] {
                for (int i = 0; i < LINES; ++i) {
                    log.Write(LogLevel::Info, "tick",
                              {{"thread", std::to_string(t)}, {"n", std::to_string(i)}});
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }  // the writer writes what is still buffered as it ends
    // The writer used the descriptor beneath `file`, and the two share one position, which now
    // stands at the end.
    std::rewind(file);
    std::string text;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, n);
    }
    std::fclose(file);

    // Holds the number expected next from each thread. Lines of different threads may mix freely,
    // but within one thread n must run 0, 1, 2 without a gap or a repeat.
    std::vector<int> next(THREADS, 0);
    int lines = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        json line = json::parse(text.substr(start, end - start));  // throws on a torn line
        int t = std::stoi(line["thread"].get<std::string>());
        ASSERT_EQ(std::stoi(line["n"].get<std::string>()), next.at(t)) << "thread " << t;
        ++next[t];
        ++lines;
    }
    // `start` stands just past the last newline, so any bytes after it would be a line cut short.
    EXPECT_EQ(start, text.size()) << "the file ends inside a line";
    // The order check cannot notice a thread whose last lines are missing; the total of 8 * 2000 =
    // 16000 does.
    EXPECT_EQ(lines, THREADS * LINES);
}

}  // namespace
}  // namespace server::monitor
