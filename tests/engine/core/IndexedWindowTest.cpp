// A window on an endless stream: what a reader gets from an index, the index it asks for
// next, and how many it missed, with and without a capacity.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/IndexedWindow.h"

namespace engine {
namespace {

TEST(IndexedWindowTest, ReadersKeepTheirPlaceWhileOldItemsAreDropped) {
    struct Case {
        const char* what;
        std::size_t capacity;
        int pushed;
        std::size_t since;
        std::vector<int> got;
        std::size_t missed;
    };
    // The columns are capacity, items pushed, index asked for, items returned and items missed.
    // Each value pushed equals its index: with capacity 3 and 5 pushed, 2, 3 and 4 are held, so a
    // reader from 0 has missed 2. Capacity 0 means no bound.
    const Case cases[] = {
        {"everything held without a capacity", 0, 5, 0, {0, 1, 2, 3, 4}, 0},
        {"from the middle", 0, 5, 3, {3, 4}, 0},
        {"only the newest within the capacity", 3, 5, 0, {2, 3, 4}, 2},
        {"a reader still inside the window misses nothing", 3, 5, 3, {3, 4}, 0},
        {"a reader at the end gets nothing", 3, 5, 5, {}, 0},
        {"an index past the end gets nothing", 3, 5, 9, {}, 0},
        {"a window never full", 8, 5, 1, {1, 2, 3, 4}, 0},
        {"a window of one", 1, 5, 0, {4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IndexedWindow<int> window(c.capacity);
        for (int i = 0; i < c.pushed; ++i) {
            window.Push(i);
        }
        // Starts at 99, which no row expects, so Since must write both outputs even when it
        // returns nothing.
        std::size_t next = 99;
        std::size_t missed = 99;
        EXPECT_EQ(window.Since(c.since, &next, &missed), c.got);
        // The next index is the end of the stream whatever was asked for: a reader at 9 is brought
        // back to 5.
        EXPECT_EQ(next, static_cast<std::size_t>(c.pushed));
        EXPECT_EQ(missed, c.missed);
        EXPECT_LE(window.held().size(), c.capacity == 0 ? window.end() : c.capacity);
    }
}

// 10 and 11 take indices 0 and 1, and 12 takes index 2 despite the Clear. A reader from 0
// therefore gets only 12, continues at 3, and is told that the two cleared items were missed.
TEST(IndexedWindowTest, ClearingDropsWhatIsHeldAndTheNumberingGoesOn) {
    IndexedWindow<int> window(4);
    window.Push(10);
    window.Push(11);
    window.Clear();
    EXPECT_TRUE(window.held().empty());
    window.Push(12);
    std::size_t next = 0;
    std::size_t missed = 0;
    EXPECT_EQ(window.Since(0, &next, &missed), std::vector<int>{12});
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(missed, 2u);
}

}  // namespace
}  // namespace engine
