/*
 * Follows tagged text from markup to pixels: it is parsed into styled runs, the runs are laid out
 * as lines of positioned pieces, and a Text on the canvas then finds the link under a point or
 * draws an inline sprite. The layout tests need no engine and pass parsed runs straight to
 * LayoutText; a negative height leaves the box unbounded. The link and sprite tests use the
 * fixture's canvas, and its platform lays out or renders the text before positions are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LinkClick.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Each change of style starts a new run and a sprite is a run of its own, so this string gives
// eight: a, b, c, d, e, the sprite, f and the rest. Inner tags add to the outer ones: e has its
// own size and keeps d's colour.
TEST(RichTextParseTest, TagsNestAndStrayBracketsStayText) {
    const auto runs = ParseRichText(
        "a<b>b<i>c</i></b><color=#ff0000>d<size=30>e</size></color><sprite index=0>"
        "<link=\"x\">f</link> 1 < 2 <nope>");
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].italic);
    EXPECT_TRUE(runs[2].bold && runs[2].italic);
    EXPECT_EQ(runs[2].text, "c");
    ASSERT_TRUE(runs[3].color);
    EXPECT_EQ(*runs[3].color, Color::Hex(0xff0000));
    EXPECT_EQ(runs[4].size, 30.0f);
    EXPECT_EQ(runs[4].color, runs[3].color);
    EXPECT_EQ(runs[5].spriteIndex, 0);
    EXPECT_EQ(runs[6].link, "x");
    EXPECT_EQ(runs[7].text, " 1 < 2 <nope>");
    // A sprite leaves no text behind, but the blank in front of it stays, hence the trailing
    // space.
    EXPECT_EQ(StripRichText("You are now in <b>Art</b> <sprite index=0>"), "You are now in Art ");
    // Sizes are bounded, whatever the text asks for.
    EXPECT_EQ(ParseRichText("<size=99999999>x</size>")[0].size, 256.0f);
    EXPECT_EQ(StripRichText("<size=-3>x"), "<size=-3>x");
    // A malformed colour is not a tag.
    EXPECT_EQ(StripRichText("<color=red>x</color>"), "<color=red>x");
}

TEST(TextLayoutTest, WrapsAtWordsBreaksLongWordsAndCutsWithAnEllipsis) {
    testing_fonts::FixedFonts fonts;  // 10 px per character at size 20
    TextSettings settings;
    settings.fontSize = 20;
    // A width of 80 holds eight characters. "one two" takes 70 pixels and " three" would make it
    // 130, so the line ends there; the next one starts at 20 * 1.25 = 25.
    auto wrapped = LayoutText(ParseRichText("one two three"), settings, fonts, 80, -1);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0].pieces[0].text, "one two");
    EXPECT_EQ(wrapped.lines[0].width, 70.0f) << "the blank at the wrap does not count";
    EXPECT_EQ(wrapped.lines[1].pieces[0].text, "three");
    EXPECT_EQ(wrapped.lines[1].top, 25.0f);

    auto broken = LayoutText(ParseRichText("abcdefghij"), settings, fonts, 40, -1);
    ASSERT_EQ(broken.lines.size(), 3u);
    EXPECT_EQ(broken.lines[2].pieces[0].text, "ij");

    settings.wrap = false;
    settings.overflow = TextOverflow::Ellipsis;
    // The box holds one line of 25. The ellipsis is three bytes but one code point, so it takes 10
    // of the 60 pixels and leaves room for five letters. It is a piece of its own, so the last
    // piece is compared.
    auto cut = LayoutText(ParseRichText("abcdefghij"), settings, fonts, 60, 25);
    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_LE(cut.lines[0].width, 60.0f);
    EXPECT_EQ(cut.lines[0].pieces.back().text, "\xE2\x80\xA6");
    EXPECT_TRUE(cut.truncated);

    settings.wrap = true;
    settings.overflow = TextOverflow::Truncate;
    // With no height limit this takes three lines, as "three four" needs 100 pixels. The second
    // would end at 50, past the box's 30.
    auto dropped = LayoutText(ParseRichText("one two three four"), settings, fonts, 80, 30);
    EXPECT_EQ(dropped.lines.size(), 1u) << "only whole lines that fit are kept";

    settings.overflow = TextOverflow::Overflow;
    settings.horizontal = HorizontalAlign::Right;
    auto right = LayoutText(ParseRichText("ab"), settings, fonts, 100, -1);
    EXPECT_EQ(right.lines[0].pieces[0].x, 80.0f);
}

// An overflow that cuts tries first to keep the whole text: the type shrinks from fontSize towards
// minFontSize until maxLines is enough. The end is lost only when the smallest size is still too
// large.
TEST(TextLayoutTest, ANameTakesTwoLinesThenSmallerTypeAndIsCutOnlyPastTheSmallest) {
    testing_fonts::FixedFonts fonts;  // half the size per character; lines 1.25 sizes apart
    TextSettings settings;
    settings.fontSize = 20;
    settings.minFontSize = 14;
    settings.maxLines = 2;
    settings.overflow = TextOverflow::Ellipsis;
    struct Case {
        const char* text;
        float size;  // the size it is set at
        std::vector<std::string> lines;
        bool cut;
    };
    // "abc def ghi" has eleven characters: 110 pixels at 20, 104.5 at 19 and 99 at 18, the first
    // size at which it fits in 100. In the last case two words and their blank take 147 pixels
    // even at 14, so four lines are needed and two are lost.
    const std::vector<Case> cases = {
        {"one two", 20, {"one two"}, false},
        {"one two three", 20, {"one two", "three"}, false},
        // Three lines at 20 and 19; two at 18 (9 px a character: 11 to a line).
        {"abc def ghi jkl mno", 18, {"abc def ghi", "jkl mno"}, false},
        {"abcdefghij klmnopqrst uvwxyzabcd efghijklmn",
         14,
         {"abcdefghij", "klmnopqrst\xE2\x80\xA6"},
         true},
    };
    // Two lines at 20 are exactly 50 high, so the bounded box still allows full size. The
    // unbounded one must give the same results, which shows that maxLines limits the lines by
    // itself.
    for (float boxHeight : {50.0f, -1.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " in a box of height " + std::to_string(boxHeight));
            const TextLayoutResult layout =
                LayoutText(ParseRichText(c.text), settings, fonts, 100, boxHeight);
            ASSERT_FALSE(layout.lines.empty());
            EXPECT_EQ(layout.lines[0].pieces[0].size, c.size);
            std::vector<std::string> lines;
            for (const TextLine& line : layout.lines) {
                std::string joined;
                for (const TextPiece& piece : line.pieces) {
                    joined += piece.text;
                }
                lines.push_back(joined);
                // The ellipsis counts towards the width: the cut line is 11 characters of 7
                // pixels, 77 in all.
                EXPECT_LE(line.width, 100.0f);
            }
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(layout.truncated, c.cut);
        }
    }
    // Without an overflow that cuts, text neither shrinks nor stops at the line limit.
    settings.overflow = TextOverflow::Overflow;
    const TextLayoutResult drawnAll =
        LayoutText(ParseRichText("abc def ghi jkl mno"), settings, fonts, 100, 50);
    EXPECT_EQ(drawnAll.lines.size(), 3u);
    EXPECT_EQ(drawnAll.lines[0].pieces[0].size, 20.0f);
}

// Lines as a person reads them: each line's pieces joined.
std::vector<std::string> LineTexts(const TextLayoutResult& layout) {
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines) {
        std::string text;
        for (const TextPiece& piece : line.pieces) {
            text += piece.text;
        }
        lines.push_back(text);
    }
    return lines;
}

TEST(TextLayoutTest, AddressesBreakWhereTheyReadAndTheLastWordsStayTogether) {
    testing_fonts::FixedFonts fonts;  // 10 px per character at size 20
    struct Case {
        const char* what;
        const char* text;
        float width;
        // When set, the last two words of a paragraph share a line if one can hold them: "is"
        // would fit at the end of the first line, 33 characters of 34, but moves down to join
        // "yours.".
        bool keepLastWordsTogether;
        std::vector<std::string> lines;
    };
    // In the first case 40 characters fit: the address is 33 long up to the slash after Regpage
    // and 43 with index.html, so it breaks at that slash. In the second 30 fit: the slash would
    // end the line at 17 and the # at 27, and the later place wins.
    const Case cases[] = {
        {"an address breaks after its last slash that fits",
         "https://quorvale.example/Regpage/index.html#9A8807D713FC0832",
         400,
         false,
         {"https://quorvale.example/Regpage/", "index.html#9A8807D713FC0832"}},
        {"an address breaks before its fragment",
         "quorvale.example/index.html#9A8807D713FC0832",
         300,
         false,
         {"quorvale.example/index.html", "#9A8807D713FC0832"}},
        {"the double slash of a scheme is no place to break",
         "https://quorvale",
         80,
         false,
         {"https://", "quorvale"}},
        {"a word with no such place breaks between characters",
         "abcdefghij",
         40,
         false,
         {"abcd", "efgh", "ij"}},
        {"a last word alone on its line, by default",
         "Every tile of Flavour District is yours.",
         340,
         false,
         {"Every tile of Flavour District is", "yours."}},
        {"the last two words wrap together",
         "Every tile of Flavour District is yours.",
         340,
         true,
         {"Every tile of Flavour District", "is yours."}},
        {"in every paragraph",
         "one two three\nfour five six",
         110,
         true,
         {"one", "two three", "four", "five six"}},
        {"a line that holds them all is left alone", "one two three", 200, true, {"one two three"}},
        {"two words too wide for a line together still wrap",
         "aa bbbbbbb cccccccc",
         100,
         true,
         {"aa bbbbbbb", "cccccccc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextSettings settings;
        settings.fontSize = 20;
        settings.keepLastWordsTogether = c.keepLastWordsTogether;
        const TextLayoutResult layout =
            LayoutText(ParseRichText(c.text), settings, fonts, c.width, -1);
        EXPECT_EQ(LineTexts(layout), c.lines);
        EXPECT_LE(layout.width, c.width);
    }
}

class LinkTest : public testing_ui::UiFixture {};

TEST_F(LinkTest, HitTestingFindsTheLinkUnderAPointOnWrappedAndScaledText) {
    GameObject& o = Element(*canvasObject_, "Label", {0, 0}, {100, 200}, {200, 100});
    Text& text = o.AddComponent<Text>();
    text.settings.fontSize = 20;  // 10 px a character, lines 25 px apart
    text.SetText("go <link=\"terms\">terms</link> and <link=\"site\">our site</link> now");
    platform_.ui.Layout();
    // Line 1 "go terms and our" (x 100..260), line 2 "site now": "our site" wraps.
    EXPECT_EQ(text.LinkAt({135, 210}), "terms");
    EXPECT_EQ(text.LinkAt({175, 210}), "terms");
    EXPECT_EQ(text.LinkAt({195, 210}), std::nullopt) << "the blank after the link";
    EXPECT_EQ(text.LinkAt({105, 210}), std::nullopt);
    EXPECT_EQ(text.LinkAt({240, 210}), "site") << "first half on line 1";
    EXPECT_EQ(text.LinkAt({120, 235}), "site") << "second half on line 2";
    EXPECT_EQ(text.LinkAt({160, 235}), std::nullopt);
    EXPECT_EQ(text.LinkAt({135, 260}), std::nullopt) << "below the last line";

    // Scaled 2x about its top-left pivot, the links scale with it.
    o.GetComponent<RectTransform>()->pivot = {0, 0};
    // The top-left corner (100, 200) stays put and offsets from it double: a point 35 pixels into
    // the text, inside "terms", is now 70 pixels in.
    o.transform().SetLocalScale({2, 2, 1});
    platform_.ui.Layout();
    EXPECT_EQ(text.LinkAt({100 + 35 * 2, 200 + 10 * 2}), "terms");
    EXPECT_EQ(text.LinkAt({100 + 95 * 2, 200 + 10 * 2}), std::nullopt);

    // A tap on the label raises the link's id.
    o.transform().SetLocalScale({1, 1, 1});
    std::vector<std::string> clicked;
    o.AddComponent<LinkClick>().onLinkClicked.Subscribe(
        [&](const std::string& id) { clicked.push_back(id); });
    Tap({135, 210});
    Tap({105, 210});
    Tap({120, 235});
    EXPECT_EQ(clicked, (std::vector<std::string>{"terms", "site"}));
}

// The tag's index picks from inlineSprites. The icon is as wide as the font size and splits the
// text: "12 " ends at 30, the icon covers 30 to 50, and " Q$" is a second text from there.
TEST_F(LinkTest, InlineSpriteDrawsTheCurrencyIconInTheLine) {
    GameObject& o = Element(*canvasObject_, "Wallet", {0, 0}, {0, 0}, {300, 40});
    Text& text = o.AddComponent<Text>();
    text.settings.fontSize = 20;
    text.inlineSprites = {SpriteRef{"ui", "currency"}};
    text.SetText("12 <sprite index=0> Q$");
    DrawList list;
    platform_.ui.Render(list);
    ASSERT_EQ(list.images().size(), 1u);
    const DrawImage& icon = list.images()[0];
    EXPECT_EQ(icon.sprite.name, "currency");
    EXPECT_EQ(icon.rect.x, 30.0f) << "after \"12 \"";
    EXPECT_EQ(icon.rect.w, 20.0f);
    ASSERT_EQ(list.texts().size(), 2u);
    EXPECT_EQ(list.texts()[1].x, 50.0f) << "the text goes on after the icon";
}

}  // namespace
