/*
 * Builds the announcements page with its two scrolling tabs, and the board's News button that
 * opens it. The controller does not get finished posts but two factory functions, which make a
 * featured or an update card for a given index when it calls them. Both factories share
 * MakePostRow for the card, the unread dot, the read switch and the delete button, then add their
 * own body. Tab switching is handled by a lambda here, outside the controller. The views root and
 * the board's HUD root must be set beforehand.
 */
#include "game/scenes/AnnouncementsBuilder.h"

#include "server/MediaLibrary.h"

#include <array>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Clip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LinkClick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"
#include "game/content/SoundNames.h"
#include "game/scenes/UiParts.h"
#include "game/screens/AnnouncementUIController.h"
#include "game/screens/ClickableText.h"
#include "game/screens/NavigationManager.h"

using namespace engine;
using namespace engine::ui;

namespace scenes {
namespace {

// The title is a plain pointer to a string literal, so entries own no memory and can be copied
// freely.
struct Featured {
    const char* title;
    SpriteRef picture;
};

// The controller's SAMPLE_POSTS fixes the size. Too many entries fail to compile, but too few
// leave null titles, so raise the constant and add the texts together.
const std::array<Featured, AnnouncementUIController::SAMPLE_POSTS> FEATURED = {{
    {"Harbour Noodle Bar now pulls noodles until midnight on Fridays", {"Partner_F1", "header_f1"}},
    {"Stargazing nights are back at Devizoz Observatory", {"Partner_S8", "header_s8"}},
    {"The Lantern Lane Bookshop swap shelf has doubled", {"TGT1_FoodBank", "img_gd2_1"}},
    {"Pier Nine Oysters opens the Flavour District's ten stalls",
     {"Subboard Partners", "header_fz1"}},
    {"Ride the Vale Ferry free with a ride from the store", {"TileSprites", "tile_t1"}},
}};

// Sized like FEATURED and under the same rule. Web addresses stay inside the plain text, and the
// ClickableText added to each message deals with them.
const std::array<const char*, AnnouncementUIController::SAMPLE_POSTS> UPDATES = {
    "Ferry timetable for the new year: https://quorvale.example/news/ferry-timetable",
    "The store has new partner rewards this week.",
    "Quiz answers now count the first time, right or wrong.",
    "Zone boards reward you when every tile is yours: www.quorvale.example/zones",
    "Thank you for playing Quorvale!",
};

// The row shared by both kinds: a card with the unread dot, a read switch and a delete button.
// The switch and the button stand in a column at the card's right, or with `actionsBelow` in a
// row along its bottom right, so the body keeps the card's whole width above them.
// A featured post's picture, and the width its title and actions share beside it.
constexpr float FEATURED_PICTURE_WIDTH = 150;
// Fixed, so it equals the title's stretched width on a card 492 wide: 492 less the body's insets
// of 36 and 12, the picture's 150 and the gap of 12 is 282. Change it together with those numbers,
// or the buttons no longer line up with the title.
constexpr float FEATURED_TEXT_WIDTH = 282;

// Pointers into the new card's objects, which belong to the scene. MakePostRow sets all five, and
// the factories read them at once to fill their post component.
struct PostRow {
    GameObject* card;
    GameObject* body;
    Toggle* read;
    Button* remove;
    GameObject* dot;
};

PostRow MakePostRow(GameObject& parent, const std::string& name, float height,
                    bool actionsBelow = false) {
    GameObject& card = MakeElement(parent, name);
    SetPreferredHeight(card, height);
    Panel& back = card.AddComponent<Panel>();
    back.color = colors::CARD;
    back.cornerRadius = 14;
    GameObject& dot = MakeElement(card, "Unread");
    dot.GetComponent<RectTransform>()->Place({0, 0}, {14, 14}, {14, 14});
    Image& dotImage = dot.AddComponent<Image>();
    dotImage.sprite = {"ui", "circle"};
    dotImage.color = colors::GOLD;
    // Decoration only, so it must not catch clicks meant for what lies under it.
    dotImage.raycastTarget = false;
    GameObject& body = MakeElement(card, "Body");
    // The left inset of 36 leaves room for the unread dot. On the right, 144 is the column's
    // margin of 12 plus its width of 124 plus a gap of 8; with the actions below, the margin of 12
    // is enough.
    body.GetComponent<RectTransform>()->Stretch(36, 8, actionsBelow ? 12 : 144, 8);
    GameObject& side = MakeElement(card, "Actions");
    if (actionsBelow) {
        auto* sideRect = side.GetComponent<RectTransform>();
        // Hung by its own bottom right corner, 12 in from the card's right edge and 8 up from its
        // bottom.
        sideRect->Place({1, 1}, {-12, -8}, {FEATURED_TEXT_WIDTH, 40});
        sideRect->pivot = {1, 1};
        auto& sideLayout = side.AddComponent<HorizontalLayoutGroup>();
        sideLayout.spacing = 10;
        sideLayout.childAlignment = {0, 0.5f};
        sideLayout.childForceExpandWidth = true;
        sideLayout.childForceExpandHeight = true;
    } else {
        // The column must hold the switch, the gap and the button: 40 + 6 + 36 = 82. An update
        // card of height 104 gives it 84, so a card lower than 102 would be too tight.
        side.GetComponent<RectTransform>()->Place({1, 0.5f}, {-12, 0}, {124, height - 20});
        auto& sideLayout = side.AddComponent<VerticalLayoutGroup>();
        sideLayout.spacing = 6;
        sideLayout.childForceExpandWidth = true;
    }
    Toggle& read = MakeToggle(side, "Read", "Read", false);
    // The LayoutElement and the "Label" child come from the MakeToggle and MakeButton helpers and
    // are used here unchecked. If a helper renames or drops them, these lines fail at run time.
    read.gameObject().GetComponent<LayoutElement>()->preferredHeight = 40;
    read.transform().Find("Label")->gameObject().GetComponent<Text>()->settings.fontSize = 18;
    Button& remove = MakeButton(side, "Delete", "Delete", colors::DANGER, 36);
    remove.transform().Find("Label")->gameObject().GetComponent<Text>()->settings.fontSize = 17;
    return {&card, &body, &read, &remove, &dot};
}

// The returned area is a clipping viewport of fixed height. Its "List" child hangs from the top
// edge and takes its height from its content, so it grows downward as posts are added to it.
ScrollArea& MakeTab(GameObject& page, const std::string& name) {
    GameObject& area = MakeElement(page, name);
    SetPreferredHeight(area, 600);
    Panel& viewport = area.AddComponent<Panel>();
    viewport.color = colors::PAGE;
    area.AddComponent<Clip>();
    ScrollArea& scroll = area.AddComponent<ScrollArea>();
    GameObject& content = MakeElement(area, "List");
    auto* rect = content.GetComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    rect->sizeDelta = {0, 0};
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.padding = {0, 0, 4, 4};
    layout.spacing = 10;
    layout.childForceExpandWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::Fit::PreferredSize;
    scroll.content = Handle<RectTransform>(rect);
    // A child of the viewport and not of the list, so it neither scrolls nor adds to the list's
    // height. BuildAnnouncements finds it by the name "Empty", so keep the two in step.
    Text& empty = MakeLabel(area, "Empty", "No posts left. New announcements will show up here.",
                            20, colors::MUTED);
    empty.settings.horizontal = HorizontalAlign::Center;
    empty.rect().Place({0.5f, 0}, {0, 40}, {440, 60});
    empty.rect().pivot = {0.5f, 0};
    empty.gameObject().SetActive(false);
    return scroll;
}

}  // namespace

AnnouncementUIController& BuildAnnouncements(BoardUi& ui, UrlOpener* opener,
                                             BackendComms::MediaFetcher* media,
                                             const engine::ImageDecoder* decoder) {
    views::View& view =
        MakePage(*ui.viewsRoot, "Announcements View", NavigationManager::DUMP_VIEW_GROUP,
                 ANNOUNCEMENTS_VIEW, TOP_BAR_HEIGHT, views::Transition::SlideFromRight);
    GameObject& page = view.gameObject();
    // MakePage supplies the layout group; this replaces its spacing.
    page.GetComponent<VerticalLayoutGroup>()->spacing = 10;
    Text& heading = MakeLabel(page, "Title", "Announcements", 30, colors::GOLD, FontStyle::Bold);
    SetPreferredHeight(heading.gameObject(), 40);
    GameObject& tabs = MakeRow(page, "Tabs", 48, 10);
    Button& featuredTab = MakeButton(tabs, "Featured Tab", "Featured", colors::ACCENT, 48);
    SetFlexibleWidth(featuredTab.gameObject());
    Button& updatesTab = MakeButton(tabs, "Updates Tab", "Updates", colors::SECONDARY, 48);
    SetFlexibleWidth(updatesTab.gameObject());
    GameObject& actions = MakeRow(page, "Actions", 44, 10);
    Button& markAll = MakeButton(actions, "Mark All Read", "Mark all read", colors::SECONDARY, 44);
    SetFlexibleWidth(markAll.gameObject());
    Button& deleteRead = MakeButton(actions, "Delete Read", "Delete read", colors::SECONDARY, 44);
    SetFlexibleWidth(deleteRead.gameObject());
    ScrollArea& featured = MakeTab(page, "Featured Content");
    ScrollArea& updates = MakeTab(page, "Update Content");
    // Must agree with the tab colours chosen above: Featured starts active and in the accent
    // colour. The start state is set directly and not through `show`, which would play the click
    // sound.
    updates.gameObject().SetActive(false);

    auto& controller = page.AddComponent<AnnouncementUIController>();
    controller.MarkAllButton = markAll;
    controller.DeleteAllReadButton = deleteRead;
    controller.FeaturedContent = featured.gameObject();
    controller.UpdateContent = updates.gameObject();
    controller.FeaturedScroll = featured;
    controller.UpdateScroll = updates;
    controller.FeaturedEmpty = featured.transform().Find("Empty")->gameObject();
    controller.UpdateEmpty = updates.transform().Find("Empty")->gameObject();
    // Stored here and run when the controller asks for a post. The captured pointers are copies,
    // so the fetcher and the decoder must live as long as posts can be made or still use them. The
    // index must lie from 0 to SAMPLE_POSTS - 1, as the table lookup is unchecked.
    controller.FeaturedTemplate = [media, decoder](GameObject& parent,
                                                   int index) -> FeaturedPostTemplate& {
        // The title runs over the whole width beside the picture, the actions under it.
        PostRow row = MakePostRow(parent, "Featured Post " + std::to_string(index + 1), 132, true);
        Image& picture =
            MakePicture(*row.body, "Image", {"PH1_Placeholders", "placeholder_L0"}, {1, 1, 1, 1});
        picture.rect().Place({0, 0.5f}, {0, 0}, {FEATURED_PICTURE_WIDTH, 100});
        Text& title = MakeLabel(*row.body, "Title", "", 18, colors::TEXT, FontStyle::Bold);
        title.settings.vertical = VerticalAlign::Middle;
        // The left inset is the picture's 150 plus a gap of 12. The bottom inset of 46 plus the
        // body's own 8 ends the title 54 above the card's bottom, while the action row reaches up
        // to 8 + 40 = 48, which leaves 6 between them.
        title.rect().Stretch(FEATURED_PICTURE_WIDTH + 12, 0, 0, 46);
        auto& post = row.card->AddComponent<FeaturedPostTemplate>();
        post.Title = title;
        post.Image = picture;
        // Tables count from 0 but names and picture files from 1: index 0 gives "Featured Post 1"
        // and "featured-1.png".
        post.TitleText = FEATURED[static_cast<std::size_t>(index)].title;
        post.picture = FEATURED[static_cast<std::size_t>(index)].picture;
        // The backend serves the pictures (the embedded one in process).
        post.ImageURL = std::string(server::MediaLibrary::ROUTE_PREFIX) + "featured-" +
                        std::to_string(index + 1) + ".png";
        post.media = media;
        post.decoder = decoder;
        post.ReadToggle = *row.read;
        post.DeleteButton = *row.remove;
        post.unreadMarker = *row.dot;
        return post;
    };
    // Follows the same index rule as the featured factory, and the opener must likewise outlive
    // the posts.
    controller.UpdateTemplate = [opener](GameObject& parent, int index) -> UpdatePostTemplate& {
        PostRow row = MakePostRow(parent, "Update Post " + std::to_string(index + 1), 104);
        Text& date = MakeLabel(*row.body, "Date", "", 17, colors::MUTED);
        date.rect().Place({0, 0}, {0, 0}, {0, 24});
        // Comes after Place, which gave a width of 0. Anchored from the left edge to the right,
        // that 0 means no difference from the body's width, so the date spans the whole line.
        date.rect().SetAnchors({0, 0}, {1, 0});
        date.rect().pivot = {0.5f, 0};
        Text& message = MakeLabel(*row.body, "Message", UPDATES[static_cast<std::size_t>(index)],
                                  18, colors::TEXT);
        message.settings.vertical = VerticalAlign::Top;
        // Starts 26 down, below the date's 24 and a gap of 2.
        message.rect().Stretch(0, 26, 0, 0);
        auto& links = message.gameObject().AddComponent<ClickableText>();
        links.textMessage = message;
        links.opener = opener;
        auto& post = row.card->AddComponent<UpdatePostTemplate>();
        post.Date = date;
        post.ReadToggle = *row.read;
        post.DeleteButton = *row.remove;
        post.unreadMarker = *row.dot;
        return post;
    };

    // The tabs: one content shows at a time.
    GameObject* featuredObject = &featured.gameObject();
    // Pointers are used because the lambda below captures by value: capturing the references
    // themselves would copy the objects and not refer to them.
    GameObject* updatesObject = &updates.gameObject();
    Button* featuredLook = &featuredTab;
    Button* updatesLook = &updatesTab;
    // Sets both contents and both colours on each call, so the tabs cannot drift apart and a click
    // on the tab already shown changes nothing but still sounds. Each button gets its own copy of
    // the lambda, and the captured pointers stay good as long as the page exists.
    auto show = [=](bool featuredOn) {
        views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
        featuredObject->SetActive(featuredOn);
        updatesObject->SetActive(!featuredOn);
        featuredLook->imageColor = featuredOn ? colors::ACCENT : colors::SECONDARY;
        updatesLook->imageColor = featuredOn ? colors::SECONDARY : colors::ACCENT;
    };
    featuredTab.onClick.Subscribe([show] { show(true); });
    updatesTab.onClick.Subscribe([show] { show(false); });

    // The board's door to it: the "News" button beside the tutorial's.
    Button& news = MakeButton(*ui.boardHudRoot, "News", "News", colors::SECONDARY, 48);
    auto* newsRect = news.gameObject().GetComponent<RectTransform>();
    // Sits 16 units in from the HUD's top left corner, with the pivot on the button's own top left
    // corner.
    newsRect->Place({0, 0}, {16, 16}, {136, 48});
    newsRect->pivot = {0, 0};
    NavigationManager* nav = ui.navigation;
    views::View* screen = &view;
    // The navigation pointer is copied when the page is built, so ui.navigation has to be set by
    // then. If it was null, the button still clicks audibly but opens nothing. The top bar is
    // changed along with the view, so that it does not keep the header of the screen before.
    news.onClick.Subscribe([nav, screen] {
        views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_CLICK);
        if (nav != nullptr) {
            nav->ShowOtherView(*screen);
            nav->SetTopBarContentType(Enumerations::NavHeaderType::BLAND, "");
        }
    });
    return controller;
}

}  // namespace scenes
