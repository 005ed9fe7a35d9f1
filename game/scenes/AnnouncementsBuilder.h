#pragma once
// Builds the announcements screen ("Announcements" of the group "UIDump") with its two tabs,
// and the board's "News" button that opens it.

#include "game/scenes/BoardUiBuilder.h"
#include "game/screens/ViewNames.h"

namespace engine {
class UrlOpener;
}
class AnnouncementUIController;

namespace scenes {

inline constexpr const char* ANNOUNCEMENTS_VIEW = view_names::ANNOUNCEMENTS;

AnnouncementUIController& BuildAnnouncements(BoardUi& ui, engine::UrlOpener* opener);

}  // namespace scenes
