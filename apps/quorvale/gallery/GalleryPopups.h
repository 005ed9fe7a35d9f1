#pragma once
// The gallery's popup templates: "First Notice" and "Second Notice" (queued together),
// "Tap Anywhere" (hides on a tap anywhere) and "Back Key" (hides on the back key only).

namespace engine::views {
class PopupManager;
}

namespace gallery {

void RegisterGalleryPopups(engine::views::PopupManager& popups);

}  // namespace gallery
