// The announcements screen as the board scene builds it: its sample posts, marking and deleting
// read posts per visible tab, the date of the update posts, and the links in a post's text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Sprite.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/View.h"
#include "game/backend/MediaFetcher.h"
#include "game/scenes/AnnouncementsBuilder.h"
#include "game/screens/AnnouncementUIController.h"
#include "game/screens/ClickableText.h"
#include "game/screens/NavigationManager.h"
#include "server/MediaLibrary.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/ScreensFixture.h"

namespace {

// Each test starts with the screen already built, shown and given 0.6 seconds to settle. From
// there a test picks the visible tab with ShowTabs, acts by clicks or direct calls, and reads the
// result from the controller's two post lists. The screen is built here without a media source,
// which AnnouncementPicturesTest further down supplies.
class AnnouncementsTest : public gametest::ScreensFixture {
protected:
    AnnouncementsTest() {
        screen = &scenes::BuildAnnouncements(ui, &opener);
        ui.navigation->ShowOtherView(*screen->gameObject().GetComponent<engine::views::View>());
        Advance(0.6);
    }
    // Sets the two content objects independently, so a test can also reach the states with both
    // tabs or neither tab visible. The frame lets the change take effect before the caller acts on
    // it.
    void ShowTabs(bool featured, bool updates) {
        screen->FeaturedContent->SetActive(featured);
        screen->UpdateContent->SetActive(updates);
        Frames(1);
    }
    // A template because the two tabs hold different post types. Names come back in list order, so
    // one comparison checks both which posts are left and their order. Each handle must still
    // point to a live post, as it is dereferenced unchecked.
    template <typename Post>
    static std::vector<std::string> Names(const std::vector<engine::Handle<Post>>& posts) {
        std::vector<std::string> names;
        for (const auto& p : posts) {
            names.push_back(p->gameObject().name());
        }
        return names;
    }
    template <typename Post>
    static int ReadCount(const std::vector<engine::Handle<Post>>& posts) {
        int n = 0;
        for (const auto& p : posts) {
            n += p->IsRead() ? 1 : 0;
        }
        return n;
    }

    // Handed to the screen by address; it keeps a list of the opened addresses, which the link
    // test compares in full.
    engine::RecordingUrlOpener opener;
    AnnouncementUIController* screen = nullptr;
};

TEST_F(AnnouncementsTest, TheScreenStartsWithFiveUnreadPostsInEachTab) {
    ASSERT_EQ(screen->FeaturedPosts.size(), 5u);
    ASSERT_EQ(screen->UpdatePosts.size(), 5u);
    for (const auto& post : screen->FeaturedPosts) {
        EXPECT_FALSE(post->IsRead());
        EXPECT_TRUE(post->unreadMarker->activeSelf());
        EXPECT_FALSE(post->Title->text().empty());
    }
    ShowTabs(false, true);
    Frames(1);
    for (const auto& post : screen->UpdatePosts) {
        // The same short date that UpdatePostDates below expects for 1415115303410 milliseconds.
        EXPECT_EQ(post->Date->text(), "11/4/2014");
    }
    // A post's switch drives its unread marker.
    engine::ui::Toggle& read = *screen->UpdatePosts[2]->ReadToggle;
    // Clicked rather than set, so the path from pointer to switch to marker is covered. The second
    // click proves that a post can be made unread again.
    Click(read.gameObject());
    EXPECT_TRUE(read.isOn());
    EXPECT_FALSE(screen->UpdatePosts[2]->unreadMarker->activeSelf());
    Click(read.gameObject());
    EXPECT_TRUE(screen->UpdatePosts[2]->unreadMarker->activeSelf());
}

// The cases share one screen and build on each other, so their order matters: read marks made by
// one case are still there in the next.
TEST_F(AnnouncementsTest, MarkAllReadActsOnlyOnTheOneVisibleTab) {
    struct Case {
        const char* name;
        bool featured, updates;
        // Totals after the case has run, not the number of posts it marked.
        int featuredRead, updatesRead;
    };
    // The first two cases must mark nothing, as no single tab is visible. The third marks the 5
    // featured posts, and the fourth still expects those 5 beside the 5 update posts it marks
    // itself.
    const Case cases[] = {
        {"both tabs visible", true, true, 0, 0},
        {"neither tab visible", false, false, 0, 0},
        {"featured only", true, false, 5, 0},
        {"updates only", false, true, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowTabs(c.featured, c.updates);
        screen->MarkAllRead();
        EXPECT_EQ(ReadCount(screen->FeaturedPosts), c.featuredRead);
        EXPECT_EQ(ReadCount(screen->UpdatePosts), c.updatesRead);
    }
}

TEST_F(AnnouncementsTest, DeleteReadRemovesOnlyTheReadPostsOfTheVisibleTabInOrder) {
    ShowTabs(true, false);
    screen->DeleteAllRead();
    Frames(1);
    EXPECT_EQ(screen->FeaturedPosts.size(), 5u) << "nothing read, nothing deleted";

    // Indexes count from zero while object names count from one: reading 1 and 3 removes posts 2
    // and 4 and leaves 1, 3 and 5.
    screen->FeaturedPosts[1]->ReadToggle->SetIsOn(true);
    screen->FeaturedPosts[3]->ReadToggle->SetIsOn(true);
    // Read but on the hidden tab, so the size check below can tell deletion by tab from deletion
    // by read state alone.
    screen->UpdatePosts[0]->ReadToggle->SetIsOn(true);
    Click(screen->DeleteAllReadButton->gameObject());
    Frames(1);
    EXPECT_EQ(Names(screen->FeaturedPosts),
              (std::vector<std::string>{"Featured Post 1", "Featured Post 3", "Featured Post 5"}));
    EXPECT_EQ(screen->UpdatePosts.size(), 5u) << "the hidden tab keeps its read post";
    // Counts the children of the list object itself, since a shorter FeaturedPosts would not prove
    // that the objects went too.
    EXPECT_EQ(screen->FeaturedContent->transform().Find("List")->childCount(), 3u)
        << "the deleted posts' objects are gone";

    // One post deleted by its own button.
    ShowTabs(false, true);
    Click(screen->UpdatePosts[4]->DeleteButton->gameObject());
    Frames(1);
    // Tests the handle, which turns false once its post is gone. Reading index 4 relies on this
    // kind of delete leaving the slot in the list, whereas "Delete read" above shortened the list.
    EXPECT_FALSE(screen->UpdatePosts[4]);
}

// A tab whose posts are all gone says so instead of showing an empty page; the other tab,
// which still has its posts, does not.
TEST_F(AnnouncementsTest, ATabWithNoPostsLeftSaysSo) {
    // Dereferences the result of Find, so the two null checks below have to come before its first
    // use.
    const auto emptyLine = [](engine::GameObject& tab) {
        return &tab.transform().Find("Empty")->gameObject();
    };
    ASSERT_NE(screen->FeaturedContent->transform().Find("Empty"), nullptr);
    ASSERT_NE(screen->UpdateContent->transform().Find("Empty"), nullptr);
    EXPECT_FALSE(emptyLine(*screen->FeaturedContent)->activeSelf());
    EXPECT_FALSE(emptyLine(*screen->UpdateContent)->activeSelf());

    // The featured tab emptied by "Mark all read" and "Delete read".
    ShowTabs(true, false);
    // The order counts: deleting takes only read posts, so without the marking first the tab would
    // stay full.
    Click(screen->MarkAllButton->gameObject());
    Click(screen->DeleteAllReadButton->gameObject());
    Frames(2);
    // activeInHierarchy also needs the tab itself to be shown, so this means the line can be seen.
    // For the hidden update tab the next check reads activeSelf, because activeInHierarchy would
    // be false there whatever the line's own state.
    EXPECT_TRUE(emptyLine(*screen->FeaturedContent)->activeInHierarchy());
    EXPECT_FALSE(emptyLine(*screen->UpdateContent)->activeSelf());

    // The update tab emptied one post at a time by each post's own button.
    ShowTabs(false, true);
    // Runs from the last post to the first, so a removal cannot shift the posts still to be
    // visited. With 5 posts i takes 4, 3, 2, 1, 0; the test before the decrement ends the loop
    // without using a wrapped unsigned value.
    for (std::size_t i = screen->UpdatePosts.size(); i-- > 0;) {
        EXPECT_FALSE(emptyLine(*screen->UpdateContent)->activeSelf()) << "posts left: " << i + 1;
        Click(screen->UpdatePosts[i]->DeleteButton->gameObject());
        Frames(2);
    }
    EXPECT_TRUE(emptyLine(*screen->UpdateContent)->activeInHierarchy());
    const engine::ui::Text* line =
        emptyLine(*screen->UpdateContent)->GetComponent<engine::ui::Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->text().empty());
}

// A featured title shares its card with the picture and the actions: it must be drawn whole,
// in a few lines, inside the card and clear of the read switch and the delete button.
TEST_F(AnnouncementsTest, EveryFeaturedTitleFitsItsCardBesideThePictureAndAboveTheActions) {
    ShowTabs(true, false);
    Frames(2);
    // The comparisons are strict, so boxes that only touch do not overlap: one ending at y 50 is
    // clear of one starting at y 50.
    const auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const auto& post : screen->FeaturedPosts) {
        SCOPED_TRACE(post->Title->text());
        const engine::ui::Text& title = *post->Title;
        const engine::Rect box = title.rect().screenRect();
        const engine::Rect card =
            post->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
        const engine::Rect actions = post->transform()
                                         .Find("Actions")
                                         ->gameObject()
                                         .GetComponent<engine::ui::RectTransform>()
                                         ->screenRect();
        const engine::Rect picture = post->Image->rect().screenRect();
        const engine::ui::TextLayoutResult& layout = title.CurrentLayout();
        EXPECT_LE(layout.lines.size(), 3u);
        // Checked apart from the sizes, because a text that was cut short could still fit its box.
        EXPECT_FALSE(layout.truncated);
        // The layout is the size of the drawn lines, the box is the space given to them. Lines
        // inside the box here and the box inside the card below together keep the text inside the
        // card.
        EXPECT_LE(layout.width, box.w);
        EXPECT_LE(layout.height, box.h) << "the lines run out of the title's box";
        EXPECT_GE(box.x, card.x);
        EXPECT_LE(box.x + box.w, card.x + card.w);
        EXPECT_GE(box.y, card.y);
        EXPECT_LE(box.y + box.h, card.y + card.h);
        EXPECT_FALSE(overlaps(box, actions)) << "the title runs into the actions";
        EXPECT_FALSE(overlaps(box, picture)) << "the title runs over the picture";
        // Guards against a title that meets the other limits only by being narrow: on a card 600
        // wide the box must be at least 300 wide.
        EXPECT_GE(box.w, card.w / 2) << "the title is squeezed";
    }
}

// A featured post's picture shows the place its title speaks of: the content record (tile,
// partner or zone tile) that draws that picture has its name or brand in the title.
TEST_F(AnnouncementsTest, EveryFeaturedPictureShowsAPlaceItsTitleNames) {
    const nlohmann::json content =
        nlohmann::json::parse(gametest::ReadAsset("content/gamedata.json"));
    // The names and brands of every record that draws the sprite `name`.
    const auto placesDrawing = [&content](const std::string& name) {
        std::vector<std::string> places;
        for (const auto& [_, list] : content.items()) {
            for (const nlohmann::json& record : list) {
                bool draws = false;
                for (const auto& [key, value] : record.items()) {
                    draws = draws || (value.is_string() && value.get<std::string>() == name);
                }
                for (const char* field : {"name", "brandName"}) {
                    // The contains check is required: reading an absent key from a const json
                    // object with operator[] is not allowed.
                    if (draws && record.contains(field)) {
                        places.push_back(record[field].get<std::string>());
                    }
                }
            }
        }
        return places;
    };
    ASSERT_EQ(screen->FeaturedPosts.size(), 5u);
    for (const auto& post : screen->FeaturedPosts) {
        SCOPED_TRACE(post->TitleText + " / " + post->picture.atlas + "/" + post->picture.name);
        const std::vector<std::string> places = placesDrawing(post->picture.name);
        // An empty list would fail the check below as well, but this stops with the real reason.
        ASSERT_FALSE(places.empty()) << "no record draws the picture";
        // One match is enough, and it is an exact, case-sensitive substring search.
        const bool named = std::any_of(places.begin(), places.end(), [&](const std::string& p) {
            return post->TitleText.find(p) != std::string::npos;
        });
        EXPECT_TRUE(named) << "the title names none of: " << ::testing::PrintToString(places);
    }
}

TEST(ClickableTextRule, AddressesBecomeLinksShownWholeOrShortened) {
    // The two lengths sit on either side of the limit: 28 characters are shown whole, 29 are
    // shortened.
    const std::string a28 = "https://quorvale.example/abc";   // 28 characters
    const std::string a29 = "https://quorvale.example/abcd";  // 29 characters
    // Keeps a later edit of the sample addresses from quietly moving them off the limit.
    ASSERT_EQ(a28.size(), 28u);
    ASSERT_EQ(a29.size(), 29u);
    struct Case {
        std::string text, expected;
    };
    // The link target keeps the full address even when the shown text is shortened. An address
    // that occurs twice is wrapped twice, without nesting; upper case is recognised and kept; an
    // ftp address stays plain text.
    const Case cases[] = {
        {a28, "<u><link=\"" + a28 + "\">" + a28 + "</link></u>"},
        {a29, "<u><link=\"" + a29 + "\">https://q...ale.example/abcd</link></u>"},
        {"see www.quorvale.example/x and www.quorvale.example/x",
         "see <u><link=\"www.quorvale.example/x\">www.quorvale.example/x</link></u> and "
         "<u><link=\"www.quorvale.example/x\">www.quorvale.example/x</link></u>"},
        {"HTTP://A.EXAMPLE.ORG",
         "<u><link=\"HTTP://A.EXAMPLE.ORG\">HTTP://A.EXAMPLE.ORG</link></u>"},
        {"no address here, nor ftp://files.example.org",
         "no address here, nor ftp://files.example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClickableText::LinkAddresses(c.text), c.expected);
    }
    // The first 9 characters, three dots and the last 16 make 28, so 4 of the 29 characters,
    // "uorv", give way to the dots.
    EXPECT_EQ(ClickableText::ShortenAddress(a29).size(), 9u + 3u + 16u);
}

TEST_F(AnnouncementsTest, ATappedLinkOpensOnlyAWebAddress) {
    // The first update post's text carries the timetable's address.
    ShowTabs(false, true);
    Frames(1);
    const auto* message =
        screen->UpdatePosts[0]->gameObject().transform().Find("Body")->Find("Message");
    ASSERT_NE(message, nullptr);
    auto* links = message->gameObject().GetComponent<ClickableText>();
    ASSERT_NE(links, nullptr);
    EXPECT_NE(links->textMessage->text().find("<link=\"https://"), std::string::npos);
    links->OpenLink("https://quorvale.example/news/ferry-timetable");
    links->OpenLink("");
    links->OpenLink("javascript:alert(1)");
    // Compares the whole list, so it also shows that the empty address and the javascript one left
    // no entry.
    EXPECT_EQ(opener.opened(),
              std::vector<std::string>{"https://quorvale.example/news/ferry-timetable"});
    EXPECT_TRUE(log.Sink().Contains("Open link https://quorvale.example/news/ferry-timetable"));
}

TEST(UpdatePostDates, MillisecondsSinceTheEpochToTheShortCalendarDate) {
    struct Case {
        std::int64_t ms;
        const char* date;
    };
    // Zero and -1 lie on either side of midnight UTC, so rounding towards zero or a local time
    // zone west of it would give a wrong day. The last value is exactly midnight on a leap day.
    // Months and days carry no leading zeros.
    const Case cases[] = {
        {1415115303410, "11/4/2014"},
        {0, "1/1/1970"},
        {-1, "12/31/1969"},
        {951782400000, "2/29/2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(UpdatePostTemplate::ShortDate(UpdatePostTemplate::UnixTimeStampToDateTime(c.ms)),
                  c.date);
    }
}

}  // namespace

namespace {

// The featured pictures come from the backend: in process from the embedded backend's media
// library (the same files a quorvale-server serves), read from memory.
class AnnouncementPicturesTest : public gametest::ScreensFixture {
protected:
    // Called by each test rather than by the constructor, because the tests need different asset
    // folders. The library must exist before the fetcher that refers to it, and the fetcher before
    // the screen. The tests read the pictures' state straight after this call, so the closing wait
    // has to cover fetching and decoding too.
    void Build(const std::filesystem::path& assets) {
        library = std::make_unique<server::MediaLibrary>(assets);
        media = BackendComms::MediaFetcher::InProcess(engine.dispatcher(), *library);
        screen = &scenes::BuildAnnouncements(ui, &opener, media.get(), &decoder);
        ui.navigation->ShowOtherView(*screen->gameObject().GetComponent<engine::views::View>());
        Advance(0.6);
    }

    engine::RecordingUrlOpener opener;
    engine::sdl::SdlImageDecoder decoder;
    // Declared before media so that it is destroyed after it, as members go in reverse order.
    std::unique_ptr<server::MediaLibrary> library;
    std::unique_ptr<BackendComms::MediaFetcher> media;
    AnnouncementUIController* screen = nullptr;
};

TEST_F(AnnouncementPicturesTest, EachFeaturedPostShowsThePictureTheBackendServes) {
    // QUORVALE_ASSETS must be set in the environment, as a path cannot be made from a null
    // pointer.
    Build(std::getenv("QUORVALE_ASSETS"));
    ASSERT_EQ(screen->FeaturedPosts.size(), 5u);
    for (const auto& post : screen->FeaturedPosts) {
        EXPECT_TRUE(post->pictureLoaded()) << post->ImageURL;
        const engine::SpriteRef& sprite = post->Image->sprite;
        // Must stop the test on failure, since held is dereferenced right below.
        ASSERT_TRUE(sprite.isHeld()) << post->ImageURL;
        EXPECT_EQ(sprite.held->image->width(), 300);
        EXPECT_EQ(sprite.held->image->height(), 200);
    }
}

TEST_F(AnnouncementPicturesTest, AMissingOrBrokenPictureIsLoggedAndThePostKeepsItsLook) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("quorvale-news-" + std::to_string(::getpid()));
    const auto folder = root / "media" / "announcements";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(std::getenv("QUORVALE_ASSETS")) / "media" /
                                   "announcements" / "featured-1.png",
                               folder / "featured-1.png");
    // The file exists and can be served but cannot be decoded. Pictures 3 to 5 are never created,
    // which gives the missing case.
    std::ofstream(folder / "featured-2.png", std::ios::binary) << "\x89PNG but nothing more";
    Build(root);
    // Removed before the first assertion, so a failing check leaves no folder behind.
    std::filesystem::remove_all(root);

    ASSERT_EQ(screen->FeaturedPosts.size(), 5u);
    EXPECT_TRUE(screen->FeaturedPosts[0]->pictureLoaded());
    for (std::size_t i = 1; i < 5; ++i) {
        const FeaturedPostTemplate& post = *screen->FeaturedPosts[i];
        EXPECT_FALSE(post.pictureLoaded()) << i;
        EXPECT_EQ(post.Image->sprite.name, "placeholder_L0") << i;
    }
    int broken = 0;
    int missing = 0;
    for (const engine::LogLine& line : log.Sink().Lines()) {
        if (line.level != engine::LogLevel::Error) {
            continue;
        }
        // Only the start is compared, because the reason for the failure follows the colon. The
        // line for a missing picture names no file, so those can only be counted.
        broken += line.text.starts_with("picture /media/announcements/featured-2.png: ") ? 1 : 0;
        missing += line.text == "HTTP 404: Not Found" ? 1 : 0;
    }
    // One good, one broken and three missing pictures account for the five posts, with one error
    // line for each failure.
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(missing, 3);
}

}  // namespace
