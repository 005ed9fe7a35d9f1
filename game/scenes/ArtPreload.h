#pragma once
// The board scene's art made ready before a page first shows it, so no frame of a visit waits
// for pictures to be drawn or decoded. At scene load the engine's drawn atlases are drawn (on
// the main thread: their lettering uses the fonts). The atlas folders of the built-in art are
// read and decoded on a worker thread of their own, one atlas a job (the tiles' pictures and
// the zone boards' first, then the store's, then the rest), and each is handed to the sprite
// library on the main thread as it arrives. A page that shows an atlas before its turn loads
// it then, as before, and the copy read ahead is dropped: what is drawn is the same either way.

namespace engine {
class Scene;
class SpriteLibrary;
}  // namespace engine

namespace scenes {

// Adds the object "Art Preload" to the scene, which reads ahead for as long as it lives.
void PreloadBoardArt(engine::Scene& scene, engine::SpriteLibrary& sprites);

}  // namespace scenes
