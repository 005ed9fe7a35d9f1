// The cards of the rewards list and of the store's catalogue, laid out with the fonts the game
// draws with: every reward name of the built-in content and of the service's reward texts reads
// whole on its card (two lines at most, smaller type only where two lines do not hold it), and
// the card's other rows and its picture keep clear of the name and of one another. Only a name
// far past any real one is cut, with "...".
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdl/TtfFonts.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "engine/views/ViewDirectory.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerData.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/StoreViews.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/BoardSceneFixture.h"
#include "tests/game/support/GameFixture.h"

namespace {

using engine::Rect;
using engine::ui::Text;

// Built on the first call and kept until the program ends, so the tests share one set of loaded
// fonts and the address handed to the scene's base class stays valid for as long as a fixture
// lives.
const engine::sdl::TtfFonts& GameFonts() {
    static const engine::sdl::TtfFonts fonts;
    return fonts;
}

// Far longer than any partner's reward: the one case that may be cut.
const std::string ABSURD_NAME =
    "A treat from the Grand Old Harbourside Pottery, Ceramics and Glassblowing Studio of the "
    "Lower Quorvale Riverside Arts and Crafts Quarter";

// Every reward name the game can show: the content's reward definitions and the service's
// texts of the rewards it issues.
std::vector<std::string> ShippedRewardNames(const GameData& data) {
    // The set drops names that several rewards share and sorts the rest, so a name has the same
    // index, and with it the same tag and status, on each run.
    std::set<std::string> names;
    for (const RewardData& r : data.planBData) {
        names.insert(r.rewardName);
    }
    const nlohmann::json texts =
        nlohmann::json::parse(gametest::ReadAsset("title/server/RewardTexts.json"));
    // An entry without a reward name reads as an empty string here. All such entries collapse into
    // one element of the set, which the single erase below removes.
    for (const auto& [key, text] : texts.items()) {
        names.insert(text.value("rewardName", std::string()));
    }
    names.erase("");
    return {names.begin(), names.end()};
}

// The comparisons are strict, so rectangles that only touch do not overlap: with a at x 0 and
// width 10, and b at x 10, the test 10 < 10 fails. A rectangle of no size still counts as
// overlapping when its point lies strictly inside the other.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Half a unit of slack on each side keeps fractional layout positions from failing a part that
// sits exactly on the edge.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// Where a label's laid-out lines paint (screen units; the lists are not scaled).
Rect Ink(const Text& text) {
    const Rect& box = text.rect().screenRect();
    const engine::ui::TextLayoutResult& layout = text.CurrentLayout();
    if (layout.lines.empty()) {
        return {box.x, box.y, 0, 0};
    }
    // The bounds start inverted, so a line starting inside the box narrows them to itself. If the
    // lines hold no pieces, left stays at the box width and right at 0, and the clamp in the
    // return turns that negative width into 0.
    float left = box.w;
    float right = 0;
    for (const engine::ui::TextLine& line : layout.lines) {
        if (!line.pieces.empty()) {
            left = std::min(left, line.pieces.front().x);
            right = std::max(right, line.pieces.front().x + line.width);
        }
    }
    // The height runs from the top of the first line to the bottom of the last, so the gap between
    // two lines counts as painted. Line and piece positions are relative to the box, which is why
    // its corner is added only at the end.
    const float top = layout.lines.front().top;
    const float bottom = layout.lines.back().top + layout.lines.back().height;
    return {box.x + left, box.y + top, std::max(0.0f, right - left), bottom - top};
}

// Puts each laid-out line in brackets so that a failure shows where the name wrapped: two lines
// come out as "[Free coffee][for two]".
std::string Lines(const Text& text) {
    std::string out;
    for (const engine::ui::TextLine& line : text.CurrentLayout().lines) {
        out += "[";
        for (const engine::ui::TextPiece& piece : line.pieces) {
            out += piece.text;
        }
        out += "]";
    }
    return out;
}

// A card's parts that must not meet, by name; `picture` is the card's picture.
struct CardParts {
    Rect card;
    Rect picture;
    // Borrowed from the card's label, and must be set before the checks run, because they read it
    // first.
    const Text* name = nullptr;
    // The string names the part in failure messages and also tells a part from itself in the
    // pairwise check, so the names within one card must differ.
    std::vector<std::pair<std::string, Rect>> others;
};

// Checks one card. The fatal assertion inside leaves only this helper, so the caller's loop still
// goes on to the remaining cards.
void ExpectNameWholeAndClear(const CardParts& parts, const std::string& name, bool mayCut) {
    SCOPED_TRACE(name + " laid out as " + Lines(*parts.name));
    const engine::ui::TextLayoutResult& layout = parts.name->CurrentLayout();
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_LE(layout.lines.size(), 2u);
    // An equality, not a permission: with mayCut true the name has to be cut, which shows that the
    // absurd name really exceeds what two lines can hold.
    EXPECT_EQ(layout.truncated, mayCut);
    const Rect nameBox = parts.name->rect().screenRect();
    const Rect ink = Ink(*parts.name);
    // A line is wrapped by the widths of its words, and drawn as one run, which kerning may make
    // a pixel or two wider.
    const Rect roomy = {nameBox.x - 3, nameBox.y, nameBox.w + 6, nameBox.h};
    EXPECT_TRUE(Inside(ink, roomy)) << "the name stays in its box: " << ink.w << "x" << ink.h
                                    << " in " << nameBox.w << "x" << nameBox.h;
    // The name's whole box is held to the card and the picture, but the other rows are compared
    // with its ink only, since a short name may leave part of its box unpainted.
    EXPECT_TRUE(Inside(nameBox, parts.card));
    EXPECT_FALSE(Overlap(nameBox, parts.picture));
    for (const auto& [what, rect] : parts.others) {
        EXPECT_TRUE(Inside(rect, parts.card)) << what;
        EXPECT_FALSE(Overlap(ink, rect)) << "the name over the " << what;
        EXPECT_FALSE(Overlap(rect, parts.picture)) << what << " over the picture";
        for (const auto& [otherWhat, otherRect] : parts.others) {
            if (otherWhat != what) {
                EXPECT_FALSE(Overlap(rect, otherRect)) << what << " over " << otherWhat;
            }
        }
    }
    // Rebuilds the name from the pieces, adding a space unless the text so far is empty or already
    // ends in one, so the space lost at a line break comes back: "Free coffee" and "for two" give
    // "Free coffee for two". A cut name cannot match and is skipped.
    if (!mayCut) {
        std::string shown;
        for (const engine::ui::TextLine& line : layout.lines) {
            for (const engine::ui::TextPiece& piece : line.pieces) {
                shown += (shown.empty() || shown.back() == ' ' ? "" : " ") + piece.text;
            }
        }
        EXPECT_EQ(shown, name) << "every word of the name is on the card";
    }
}

class RewardCardsSceneTest : public ::testing::Test, public gametest::BoardSceneRun {
protected:
    RewardCardsSceneTest() : gametest::BoardSceneRun(false, &GameFonts()) {
        engine::Log::SetStderrEnabled(false);
        gametest::InstallShippedSeal();
        // The preferences must be in the settings before the scene loads, because the loading
        // scene works from those settings.
        settings.prefs = &prefs;
        LoadBoardScene();
        // Steps until the player's data exists, for 600 frames at most. A constructor cannot use a
        // fatal assertion, so the rewards list test checks the result itself.
        for (int i = 0; i < 600 && Manager().currentPD == nullptr; ++i) {
            engine.StepFrames(clock, 1);
        }
    }
    ~RewardCardsSceneTest() override {
        // Closed in the destructor's body, while the preferences and their folder still exist;
        // members are destroyed only after it.
        CloseBoardScene();
        engine::Log::SetStderrEnabled(true);
    }
    static GameManager& Manager() { return *GameManager::instance.Get(); }
    template <typename T>
    T& ViewComponent(const char* name) {
        engine::views::View* view =
            engine::views::FindView(engine, NavigationManager::NAV_VIEW_GROUP, name);
        EXPECT_NE(view, nullptr) << name;
        return *view->gameObject().GetComponent<T>();
    }

    engine::ScopedLogCapture log;
    // Declared before the preferences, which are opened on its path and have to be destroyed
    // first.
    gametest::TempFolder folder;
    engine::PreferenceStore prefs{folder.path()};
};

TEST_F(RewardCardsSceneTest, EveryRewardNameReadsWholeOnItsCardInTheRewardsList) {
    ASSERT_NE(Manager().currentPD, nullptr);
    std::vector<std::string> names = ShippedRewardNames(Manager().gameData());
    // Guards against content that failed to load, which would let the loop below pass with hardly
    // a card looked at.
    ASSERT_GT(names.size(), 20u);
    names.push_back(ABSURD_NAME);
    std::vector<Reward>& owned = Manager().currentPD->inventory().rewardsOwned();
    for (std::size_t i = 0; i < names.size(); ++i) {
        Reward r;
        r.rewardKey = "Card" + std::to_string(i);
        r.rewardName = names[i];
        // Tags alternate and each third reward is used, so indices 0 to 3 already give the four
        // pairings of tag and status.
        r.rwdTag = i % 2 == 0 ? "Foods Level 3 Reward" : "Reward Store";
        r.source = "STORE";
        r.validTo = 1900000000;
        r.isUsed = i % 3 == 0;  // "Used" is the widest status
        owned.push_back(r);
    }
    engine::views::View* view = engine::views::FindView(engine, NavigationManager::NAV_VIEW_GROUP,
                                                        NavigationManager::REWARDS_VIEW);
    ASSERT_NE(view, nullptr);
    NavigationManager::instance->ShowOtherView(*view);
    engine.StepFrames(clock, 30);

    auto& list = ViewComponent<MyRewardsViewController>(NavigationManager::REWARDS_VIEW);
    std::vector<RewardItem*> entries;
    // Used and unused rewards may land in different areas, so both are gathered. The count below
    // then holds only if the player owned nothing before and no reward was dropped.
    for (const auto* area : {&list.activeEntries(), &list.inactiveEntries()}) {
        for (const auto& e : *area) {
            entries.push_back(e.Get());
        }
    }
    ASSERT_EQ(entries.size(), names.size());
    for (RewardItem* entry : entries) {
        // The name is read from the card itself, so the order of the two areas does not matter.
        const std::string name = entry->rwdNameDisplay->text();
        CardParts parts;
        parts.card =
            entry->button->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
        parts.picture = entry->rwdImage->rect().screenRect();
        parts.name = entry->rwdNameDisplay.Get();
        parts.others = {{"expiry line", Ink(*entry->expiryDateDisplay)},
                        {"tag", entry->labelContainer->screenRect()},
                        {"status", Ink(*entry->useStatusLabel)}};
        // An empty label has ink of no size, which could slip through the overlap checks without
        // testing anything.
        ASSERT_FALSE(entry->useStatusLabel->text().empty());
        ExpectNameWholeAndClear(parts, name, name == ABSURD_NAME);
    }
}

TEST_F(RewardCardsSceneTest, EveryRewardNameReadsWholeOnItsCardInTheStore) {
    const GameData& data = Manager().gameData();
    NavigationManager::instance->GoToStore();
    engine.StepFrames(clock, 10);
    std::vector<StoreRewardItem> catalogue;
    // One entry for each built-in reward definition, whether or not the server sells it, so the
    // store's card is tried with all of those names.
    for (const RewardData& r : data.planBData) {
        StoreRewardItem item;
        item.Keys = r.rewardKey;
        item.Quantity = "Unlimited";
        item.Price = 15000;  // "Q$ 15000": wider than any shipped price
        catalogue.push_back(item);
    }
    auto& store = ViewComponent<StoreMainViewController>(NavigationManager::STORE_VIEW);
    // Loaded by hand once the store has been shown and has settled; the count below requires that
    // these entries are the whole list.
    store.LoadFromRewardCatalog(catalogue);
    engine.StepFrames(clock, 30);

    ASSERT_EQ(store.entries().size(), catalogue.size());
    std::set<std::string> seen;
    for (const auto& handle : store.entries()) {
        UIStoreItem& entry = *handle.Get();
        const std::string name = entry.itemNameDisplay->text();
        seen.insert(name);
        CardParts parts;
        parts.card =
            entry.button->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
        parts.picture = entry.itemImage->rect().screenRect();
        parts.name = entry.itemNameDisplay.Get();
        parts.others = {{"partner line", Ink(*entry.partnerNameDisplay)},
                        {"stock line", Ink(*entry.stockDisplay)},
                        {"price", Ink(*entry.itemPriceDisplay)}};
        ASSERT_FALSE(entry.itemPriceDisplay->text().empty());
        ExpectNameWholeAndClear(parts, name, false);
        EXPECT_FALSE(entry.partnerNameDisplay->CurrentLayout().truncated)
            << entry.partnerNameDisplay->text();
    }
    // The loop above compares a card only with its own text, so this confirms that the expected
    // names were the ones shown.
    for (const RewardData& r : data.planBData) {
        EXPECT_TRUE(seen.contains(r.rewardName)) << r.rewardName;
    }
}

}  // namespace
