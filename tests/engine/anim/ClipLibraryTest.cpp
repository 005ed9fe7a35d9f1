/*
 * Checks that clip JSON turns into the tracks, keys and events a caller reads back, and that bad
 * input is refused whole. The first test parses a shared text of two clips and looks up each by
 * name. The second feeds one broken document at a time to a fresh library and expects an exception
 * that names the fault and the source, with no clip kept. The last goes through real files in a
 * temporary folder, where a clip name that occurs twice keeps the later definition.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/ClipLibrary.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using namespace engine;

// Jump states its length, while Pulse leaves it out and sets loop, so both the given and the
// derived length are covered. The Jump tracks hold one value form each: a number, a list of three,
// an atlas sprite and a boolean.
constexpr const char* TWO_CLIPS = R"({"clips": [
  {"name": "Jump", "length": 0.35,
   "tracks": [
     {"path": "Model", "property": "localPosition.y",
      "keys": [{"t": 0, "v": 0, "ease": "OutQuad"}, {"t": 0.175, "v": 0.5, "ease": "InQuad"},
               {"t": 0.35, "v": 0}]},
     {"property": "localScale", "keys": [{"t": 0.3, "v": [1.2, 0.8, 1.2]}, {"t": 0.35, "v": [1, 1, 1]}]},
     {"path": "Face", "property": "sprite", "keys": [{"t": 0, "v": "dice/dice_3"}]},
     {"path": "Shadow", "property": "active", "keys": [{"t": 0, "v": true}]}],
   "events": [{"t": 0.35, "name": "land"}]},
  {"name": "Pulse", "loop": true,
   "tracks": [{"property": "color.a", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 0.2}]}]}
]})";

TEST(ClipLibraryTest, ReadsClipsWithTheirTracksKeysAndEvents) {
    ClipLibrary library;
    library.LoadText(TWO_CLIPS, "test.json");
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"Jump", "Pulse"}));
    const auto jump = library.Get("Jump");
    EXPECT_DOUBLE_EQ(jump->length, 0.35);
    EXPECT_FALSE(jump->loop);
    // Fatal on a mismatch, because the lines below index tracks 0 to 3 directly.
    ASSERT_EQ(jump->tracks.size(), 4u);
    const AnimTrack& height = jump->tracks[0];
    EXPECT_EQ(height.path, "Model");
    EXPECT_EQ(height.property, AnimProperty::LocalPosition);
    // The ".y" suffix of "localPosition.y" selects component 1, counting x as 0.
    EXPECT_EQ(height.component, 1);
    EXPECT_EQ(height.keys[0].ease, Ease::OutQuad);
    // A track on a single component returns its value at index 0, not at the component's own
    // index. The time falls exactly on the second key, so the easing does not affect the 0.5.
    EXPECT_FLOAT_EQ(height.Sample(0.175)[0], 0.5f);
    // The second track has no component suffix, so Sample gives the whole vector; index 1 of [1.2,
    // 0.8, 1.2] at its first key is 0.8.
    EXPECT_FLOAT_EQ(jump->tracks[1].Sample(0.3)[1], 0.8f);
    // The sprite text "dice/dice_3" is split at the slash into atlas and name.
    EXPECT_EQ(jump->tracks[2].keys[0].sprite.atlas, "dice");
    EXPECT_EQ(jump->tracks[2].keys[0].sprite.name, "dice_3");
    // A boolean key is stored as a number: true becomes 1.
    EXPECT_FLOAT_EQ(jump->tracks[3].keys[0].value[0], 1.0f);
    ASSERT_EQ(jump->events.size(), 1u);
    EXPECT_EQ(jump->events[0].name, "land");
    const auto pulse = library.Get("Pulse");
    EXPECT_TRUE(pulse->loop);
    EXPECT_DOUBLE_EQ(pulse->length, 0.5) << "the length defaults to the last key";
    // The "a" of "color.a" is the fourth channel, hence component 3.
    EXPECT_EQ(pulse->tracks[0].component, 3);
    // Find reports an unknown name with null, Get with an exception.
    EXPECT_EQ(library.Find("Missing"), nullptr);
    EXPECT_THROW(library.Get("Missing"), std::out_of_range);
}

TEST(ClipLibraryTest, RefusesMalformedClipsNamingWhatIsWrongAndAddsNothingFromTheFile) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row pairs one fault with a fragment the message must contain. Where a second fault
    // could hide the first, the row rules it out: the unordered keys at 0.5 and 0.2 both lie
    // inside the stated length of 1, so only their order is wrong.
    const Case cases[] = {
        {R"({"clips": [{"name": "A", "tracks": [{"property": "wobble", "keys": [{"t": 0, "v": 1}]}]}]})",
         "no property \"wobble\""},
        {R"({"clips": [{"name": "A", "tracks": [{"property": "alpha.q", "keys": [{"t": 0, "v": 1}]}]}]})",
         "no component"},
        {R"({"clips": [{"name": "A", "tracks": [{"property": "localScale", "keys": [{"t": 0, "v": [1, 2]}]}]}]})",
         "3 values expected, 2 given"},
        {R"({"clips": [{"name": "A", "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "ease": "Wobbly"}]}]}]})",
         "no ease \"Wobbly\""},
        {R"({"clips": [{"name": "A", "tracks": [{"property": "sprite", "keys": [{"t": 0, "v": "coin"}]}]}]})",
         "\"atlas/name\""},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"property": "alpha", "keys": [{"t": 0.5, "v": 1}, {"t": 0.2, "v": 0}]}]}]})",
         "out of order"},
        {R"({"clips": [{"name": "A", "tracks": [{"property": "alpha", "keys": []}]}]})", "no keys"},
        {R"({"clips": [{"name": "A", "length": 1, "events": [{"t": 2, "name": "late"}]}]})",
         "outside the clip"},
        {R"({"clips": [{"name": "A", "tracks": [{"property": "alpha", "keys": [{"v": 1}]}]}]})",
         "keys[0].t"},
        {R"({"clip": []})", "no array \"clips\""},
        {R"({"clips": [)", "bad.json"},
    };
    for (const Case& c : cases) {
        ClipLibrary library;
        const std::string good =
            R"({"name": "Good", "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1}]}]})";
        std::string text = c.json;
        // The good clip comes first in the file: a bad one after it must take it down too.
        if (const auto at = text.find("[{\"name\""); at != std::string::npos) {
            // Inserting just behind the bracket gives [Good, A]. The last two rows have no clip
            // object to match, so they are loaded unchanged.
            text.insert(at + 1, good + ",");
        }
        try {
            library.LoadText(text, "bad.json");
            // Reached only when LoadText returns normally. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << " should say " << c.message;
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(library.Names().empty()) << c.json;
    }
}

TEST(ClipLibraryTest, LoadsAFolderOfFilesAndALaterClipOfTheSameNameReplacesTheFirst) {
    const engine::testing::TempFolder folder;
    const auto write = [&](const char* name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before LoadFolder reads it.
        std::ofstream(folder / name) << text;
    };
    write("a.json", R"({"clips": [{"name": "Fade", "length": 1, "tracks": []}]})");
    write(
        "b.json",
        R"({"clips": [{"name": "Fade", "length": 2, "tracks": []}, {"name": "Other", "length": 1}]})");
    // This text is not JSON, so the folder load succeeds only if the file is passed over.
    write("notes.txt", "not a clip");
    ClipLibrary library;
    library.LoadFolder(folder.path());
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"Fade", "Other"}));
    // The value 2 comes from b.json, which shows that it was applied after a.json.
    EXPECT_DOUBLE_EQ(library.Get("Fade")->length, 2.0);
    EXPECT_THROW(library.LoadFile(folder / "missing.json"), std::invalid_argument);
}

}  // namespace
