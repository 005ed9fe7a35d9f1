#pragma once
// One entry of the dashboard: a tile of a board with its picture, name, item, level and a status
// button saying what the player can do next (acquire for a price, upgrade for a price, view).
// Entries not yet acquired are dimmed (`dimmedLayer` shows, the name and picture darken). A tap
// opens the tile's journey, its level-1 content or its goods page from the dashboard, so tiles are
// bought and upgraded without landing on them.
//
// The entry stays bound to its tile (watched through a handle) until it is bound again or
// destroyed, and redraws on every level change of the tile and on every game-data or
// player-data load. It draws nothing until the player record and the economy are loaded.
// `screens` and `popups` are the scene's (not owned). Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace engine::views {
class PopupManager;
}
class CategoryTile;
struct GameVariables;
class GoodTile;
class Tile;
class TileScreens;
class ZoneCategoryTile;

class UIDashboardTile : public engine::Component {
public:
    static constexpr const char* TILE_ATLAS = "TileSprites";

    enum class Kind : std::uint8_t { CATEGORY, ZONE, GOODS };
    enum class Look : std::uint8_t { PINK, BLUE, YELLOW };

    // What an entry shows for a tile in a given state.
    struct Status {
        std::string levelText;
        std::string statusText;
        Look look = Look::PINK;
        bool dimmed = false;
        bool operator==(const Status&) const = default;
    };
    // The state table: a category tile offers to acquire or upgrade it for the price, or to
    // view it (its reward at level 3); zone and goods tiles offer to acquire or view.
    static Status StatusFor(Kind kind, std::int32_t level, std::int32_t maxLevel, bool inHouse,
                            const std::string& code, const GameVariables& vars);

    engine::Handle<engine::ui::Text> tileNameText, itemNameText, statusText, levelText;
    engine::Handle<engine::ui::Image> tileImage;
    engine::Handle<engine::ui::Graphic> colorBar, statusBG;
    engine::Handle<engine::GameObject> dimmedLayer;
    engine::Handle<engine::ui::Button> button;
    // The part that moves and fades when the entry appears (the entry's own object stays where
    // the list lays it out).
    engine::Handle<engine::ui::RectTransform> body;
    engine::Handle<engine::ui::CanvasGroup> fade;
    engine::Color textColor_pink{}, textColor_blue{}, textColor_yellow{};
    engine::Color bgspr_pink{}, bgspr_blue{}, bgspr_yellow{};
    // The name's colour, and how far the picture is darkened, while the entry is dimmed.
    engine::Color nameColor{1, 1, 1, 1}, nameColor_dimmed{0.6f, 0.6f, 0.6f, 1};
    float pictureShade_dimmed = 0.55f;
    TileScreens* screens = nullptr;
    engine::views::PopupManager* popups = nullptr;

    void InitFromTile(CategoryTile& tile);
    void InitFromTile(ZoneCategoryTile& tile);
    void InitFromTile(GoodTile& tile);
    void UpdateTileStatus();
    void SummonTileJourneyUI();
    void SummonZoneTileUI();
    void SummonGoodTileUI();
    void MakeStatusPink();
    void MakeStatusBlue();
    void MakeStatusYellow();
    // Slides the entry in from the right and fades it up, after `delay` seconds.
    void Appear(double delay);

    Tile* currentTile() const { return tile_.Get(); }
    Kind kind() const { return kind_; }
    // The last status drawn (empty before the loads).
    const Status& shown() const { return shown_; }

protected:
    void OnDestroy() override;

private:
    void Bind(Tile& tile, Kind kind, engine::Event<>& levelChanged);
    void OnTap();

    engine::Handle<Tile> tile_;
    Kind kind_ = Kind::CATEGORY;
    Status shown_;
    engine::ScopedSubscription<> levelToken_, gameDataToken_, playerDataToken_;
    engine::TweenRef appear_;
};
