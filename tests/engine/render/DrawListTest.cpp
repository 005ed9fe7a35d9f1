// The draw list: a kept list appended into a frame's keeps its order and its clips, and a
// list cleared and filled again shows only what was added since, whatever room it kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

// Builds small draw lists by hand and checks what appending and clearing do to them. Commands sit
// in one ordered stream, and each carries an index into the store for its kind (clips, texts,
// meshes, images), so a position in the stream and a position in a store are different numbers.
// The tests read a command first and follow its index to the payload, which shows that order and
// contents still agree after lists are joined or refilled.
DrawMesh Triangle(float x) {
    DrawMesh mesh;
    mesh.vertices = {{{x, 0}, {}, {}}, {{x + 1, 0}, {}, {}}, {{x, 1}, {}, {}}};
    mesh.indices = {0, 1, 2};
    return mesh;
}

DrawText Label(const std::string& text) {
    DrawText t;
    t.utf8 = text;
    return t;
}

TEST(DrawListTest, AppendKeepsTheOtherListsOrderAndClipsAfterWhatIsThere) {
    DrawList frame;
    frame.PushClip({0, 0, 10, 10});
    frame.Add(Label("before"));
    frame.PopClip();

    DrawList kept;
    kept.Add(Triangle(5));
    kept.PushClip({1, 2, 3, 4});
    kept.Add(Label("kept name"));
    kept.Add(DrawImage{{7, 8, 9, 10}, {"icons", "go"}, {}});
    kept.PopClip();
    kept.Add(DrawRect{{0, 0, 2, 2}, {}});

    frame.Append(kept);
    // The second append meets stores that already hold the first copy, so its indices must move on
    // again: its mesh is at 1, its text at 2.
    frame.Append(kept);

    using K = DrawList::Kind;
    const std::vector<K> once = {K::Mesh, K::ClipPush, K::Text, K::Image, K::ClipPop, K::Rect};
    std::vector<K> expected = {K::ClipPush, K::Text, K::ClipPop};
    expected.insert(expected.end(), once.begin(), once.end());
    expected.insert(expected.end(), once.begin(), once.end());
    std::vector<K> kinds;
    for (const DrawList::Command& c : frame.commands()) {
        kinds.push_back(c.kind);
    }
    EXPECT_EQ(kinds, expected);
    // One clip of the frame's own and one from each append.
    ASSERT_EQ(frame.clips().size(), 3u);
    EXPECT_EQ(frame.clips()[frame.commands()[0].index].rect, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(frame.clips()[frame.commands()[4].index].rect, (Rect{1, 2, 3, 4}));
    // Commands 0 to 2 are the frame's own, 3 to 8 the first copy and 9 to 14 the second, so 10 is
    // the second copy's clip push.
    EXPECT_EQ(frame.clips()[frame.commands()[10].index].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(frame.texts()[frame.commands()[1].index].utf8, "before");
    EXPECT_EQ(frame.texts()[frame.commands()[11].index].utf8, "kept name");
    EXPECT_EQ(frame.meshes()[frame.commands()[9].index].vertices[0].position, (Vec2{5, 0}));
    EXPECT_EQ(frame.images()[frame.commands()[12].index].sprite.name, "go");
    EXPECT_EQ(kept.commands().size(), once.size()) << "the appended list is left as it was";
}

TEST(DrawListTest, AClearedListShowsOnlyWhatWasAddedSince) {
    DrawList list;
    list.Add(Label("a long name of a tile on the board"));
    list.Add(Label("second"));
    list.Add(Triangle(0));
    list.Add(Triangle(3));
    list.Clear();
    EXPECT_TRUE(list.commands().empty());
    EXPECT_TRUE(list.texts().empty());
    EXPECT_TRUE(list.meshes().empty());

    DrawList kept;
    kept.Add(Label("x"));
    kept.Add(Triangle(9));
    // Refilled with fewer texts and meshes than it held before, so a leftover entry would show in
    // the sizes below.
    list.Append(kept);
    ASSERT_EQ(list.texts().size(), 1u);
    EXPECT_EQ(list.texts()[0].utf8, "x");
    ASSERT_EQ(list.meshes().size(), 1u);
    EXPECT_EQ(list.meshes()[0].vertices[0].position, (Vec2{9, 0}));
    EXPECT_EQ(list.meshes()[0].indices, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(list.commands().size(), 2u);
    // The mesh follows the text in the stream but is the first in its own store, so its index
    // restarts at 0.
    EXPECT_EQ(list.commands()[1].index, 0u);
}

}  // namespace
}  // namespace engine
