/*
 * Draws a board tile as a dashboard entry and sends a tap to the matching screen. An InitFromTile
 * overload fills in the name, picture and colour bar, then Bind stores the tile, subscribes to its
 * changes and asks UpdateTileStatus for the rest. That method runs again on each level change or
 * load, takes texts and look from StatusFor and repaints the status parts. A tap is routed by the
 * kind stored at binding, and without `screens` it does nothing.
 */
#include "game/screens/UIDashboardTile.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/CategoryTile.h"
#include "game/board/GoodTile.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/content/Enumerations.h"
#include "game/content/GameVariables.h"
#include "game/core/GameManager.h"
#include "game/screens/UpgradeTileEventView.h"
#include "game/tile_events/PopupNames.h"
#include "game/tile_events/TileScreens.h"

using Enumerations::NavHeaderType;

namespace {

// Works byte by byte. The unsigned char parameter is needed because std::toupper is undefined for
// negative values, which bytes above 127 become where char is signed.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The name as the entry prints it: a break allowed after every hyphen, in capitals.
std::string EntryName(const std::string& name) {
    // "semi-final" comes out as "SEMI- FINAL", the space being where the line may wrap. The
    // reserve leaves room for four hyphens before the string has to grow.
    std::string out;
    out.reserve(name.size() + 4);
    for (char c : name) {
        out += c;
        if (c == '-') {
            out += ' ';
        }
    }
    return Upper(out);
}

void Set(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) {
        t->SetText(value);
    }
}

// The economy, once both it and the player's record are loaded.
const GameVariables* LoadedVars() {
    // Null stands for each case that is not ready: no manager, no player record, no backend, or an
    // economy still loading. The result points into the backend's own data, so callers fetch it
    // afresh instead of storing it.
    const GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr || !gm->currentPD) {
        return nullptr;
    }
    const BackendComms::FrontBackInterface* backend = gm->frntBkInterface();
    return backend != nullptr && backend->IsGameVarsLoaded() ? &backend->gameVars() : nullptr;
}

std::string Level(std::int32_t level) {
    return "L" + std::to_string(level);
}

}  // namespace

// The first matching rule wins, and the result depends on the arguments alone. A category tile at
// level 1 of 3 passes every test and gets "L1", a blue look and the upgrade price for level 1. At
// level 3 it gets "L3" and "VIEW REWARD", or plain "VIEW" if it is in house.
UIDashboardTile::Status UIDashboardTile::StatusFor(Kind kind, std::int32_t level,
                                                   std::int32_t maxLevel, bool inHouse,
                                                   const std::string& code,
                                                   const GameVariables& vars) {
    // A negative level is treated as not acquired and still prints "L0". This is the one status
    // that dims the entry, and only category tiles show a price in it.
    if (level <= 0) {
        const std::string acquire = kind == Kind::CATEGORY
                                        ? "ACQUIRE " + std::string(GameManager::MONEY_NAME_SHORT) +
                                              std::to_string(vars.AcquisitionCost())
                                        : std::string("ACQUIRE");
        return {Level(0), acquire, Look::PINK, true};
    }
    // Zone and goods tiles have no upgrade offer, so maxLevel, inHouse and code play no part for
    // them.
    if (kind != Kind::CATEGORY) {
        return {Level(level), "VIEW", Look::YELLOW, false};
    }
    // Code FA2 ends its ladder at level 2 even if maxLevel is higher, and offers "VIEW" with no
    // reward. At level 1 it still falls through to the upgrade offer.
    if (level >= maxLevel || (code == "FA2" && level == 2)) {
        const bool plain = inHouse || code == "FA2";
        return {Level(level), plain ? "VIEW" : "VIEW REWARD", Look::YELLOW, false};
    }
    return {Level(level),
            "UPGRADE " + std::string(GameManager::MONEY_NAME_SHORT) +
                std::to_string(vars.GetUpgradeCost(level)),
            Look::BLUE, false};
}

// The three subscriptions call back into this entry, so they end with it.
void UIDashboardTile::OnDestroy() {
    levelToken_.Reset();
    gameDataToken_.Reset();
    playerDataToken_.Reset();
}

// May be called again to reuse the entry for another tile. The level subscription is replaced each
// time because it belongs to the tile's own event, while the load subscriptions and the button
// serve whichever tile is bound.
void UIDashboardTile::Bind(Tile& tile, Kind kind, engine::Event<>& levelChanged) {
    tile_ = engine::Handle<Tile>(&tile);
    kind_ = kind;
    Set(itemNameText, tile.tileData.item);
    levelToken_ = levelChanged.SubscribeScoped([this] { UpdateTileStatus(); });
    // The token doubles as the mark of a first binding. A second pass would subscribe the button
    // twice and open screens twice per tap. The `button` handle must therefore be set before the
    // first InitFromTile.
    if (!gameDataToken_.active()) {
        // The entry's own button, the entry's for its life: taken once, at the first binding.
        if (engine::ui::Button* b = button.Get()) {
            b->onClick.Subscribe([this] { OnTap(); });
        }
        gameDataToken_ =
            GameManager::onGameDataLoaded.SubscribeScoped([this] { UpdateTileStatus(); });
        playerDataToken_ =
            GameManager::onPlayerDataLoaded.SubscribeScoped([this] { UpdateTileStatus(); });
    }
    // Draws at once if the data is in; otherwise this does nothing and the load events draw later.
    UpdateTileStatus();
}

void UIDashboardTile::InitFromTile(CategoryTile& tile) {
    Set(tileNameText, EntryName(tile.tileData.name));
    if (engine::ui::Graphic* bar = colorBar.Get()) {
        // Switched on explicitly because the entry may last have shown a goods tile, which hides
        // the bar.
        bar->gameObject().SetActive(true);
        bar->color = tile.GetTileColor();
    }
    if (engine::ui::Image* image = tileImage.Get()) {
        // The picture is named by the tile's source plus a suffix: "cafe" gives "cafe_0".
        image->sprite = {TILE_ATLAS, tile.tileData.imgSrc + "_0"};
    }
    Bind(tile, Kind::CATEGORY, tile.onTileLevelChanged);
}

void UIDashboardTile::InitFromTile(ZoneCategoryTile& tile) {
    Set(tileNameText, Upper(tile.tileData.name));
    if (engine::ui::Graphic* bar = colorBar.Get()) {
        bar->gameObject().SetActive(true);
        bar->color = tile.GetTileColor();
    }
    if (engine::ui::Image* image = tileImage.Get()) {
        // A zone tile names its own atlas, unlike the other two kinds, which use TILE_ATLAS.
        image->sprite = {tile.tileSprAtlas, tile.tileData.imgSrc + "_0"};
    }
    Bind(tile, Kind::ZONE, tile.onTileLevelChanged);
}

void UIDashboardTile::InitFromTile(GoodTile& tile) {
    Set(tileNameText, Upper(tile.tileData.name));
    if (engine::ui::Graphic* bar = colorBar.Get()) {
        // Hidden, not just left alone, so a reused entry does not keep the previous tile's colour.
        bar->gameObject().SetActive(false);
    }
    if (engine::ui::Image* image = tileImage.Get()) {
        image->sprite = {TILE_ATLAS, tile.tileData.imgSrc + "_0"};
    }
    Bind(tile, Kind::GOODS, tile.onTileLevelChanged);
}

void UIDashboardTile::UpdateTileStatus() {
    Tile* tile = tile_.Get();
    const GameVariables* vars = LoadedVars();
    // Leaving early keeps both the widgets and shown_ as they were.
    if (tile == nullptr || vars == nullptr) {
        return;
    }
    // A tile that matches neither cast stays at level 0 and is drawn as not acquired. A goods tile
    // keeps the default maximum, which StatusFor does not use for it.
    std::int32_t level = 0;
    std::int32_t maxLevel = GoodTile::MAX_TILE_LEVEL;
    if (const auto* category = dynamic_cast<const CategoryTile*>(tile)) {
        level = category->currentLevel;
        maxLevel = category->maxTileLevel;
    } else if (const auto* good = dynamic_cast<const GoodTile*>(tile)) {
        level = good->currentLevel;
    }
    shown_ = StatusFor(kind_, level, maxLevel, tile->isInHouse, tile->tileData.code, *vars);
    Set(levelText, shown_.levelText);
    Set(statusText, shown_.statusText);
    switch (shown_.look) {
        case Look::PINK:
            MakeStatusPink();
            break;
        case Look::BLUE:
            MakeStatusBlue();
            break;
        case Look::YELLOW:
            MakeStatusYellow();
            break;
    }
    if (engine::GameObject* dim = dimmedLayer.Get()) {
        dim->SetActive(shown_.dimmed);
    }
    // Both the dimmed and the normal colours are written on each pass, so an entry returns to full
    // strength once its tile is acquired or it is bound to another.
    if (engine::ui::Text* name = tileNameText.Get()) {
        name->color = shown_.dimmed ? nameColor_dimmed : nameColor;
    }
    if (engine::ui::Image* image = tileImage.Get()) {
        const float shade = shown_.dimmed ? pictureShade_dimmed : 1.0f;
        // The shade goes to red, green and blue while alpha stays 1, so the picture gets darker
        // without turning transparent.
        image->color = {shade, shade, shade, 1};
    }
}

// Each of the three colour methods sets the text and the background together, so nothing of the
// previous look remains after a change.
void UIDashboardTile::MakeStatusPink() {
    if (engine::ui::Text* t = statusText.Get()) {
        t->color = textColor_pink;
    }
    if (engine::ui::Graphic* bg = statusBG.Get()) {
        bg->color = bgspr_pink;
    }
}

void UIDashboardTile::MakeStatusBlue() {
    if (engine::ui::Text* t = statusText.Get()) {
        t->color = textColor_blue;
    }
    if (engine::ui::Graphic* bg = statusBG.Get()) {
        bg->color = bgspr_blue;
    }
}

void UIDashboardTile::MakeStatusYellow() {
    if (engine::ui::Text* t = statusText.Get()) {
        t->color = textColor_yellow;
    }
    if (engine::ui::Graphic* bg = statusBG.Get()) {
        bg->color = bgspr_yellow;
    }
}

// Reads kind_ at the moment of the tap, so the single button subscription still suits an entry
// that has since been bound to another kind of tile.
void UIDashboardTile::OnTap() {
    switch (kind_) {
        case Kind::CATEGORY:
            SummonTileJourneyUI();
            break;
        case Kind::ZONE:
            SummonZoneTileUI();
            break;
        case Kind::GOODS:
            SummonGoodTileUI();
            break;
    }
}

void UIDashboardTile::SummonTileJourneyUI() {
    auto* tile = dynamic_cast<CategoryTile*>(tile_.Get());
    if (tile == nullptr || screens == nullptr) {
        return;
    }
    // The screens are given the tile before a view is opened, so what opens next is for this tile
    // and not the one tapped before.
    screens->InitFromTileInfo(*tile);
    // A tile that is not in house goes to the upgrade view at any level, and its header text is
    // not set here. An in-house tile opens its content once owned; before that it gets the upgrade
    // view with the header set from its level.
    if (!tile->isInHouse) {
        screens->ShowOtherView(UpgradeTileEventView::VIEW_NAME);
    } else if (tile->currentLevel > 0) {
        screens->ShowTileL1Content();
    } else {
        screens->ShowOtherView(UpgradeTileEventView::VIEW_NAME);
        screens->SetTopBarContentType(NavHeaderType::CONTENT, Level(tile->currentLevel));
    }
}

void UIDashboardTile::SummonZoneTileUI() {
    auto* tile = dynamic_cast<CategoryTile*>(tile_.Get());
    if (tile == nullptr || screens == nullptr) {
        return;
    }
    screens->InitFromTileInfo(*tile);
    if (tile->currentLevel > 0) {
        screens->ShowTileL1Content();
        // The header is a fixed "L1" here and "L0" below, since a zone tile is handled only as
        // owned or not.
        screens->SetTopBarContentType(NavHeaderType::CONTENT, Level(1));
    } else {
        screens->ShowOtherView(UpgradeTileEventView::VIEW_NAME);
        screens->SetTopBarContentType(NavHeaderType::CONTENT, Level(0));
    }
}

void UIDashboardTile::SummonGoodTileUI() {
    auto* tile = dynamic_cast<GoodTile*>(tile_.Get());
    if (tile == nullptr || screens == nullptr) {
        return;
    }
    // Ownership is read from isAcquired here, not from the level as for the other kinds.
    if (tile->isAcquired) {
        screens->InitGoodsContent(*tile);
        screens->ShowOtherView(tile->goodsViewName);
    } else {
        const GameManager* gm = GameManager::instance.Get();
        const std::int32_t cost = tile->AcquisitionCost();
        // The balance is checked before asking, so the purchase question appears only when the
        // money is there.
        if (gm != nullptr && gm->CheckResources(Enumerations::ResourceType::MONEY, cost)) {
            engine::views::Popup* popup =
                popups != nullptr ? popups->Get(UpgradeTileEventView::UIPOPUP_NAME_ACQUIREPAY)
                                  : nullptr;
            if (popup != nullptr) {
                const std::string money =
                    std::string(GameManager::MONEY_NAME) + std::to_string(cost);
                popup->SetLabel(0, "Acquire " + tile->tileData.name + " for " + money + "?");
                popup->SetLabel(1, money + " will be deducted from your wallet.");
                // The button handler runs later, when the tile or the popup may already be gone,
                // so it holds handles and tests each one before use.
                engine::Handle<GoodTile> target(tile);
                engine::Handle<engine::views::Popup> shown(popup);
                for (const auto& b : popup->buttons) {
                    // Empty handles are skipped and the purchase button is picked by its object
                    // name. Other buttons keep their own handlers.
                    if (b &&
                        b->gameObject().name() == UpgradeTileEventView::UIBUTTON_NAME_ACQUIRE) {
                        // The popup is fetched by name and may still carry the handler of an
                        // earlier tap. Without clearing it, one press could also buy the tile from
                        // that earlier question.
                        b->onClick.Clear();
                        b->onClick.Subscribe([target, shown] {
                            if (GoodTile* t = target.Get()) {
                                t->AcquireTileByPaying();
                            }
                            if (engine::views::Popup* p = shown.Get()) {
                                p->Hide(true);
                            }
                        });
                    }
                }
                // Shown last, when the labels and the handler already belong to this tile.
                popups->Show(UpgradeTileEventView::UIPOPUP_NAME_ACQUIREPAY);
            }
        } else {
            screens->QueuePopup({popup_names::NO_MONEY, {}, {}, {}}, {});
        }
    }
    // Reached on each path beyond the first null test. While the purchase question waits for an
    // answer, the header shows the level from before the purchase.
    screens->SetTopBarContentType(NavHeaderType::CONTENT, Level(tile->currentLevel));
}

void UIDashboardTile::Appear(double delay) {
    engine::ui::RectTransform* rect = body.Get();
    engine::ui::CanvasGroup* group = fade.Get();
    // Stops an earlier run, since two tweens would write the same position and alpha.
    if (appear_) {
        appear_->Kill(false);
    }
    constexpr float SLIDE = 48;
    // The lambda keeps raw pointers for the whole tween, so `body` and `fade` have to live as long
    // as the entry, whose life token the tween is given below.
    auto apply = [rect, group](float t) {
        if (rect != nullptr) {
            const float x = SLIDE * (1 - t);
            // Opposite values on the two sides shift the body without changing its width: 48 to
            // the right at t = 0, 24 at t = 0.5, and in place at t = 1.
            rect->Stretch(x, 0, -x, 0);
        }
        if (group != nullptr) {
            group->alpha = t;
        }
    };
    // Applied at once because the tween may start after a delay. The entry would otherwise stand
    // fully visible, then jump aside and fade in.
    apply(0);
    appear_ = engine::Value(0, 1, 0.28, apply);
    appear_->SetDelay(delay).SetEase(engine::Ease::OutCubic);
    appear_->SetTarget(this, gameObject().lifeToken());
}
