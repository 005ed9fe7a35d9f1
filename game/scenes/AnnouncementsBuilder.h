#pragma once
// Builds the announcements screen ("Announcements" of the group "UIDump") with its two tabs,
// and the board's "News" button that opens it.

#include "game/scenes/BoardUiBuilder.h"

namespace engine {
class UrlOpener;
}
class AnnouncementUIController;

namespace scenes {

inline constexpr const char* ANNOUNCEMENTS_VIEW = "Announcements";

AnnouncementUIController& BuildAnnouncements(BoardUi& ui, engine::UrlOpener* opener);

}  // namespace scenes
