#pragma once
// Builds the announcements screen ("Announcements" of the group "UIDump") with its two tabs,
// and the board's "News" button that opens it.

#include "game/scenes/BoardUiBuilder.h"
#include "game/screens/ViewNames.h"

namespace engine {
class ImageDecoder;
class UrlOpener;
}  // namespace engine
namespace BackendComms {
class MediaFetcher;
}
class AnnouncementUIController;

namespace scenes {

inline constexpr const char* ANNOUNCEMENTS_VIEW = view_names::ANNOUNCEMENTS;

// The featured posts load their pictures through `media` and read them with `decoder`; with
// either null they show pictures of our atlases.
AnnouncementUIController& BuildAnnouncements(BoardUi& ui, engine::UrlOpener* opener,
                                             BackendComms::MediaFetcher* media = nullptr,
                                             const engine::ImageDecoder* decoder = nullptr);

}  // namespace scenes
