#pragma once
// A category section's header on the dashboard's main page: once the player has earned the
// category's achievement title (every tile of the category at its highest level), it shows the
// title's badge and name; until then its default line says what earns it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/board/CategoryTile.h"

namespace engine::ui {
class Text;
}

class MainDashTitleHeader : public engine::Component {
public:
    engine::Handle<engine::GameObject> icon;
    engine::Handle<engine::ui::Text> titleText;
    engine::Handle<engine::GameObject> defaultText;
    CategoryTile::Category category = CategoryTile::Category::SPACES;

    void UpdateTitleHeader();
    // Whether the title showed at the last update.
    bool titleShown() const { return titleShown_; }

private:
    bool titleShown_ = false;
};
