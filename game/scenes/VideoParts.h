#pragma once
// The video pieces of the board scene: a content page's video surface, and the full-screen
// movie player over every canvas.

namespace engine {
class Scene;
}
namespace engine::ui {
class Image;
}
class FullScreenMovie;
class TileContentView;

namespace scenes {

// Makes `surface` the page's video: hidden until a film plays on it, a player on its object,
// a tap on it toggling full screen. `loop` makes it the page's looping film (tile "S8").
void AttachVideo(engine::ui::Image& surface, TileContentView& content, bool loop);

// The full-screen movie player (FullScreenMovie), hidden until a video goes full screen.
FullScreenMovie& BuildFullScreenMovie(engine::Scene& scene);

// Above the popups and the connectivity notice: the movie has the whole screen.
inline constexpr int FULL_SCREEN_MOVIE_SORTING_ORDER = 3000;

}  // namespace scenes
