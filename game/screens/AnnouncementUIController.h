#pragma once
// The announcements screen ("Announcements" of the group "UIDump"): two tabs of posts, the
// featured posts (a title and a picture) and the update posts (a date). It makes five of each
// from its two templates when it starts. The player marks posts read one by one with their
// switches (a post's unread marker shows while its switch is off), all at once on the visible
// tab, deletes one, or deletes every read post of the visible tab. Marking all and deleting
// the read act only while exactly one tab is visible. The read state lives with the screen.
//
// The components live on the screen's and the posts' objects and own nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"

namespace engine {
class ImageDecoder;
}
namespace BackendComms {
class MediaFetcher;
}
namespace engine::ui {
class Button;
class Graphic;
class Image;
class ScrollArea;
class Text;
class Toggle;
}  // namespace engine::ui

class AnnouncementPost : public engine::Component {
public:
    engine::Handle<engine::ui::Toggle> ReadToggle;
    engine::Handle<engine::ui::Button> DeleteButton;
    // The unread marker.
    engine::Handle<engine::GameObject> unreadMarker;

    void ToggleRead(bool togg);
    void Delete();
    bool IsRead() const;

protected:
    void Start() override;
};

class FeaturedPostTemplate : public AnnouncementPost {
public:
    engine::Handle<engine::ui::Text> Title;
    std::string TitleText;
    engine::Handle<engine::ui::Image> Image;
    // The address of the post's picture on the backend, where it is fetched from and what
    // reads it. Without a fetcher or a decoder the post shows `picture`, from our atlases.
    std::string ImageURL;
    BackendComms::MediaFetcher* media = nullptr;
    const engine::ImageDecoder* decoder = nullptr;
    engine::SpriteRef picture;

    void ChangeTitle(const std::string& text);
    // Loads the picture at `url`; a failure is logged and the image keeps its look.
    void DownloadImage(const std::string& url);
    // Whether the downloaded picture shows.
    bool pictureLoaded() const { return loaded_; }

protected:
    void Start() override;

private:
    bool loaded_ = false;
};

class UpdatePostTemplate : public AnnouncementPost {
public:
    static constexpr std::int64_t SAMPLE_TIMESTAMP_MS = 1415115303410;

    engine::Handle<engine::ui::Text> Date;

    // Seconds since 1 January 1970 00:00 UTC from milliseconds.
    static std::int64_t UnixTimeStampToDateTime(std::int64_t unixTimeStampMs);
    // The calendar date of `secondsUtc` as the short date "M/D/YYYY".
    static std::string ShortDate(std::int64_t secondsUtc);
    void SetDate(std::int64_t secondsUtc);

protected:
    void Start() override;
};

class AnnouncementUIController : public engine::Component {
public:
    static constexpr int SAMPLE_POSTS = 5;

    engine::Handle<engine::ui::Button> MarkAllButton, DeleteAllReadButton;
    engine::Handle<engine::GameObject> FeaturedContent, UpdateContent;
    engine::Handle<engine::ui::ScrollArea> FeaturedScroll, UpdateScroll;
    // Each tab's line for when it holds no post any more (all deleted); shown only then.
    engine::Handle<engine::GameObject> FeaturedEmpty, UpdateEmpty;
    // Make one post under the given parent (the templates of the layout).
    std::function<FeaturedPostTemplate&(engine::GameObject& parent, int index)> FeaturedTemplate;
    std::function<UpdatePostTemplate&(engine::GameObject& parent, int index)> UpdateTemplate;
    std::vector<engine::Handle<FeaturedPostTemplate>> FeaturedPosts;
    std::vector<engine::Handle<UpdatePostTemplate>> UpdatePosts;

    void MarkAllRead();
    void DeleteAllRead();

protected:
    void Start() override;
    void Update() override;

private:
    bool FeaturedOnly() const;
    bool UpdateOnly() const;
};
