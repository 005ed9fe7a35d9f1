/*
 * Runs a screen with two lists of posts, featured ones and updates. The controller's Start fills
 * them through template callbacks, and each post wires its own read switch and delete button when
 * it starts. The lists hold handles, so a post that deletes itself leaves an empty handle, which
 * the loops here allow for. Update shows a line in place of a list with no posts left, and the two
 * bulk buttons work on whichever list is showing alone.
 */
#include "game/screens/AnnouncementUIController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/MediaFetcher.h"

void AnnouncementPost::Start() {
    if (engine::ui::Toggle* toggle = ReadToggle.Get()) {
        toggle->onValueChanged.Subscribe([this](bool on) { ToggleRead(on); });
        // The subscription reports only later changes, so the marker is matched to the switch's
        // starting value here.
        ToggleRead(toggle->isOn());
    }
    if (engine::ui::Button* button = DeleteButton.Get()) {
        button->onClick.Subscribe([this] { Delete(); });
    }
}

void AnnouncementPost::ToggleRead(bool togg) {
    if (engine::GameObject* marker = unreadMarker.Get()) {
        marker->SetActive(!togg);
    }
}

void AnnouncementPost::Delete() {
    gameObject().Destroy();
}

// A post without a switch counts as unread, so DeleteAllRead keeps it.
bool AnnouncementPost::IsRead() const {
    const engine::ui::Toggle* toggle = ReadToggle.Get();
    return toggle != nullptr && toggle->isOn();
}

void FeaturedPostTemplate::Start() {
    AnnouncementPost::Start();
    ChangeTitle(TitleText);
    // A download needs the fetcher, the decoder and an address; if one is missing, the local
    // picture is used, if there is one. A download that fails later leaves the image as it was.
    if (media != nullptr && decoder != nullptr && !ImageURL.empty()) {
        DownloadImage(ImageURL);
    } else if (engine::ui::Image* image = Image.Get(); image != nullptr && !picture.empty()) {
        image->sprite = picture;
    }
}

void FeaturedPostTemplate::DownloadImage(const std::string& url) {
    if (media == nullptr || decoder == nullptr) {
        return;
    }
    // The answer may come after the post is gone, so the callback holds a handle and checks it
    // first. It also copies the address, which it needs for the log after this call has returned.
    media->Fetch(url, [post = engine::Handle<FeaturedPostTemplate>(this),
                       url](BackendComms::MediaAnswer answer) {
        FeaturedPostTemplate* self = post.Get();
        if (self == nullptr) {
            return;  // deleted meanwhile
        }
        // The body holds the picture's bytes on success; on failure it is only logged.
        if (!answer.ok()) {
            engine::Log::Error(answer.error + ": " + answer.body);
            return;
        }
        std::string error;
        std::optional<engine::Image> pixels = self->decoder->DecodeBytes(answer.body, &error);
        if (!pixels) {
            engine::Log::Error("picture " + url + ": " + error);
            return;
        }
        engine::ui::Image* image = self->Image.Get();
        if (image == nullptr) {
            return;
        }
        // The pixels are moved into shared ownership so the sprite can keep them alive. `pixels`
        // is emptied by the move, which is why the size below is read from `shared`.
        auto shared = std::make_shared<const engine::Image>(std::move(*pixels));
        // Clears any atlas reference first, so that the image shows only the downloaded sprite.
        image->sprite = {};
        image->sprite.held = std::make_shared<engine::Sprite>(engine::Sprite::Whole(shared));
        image->sprite.revision = 1;
        image->nativeSize = {static_cast<float>(shared->width()),
                             static_cast<float>(shared->height())};
        self->loaded_ = true;
    });
}

void FeaturedPostTemplate::ChangeTitle(const std::string& text) {
    if (engine::ui::Text* title = Title.Get()) {
        title->SetText(text);
    }
}

// Despite its name it returns seconds, not a date. Plain division rounds towards zero, so negative
// values are handled apart: 1999 gives 1, -1 gives -(1000 / 1000) = -1, -1000 also gives -1, and
// -1001 gives -2.
std::int64_t UpdatePostTemplate::UnixTimeStampToDateTime(std::int64_t unixTimeStampMs) {
    // Whole seconds, rounded down also before 1970.
    return unixTimeStampMs >= 0 ? unixTimeStampMs / 1000 : -((-unixTimeStampMs + 999) / 1000);
}

std::string UpdatePostTemplate::ShortDate(std::int64_t secondsUtc) {
    using namespace std::chrono;
    // Rounds down to the day, also before 1970: 0 gives "1/1/1970" and -1 gives "12/31/1969". The
    // day is that of UTC, not of the player's time zone.
    const sys_days day = floor<days>(sys_seconds{seconds{secondsUtc}});
    const year_month_day ymd{day};
    char text[32];
    // Month, day, year, without leading zeros. The longest result has 12 characters, well within
    // the buffer.
    std::snprintf(text, sizeof text, "%u/%u/%d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
    return text;
}

void UpdatePostTemplate::SetDate(std::int64_t secondsUtc) {
    if (engine::ui::Text* date = Date.Get()) {
        date->SetText(ShortDate(secondsUtc));
    }
}

void UpdatePostTemplate::Start() {
    AnnouncementPost::Start();
    SetDate(UnixTimeStampToDateTime(SAMPLE_TIMESTAMP_MS));
}

void AnnouncementUIController::Start() {
    if (engine::ui::Button* b = MarkAllButton.Get()) {
        b->onClick.Subscribe([this] { MarkAllRead(); });
    }
    if (engine::ui::Button* b = DeleteAllReadButton.Get()) {
        b->onClick.Subscribe([this] { DeleteAllRead(); });
    }
    for (int i = 0; i < SAMPLE_POSTS; ++i) {
        engine::ui::ScrollArea* featured = FeaturedScroll.Get();
        engine::ui::ScrollArea* updates = UpdateScroll.Get();
        // Each list is filled on its own: a missing template or scroll area leaves that list empty
        // and does not stop the other. New posts are made under the scroll area's content, with
        // the index passed on to the template.
        if (FeaturedTemplate && featured != nullptr && featured->content) {
            FeaturedPosts.emplace_back(FeaturedTemplate(featured->content->gameObject(), i));
        }
        if (UpdateTemplate && updates != nullptr && updates->content) {
            UpdatePosts.emplace_back(UpdateTemplate(updates->content->gameObject(), i));
        }
    }
}

void AnnouncementUIController::Update() {
    // A post deleted by its own button is gone the frame after; the tab then may be empty.
    const auto showWhenEmpty = [](auto& posts, engine::Handle<engine::GameObject>& line) {
        // An empty list also counts as having none, so the line shows when no post was ever made.
        const bool none = std::none_of(posts.begin(), posts.end(),
                                       [](const auto& post) { return post.Get() != nullptr; });
        // Compared with the current state first, so SetActive is called only when something
        // changes, not on each frame.
        if (engine::GameObject* empty = line.Get();
            empty != nullptr && empty->activeSelf() != none) {
            empty->SetActive(none);
        }
    };
    showWhenEmpty(FeaturedPosts, FeaturedEmpty);
    showWhenEmpty(UpdatePosts, UpdateEmpty);
}

// A missing object counts as hidden. If both contents are active, or neither is, this and
// UpdateOnly are both false and the bulk buttons do nothing.
bool AnnouncementUIController::FeaturedOnly() const {
    const engine::GameObject* f = FeaturedContent.Get();
    const engine::GameObject* u = UpdateContent.Get();
    return f != nullptr && f->activeSelf() && (u == nullptr || !u->activeSelf());
}

bool AnnouncementUIController::UpdateOnly() const {
    const engine::GameObject* f = FeaturedContent.Get();
    const engine::GameObject* u = UpdateContent.Get();
    return u != nullptr && u->activeSelf() && (f == nullptr || !f->activeSelf());
}

void AnnouncementUIController::MarkAllRead() {
    auto markAll = [](auto& posts) {
        for (auto& post : posts) {
            if (auto* p = post.Get()) {
                if (engine::ui::Toggle* toggle = p->ReadToggle.Get()) {
                    // Turning the switch on, instead of hiding the marker here, lets the post's
                    // own subscription hide it and makes IsRead true as well.
                    toggle->SetIsOn(true);
                }
            }
        }
    };
    if (FeaturedOnly()) {
        markAll(FeaturedPosts);
    } else if (UpdateOnly()) {
        markAll(UpdatePosts);
    }
}

void AnnouncementUIController::DeleteAllRead() {
    auto deleteRead = [](auto& posts) {
        // Runs from the back, because an erase shifts only the entries behind it, which are
        // already done. The test comes before the decrement, so the unsigned index stops after 0
        // without wrapping: a size of 3 visits 2, 1, 0.
        for (auto i = posts.size(); i-- > 0;) {
            auto* p = posts[i].Get();
            if (p == nullptr) {
                // Handles of posts that deleted themselves are cleared out on the way.
                posts.erase(posts.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (p->IsRead()) {
                p->gameObject().Destroy();
                posts.erase(posts.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    };
    if (FeaturedOnly()) {
        deleteRead(FeaturedPosts);
    } else if (UpdateOnly()) {
        deleteRead(UpdatePosts);
    }
}
