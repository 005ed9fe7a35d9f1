// The log facade keeps lines verbatim up to its bound and cuts longer ones between characters.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogTest, LongLinesAreCutBetweenCharactersAndSayHowMuchWasCut) {
    ScopedLogCapture capture;
    const std::string ordinary = "Successfully updated user data";
    Log::Info(ordinary);
    // 4095 ASCII bytes, then a two-byte character across the bound, then 100 KB more.
    const std::string hostile =
        std::string(Log::MAX_LINE_BYTES - 1, 'a') + "\xC3\xA9" + std::string(100'000, 'b');
    Log::Error(hostile);
    const auto& lines = capture.Sink().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, ordinary);
    const std::string expected = std::string(Log::MAX_LINE_BYTES - 1, 'a') + " ... (" +
                                 std::to_string(hostile.size() - (Log::MAX_LINE_BYTES - 1)) +
                                 " bytes cut)";
    EXPECT_EQ(lines[1].text, expected);
}

}  // namespace
}  // namespace engine
