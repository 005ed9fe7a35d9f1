#pragma once
// Draws the active board in perspective through the main camera: the ring of tiles with the
// category colour bars, names, pictures of the special tiles, the player's marks, houses and
// hotels, the centre piece, the token in the active token's design (hopping, with its shadow on
// the board and, come to rest, a plate naming its tile for a few seconds) and, while they roll and
// a moment after, the dice in 3D (game/play/DiceView). A name the tile is too small on screen to
// hold legibly (the far side, the far ends of the side columns) sits on a plate off the ring, or
// beyond the tile's inner edge; no name goes under a HUD control or off the frame. The
// board is laid out as a square ring of unit tiles around the origin on the ground plane (y = 0),
// side 1 along the near edge from the start corner.
//
// The first BoardRenderer created is `instance`; the app draws it under the UI each frame.
// It reads the content and the record from the game manager and the camera from the wired
// TouchCameraController; it owns neither.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "game/play/BoardPictureCache.h"

namespace engine {
class FontMetrics;
class PerspectiveCamera;
namespace views {
class PopupManager;
}
}  // namespace engine
class DiceController;
class Tile;
struct TileData;
class TouchCameraController;

class BoardRenderer : public engine::Component {
public:
    static engine::Handle<BoardRenderer> instance;

    engine::Handle<TouchCameraController> cameraController;
    // The dice, drawn with their current faces while `showDice` is set (one die on the
    // partner boards) and for DICE_LINGER_SECONDS + DICE_FADE_SECONDS after it is cleared,
    // fading over the last part.
    engine::Handle<DiceController> dice;
    bool showDice = false;
    // The popups over the board: while one shows, the token's name plate is not drawn (the
    // dimmed board must not carry a bright label up against the popup).
    const engine::views::PopupManager* popups = nullptr;
    // The HUD's controls over the board (its bars, buttons and tabs): the tiles' names and the
    // token's plate are set clear of those showing, moved onto a plate beside their tile where
    // a control covers their place, and left out where the control covers the tile too.
    std::vector<engine::Handle<engine::GameObject>> hudControls;

    // The centre of a tile of the board with `tileCount` tiles, on the ground.
    static engine::Vec3 TileCentre(int index, int tileCount);
    // The tile of the board with `tileCount` tiles under a ground point; -1 off the ring.
    static int TileAt(engine::Vec3 ground, int tileCount);
    // Half the size of the board with `sideLength` tiles a side as drawn, its base's rim
    // around the tiles included.
    static float DrawnHalf(int sideLength);

    // The picture a tile shows on the board ("icons" atlas); empty for a tile without one.
    static engine::SpriteRef TilePicture(const TileData& tile);

    void Render(engine::DrawList& list, const engine::FontMetrics& fonts) const;
    // How many times the board at rest has been drawn afresh (the camera, the board or a
    // tile changed); every other frame draws the kept picture again.
    std::uint64_t stillPictureRedraws() const;

protected:
    void Awake() override;
    void OnDestroy() override;

public:
    static constexpr double PLATE_SECONDS = 3.0;
    static constexpr double PLATE_FADE_SECONDS = 0.5;
    static constexpr double DICE_LINGER_SECONDS = 0.45;
    static constexpr double DICE_FADE_SECONDS = 0.35;

private:
    void DrawToken(engine::DrawList& list, const engine::FontMetrics& fonts,
                   const engine::PerspectiveCamera& camera, const std::string& board,
                   int count) const;

    // The board at rest, kept between frames; the token and the dice are drawn over it
    // every frame.
    mutable play::BoardPictureCache still_;
    mutable std::vector<play::ShownTile> shown_;
    mutable std::vector<engine::Rect> keepClear_;
    // The tile the token came to rest on and when (scaled seconds): its name plate shows for
    // PLATE_SECONDS, the last PLATE_FADE_SECONDS fading.
    mutable const Tile* restTile_ = nullptr;
    mutable double restSince_ = 0;
    // When `showDice` was last cleared (scaled seconds; -1 while shown or never shown).
    mutable bool diceShownLastFrame_ = false;
    mutable double diceHiddenAt_ = -1;
};
