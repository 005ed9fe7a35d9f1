/*
 * Assembles the objects for playing video inside a content page and over the full screen. Both
 * builders put a VideoPlayer beside a picture it draws on, hand it to the component that controls
 * playback, and leave the visible part inactive until that component needs it.
 */
#include "game/scenes/VideoParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/UiParts.h"
#include "game/screens/FullScreenMovie.h"
#include "game/screens/TileContentView.h"

namespace scenes {

void AttachVideo(engine::ui::Image& surface, TileContentView& content, bool loop) {
    // The tap lands on a clear cover: a button on the surface itself would tint it.
    engine::GameObject& tap = MakeElement(surface.gameObject(), TileContentView::VIDEO_TAP);
    tap.GetComponent<engine::ui::RectTransform>()->Stretch();
    // Fully transparent, yet still a graphic that touches can hit, which the button needs.
    tap.AddComponent<engine::ui::Panel>().color = engine::Color{0, 0, 0, 0};
    tap.AddComponent<engine::ui::Button>();
    auto& player = surface.gameObject().AddComponent<engine::media::VideoPlayer>();
    player.surface = &surface;
    player.isLooping = loop;
    // A page can have both kinds of film, each with its own surface and its own call; the flag
    // decides which of the page's two players this one becomes.
    if (loop) {
        content.devizozContent = player;
    } else {
        content.videoPlayer = player;
    }
    surface.gameObject().SetActive(false);
}

// The movie component sits on the root, which stays active, while only the canvas below it is
// switched on and off. It can therefore still be called while the overlay is hidden.
FullScreenMovie& BuildFullScreenMovie(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject("Full Screen Movie");
    auto& movie = root.AddComponent<FullScreenMovie>();
    engine::GameObject& overlay = root.CreateChild("Movie Canvas");
    overlay.AddComponent<engine::ui::RectTransform>();
    engine::ui::CreateCanvas(overlay, FULL_SCREEN_MOVIE_SORTING_ORDER);
    engine::GameObject& backdrop = MakeElement(overlay, "Backdrop");
    backdrop.GetComponent<engine::ui::RectTransform>()->Stretch();
    auto& black = backdrop.AddComponent<engine::ui::Panel>();
    black.color = engine::Color{0, 0, 0, 1};
    // The backdrop takes the taps for the whole screen, since MakePicture lets touches through.
    // The captured reference holds because the button lives under the movie's own root.
    backdrop.AddComponent<engine::ui::Button>().onClick.Subscribe([&movie] { movie.Tapped(); });
    engine::ui::Image& picture = MakePicture(backdrop, "Picture", {}, engine::Color{1, 1, 1, 1});
    picture.preserveAspect = false;
    // Landscape (left): the player turns each picture, the film's top edge along the screen's
    // left side.
    auto& player = overlay.AddComponent<engine::media::VideoPlayer>();
    player.surface = &picture;
    movie.overlay = overlay;
    movie.surface = picture;
    movie.player = player;
    overlay.SetActive(false);
    return movie;
}

}  // namespace scenes
