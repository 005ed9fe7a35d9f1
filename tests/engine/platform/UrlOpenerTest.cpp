/*
 * Feeds a table of texts to the URL opener and checks that its predicate, its return value, its
 * recorded addresses, the event log and the error log all agree on whether each text was opened.
 * Each case builds a new opener, event log and log capture, so sizes are compared with exactly one
 * or zero. The capture has to exist before Open runs, because the refusal is read back from it. A
 * second test looks at the wording of one refusal.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/driver/EventLog.h"

namespace {

using engine::RecordingUrlOpener;

struct AddressCase {
    std::string url;
    bool opens;
};

// A failing case names its address; gtest's default would print the object's bytes.
void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.url) << (c.opens ? " opens" : " is refused");
}

class UrlOpenerSchemeTest : public ::testing::TestWithParam<AddressCase> {};

// Only web addresses reach the platform; every other text is refused with an error and
// nothing is recorded.
TEST_P(UrlOpenerSchemeTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    const AddressCase& c = GetParam();
    engine::ScopedLogCapture log;
    engine::driver::EventLog events;
    RecordingUrlOpener opener(&events);
    EXPECT_EQ(RecordingUrlOpener::IsOpenable(c.url), c.opens);
    EXPECT_EQ(opener.Open(c.url), c.opens);
    if (c.opens) {
        EXPECT_EQ(opener.opened(), std::vector<std::string>{c.url});
        // An assertion, not an expectation, because front() on an empty vector below would be
        // undefined.
        ASSERT_EQ(events.size(), 1u);
        const engine::driver::LoggedEvent e = events.Since(0, nullptr).front();
        EXPECT_EQ(e.kind, "url");
        EXPECT_EQ(e.name, "open_url");
        EXPECT_EQ(nlohmann::json::parse(e.dataJson), (nlohmann::json{{"url", c.url}}));
        EXPECT_FALSE(log.Sink().Contains("Refused", engine::LogLevel::Error));
    } else {
        EXPECT_TRUE(opener.opened().empty());
        EXPECT_EQ(events.size(), 0u);
        EXPECT_TRUE(log.Sink().Contains("Refused to open", engine::LogLevel::Error));
    }
}

// The scheme may be in capitals, and a query may follow the host directly. In the DEL case the hex
// escape ends at the m, which is no hex digit, so one 0x7f byte sits inside the host.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlOpenerSchemeTest,
    ::testing::Values(
        AddressCase{"https://www.quorvale.com", true},
        AddressCase{"http://example.com/a/b?c=d#e", true},
        AddressCase{"HTTPS://Example.com:8443/", true}, AddressCase{"https://host?q=1", true},
        AddressCase{"", false}, AddressCase{"www.quorvale.com", false},
        AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
        AddressCase{"mailto:someone@example.com", false}, AddressCase{"quorvale://open", false},
        AddressCase{"ftp://example.com", false}, AddressCase{"https://", false},
        AddressCase{"https:///etc/passwd", false}, AddressCase{"http:/example.com", false},
        AddressCase{" https://example.com", false}, AddressCase{"https://example.com/a b", false},
        AddressCase{"https://example.com/\n[error] forged", false},
        AddressCase{"https://exa\x7fmple.com", false}, AddressCase{"/home/player/.bashrc", false}));

TEST(UrlOpenerTest, TheRefusalQuotesTheTextOnOneLine) {
    engine::ScopedLogCapture log;
    RecordingUrlOpener opener;
    EXPECT_FALSE(opener.Open("file:///tmp/x\nsecond line"));
    const std::vector<engine::LogLine> lines = log.Sink().Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.find('\n'), std::string::npos) << lines[0].text;
    // In the raw string \n is a backslash and an n, so the newline must appear escaped, inside the
    // quotes.
    EXPECT_NE(lines[0].text.find(R"("file:///tmp/x\nsecond line")"), std::string::npos)
        << lines[0].text;
}

}  // namespace
