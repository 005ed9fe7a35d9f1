/*
 * Drives the journey screen of one tile: which rows of the ladder show, which are ticked, and what
 * a tap on each one does. InitFromTileInfo must come first, since it stores the tile, its partner
 * data and the quiz flags that the other methods read. Taps open a content view, a quiz popup or a
 * payment popup, and the results are kept on the tile itself. UpdateView then derives the ladder
 * afresh from the tile's level and flags, in a fixed order: completion, visible steps, journey
 * line, top bar.
 */
#include "game/screens/UpgradeTileEventView.h"

#include "game/screens/PartnerContentLayoutController.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/View.h"
#include "game/backend/FrontBackInterface.h"
#include "game/board/BoardLinks.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/core/GameManager.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/PartnerPictures.h"
#include "game/screens/TileContentView.h"
#include "game/screens/TileTierItem.h"

using Enumerations::CustomEventEnum;
using Enumerations::NavHeaderType;

namespace {

const engine::Color CORRECT_GREEN{0.157f, 0.655f, 0.27f, 1};
const engine::Color WRONG_RED{0.8353f, 0, 0, 1};
const engine::Color DEFAULT_GREY{0.3f, 0.3f, 0.3f, 1};

// Positions in journeyItems, not tile levels: L1_QUIZ is row 2 although that quiz belongs to level
// 1.
constexpr int L1_QUIZ = 2;
constexpr int L2_QUIZ = 5;
constexpr int L2_UPGRADE = 6;
constexpr int L3_TIER = 7;

// Without a board or a report sink the event is dropped silently, so callers need no check of
// their own.
void Report(CustomEventEnum ev, EventData data) {
    if (GameBoards::instance && GameBoards::instance->reports != nullptr) {
        GameBoards::instance->reports->TrackCustomPFEvent(ev, data);
    }
}

NavigationManager* Nav() {
    return NavigationManager::instance.Get();
}

// The toggle of an answer sits on the parent object of its label, so an option is reached through
// the label's index. Label 0 is the question, which makes the options start at 1. Returns null
// when the label or its parent is missing.
engine::ui::Toggle* OptionOf(engine::views::Popup& popup, std::size_t label) {
    engine::ui::Text* text = popup.Label(label);
    if (text == nullptr || text->transform().parent() == nullptr) {
        return nullptr;
    }
    return text->transform().parent()->gameObject().GetComponent<engine::ui::Toggle>();
}

}  // namespace

// Subscribes each row once for the life of the view. The handlers capture only this and look up
// currentTile when tapped, so the same subscriptions serve whichever tile is shown later. A row
// that is not set or has no button is skipped.
void UpgradeTileEventView::Awake() {
    for (int i = 0; i < 8; ++i) {
        TileTierItem* item = Item(i);
        if (item == nullptr || !item->button) {
            continue;
        }
        std::function<void()> tap;
        switch (i) {
            case 0:
                tap = [this] { PromptPayAcquireFee(); };
                break;
            case 1:
                tap = [this] { ShowTileL1Content(); };
                break;
            case L1_QUIZ:
                tap = [this] { ShowTileL1Quiz(); };
                break;
            // Both upgrade rows share one prompt because the fee is worked out from the tile's
            // current level, not from the row tapped.
            case 3:
            case L2_UPGRADE:
                tap = [this] { PromptPayUpgradeFee(); };
                break;
            case 4:
                tap = [this] { ShowTileL2Content(); };
                break;
            case L2_QUIZ:
                tap = [this] { ShowTileL2Quiz(); };
                break;
            default:
                tap = [this] { ShowTileL3Content(); };
                break;
        }
        item->button->onClick.Subscribe(tap);
    }
    if (engine::ui::Button* cancel = cancelButton.Get()) {
        cancel->onClick.Subscribe([this] { CancelAndContinue(); });
    }
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        // The view may be shown before it has been given a tile, hence the check. On a return from
        // a content view this redraw picks up what changed on the tile meanwhile.
        showToken_ = view->onShowStart.SubscribeScoped([this] {
            if (currentTile) {
                UpdateView();
            }
        });
        // While the view is hidden, level changes no longer redraw it. InitFromTileInfo is the
        // place that subscribes to the tile's level.
        hideToken_ = view->onHideFinished.SubscribeScoped([this] { Unwatch(); });
    }
}

// The handlers capture this and the tile belongs to the board, so the subscriptions are dropped
// before the view goes away.
void UpgradeTileEventView::OnDestroy() {
    Unwatch();
    showToken_.Reset();
    hideToken_.Reset();
}

void UpgradeTileEventView::Unwatch() {
    levelToken_.Reset();
}

// Null when the row is not set, so callers check the result. The index is not range checked and
// must lie in 0 to 7.
TileTierItem* UpgradeTileEventView::Item(int i) const {
    return journeyItems[static_cast<std::size_t>(i)].Get();
}

std::int32_t UpgradeTileEventView::Level() const {
    const CategoryTile* tile = currentTile.Get();
    return tile != nullptr ? tile->currentLevel : 0;
}

bool UpgradeTileEventView::IsZoneOrInHouse() const {
    const CategoryTile* tile = currentTile.Get();
    return zone_ || (tile != nullptr && tile->isInHouse);
}

void UpgradeTileEventView::SetItemVisible(int i, bool visible) {
    if (TileTierItem* item = Item(i)) {
        item->gameObject().SetActive(visible);
    }
}

// Entry point for showing a tile, and the only place that loads partner data, quiz flags and row
// texts. UpdateView reuses what is stored here, so switching to another tile has to go through
// this method.
void UpgradeTileEventView::InitFromTileInfo(CategoryTile& tile) {
    // Rows hidden for the previous tile come back first; the rules below then hide what this tile
    // does not have.
    for (int i = 0; i < 8; ++i) {
        SetItemVisible(i, true);
    }
    // Ends the watch on the previous tile, whose level changes must not redraw the ladder of the
    // new one.
    Unwatch();
    currentTile = tile;
    levelToken_ = tile.onTileLevelChanged.SubscribeScoped([this] { UpdateView(); });
    Report(CustomEventEnum::READ_TILE_INFO,
           {{"TileID", tile.tileData.code}, {"LEVEL", std::string("Tile Journey")}});
    const GameManager* gm = GameManager::instance.Get();
    zone_ = dynamic_cast<ZoneCategoryTile*>(&tile) != nullptr;
    // Leaves level tiers up to 1 and steps of level 0. A level 1 tier stays because 1 > 1 is
    // false, while a step of level 1 goes because 1 > 0.
    auto hideUpper = [this] {
        for (int i = 0; i < 8; ++i) {
            const TileTierItem* item = Item(i);
            if (item != nullptr && ((item->isLevelTier && item->level > 1) ||
                                    (!item->isLevelTier && item->level > 0))) {
                SetItemVisible(i, false);
            }
        }
    };
    if (zone_ || tile.isInHouse) {
        // A zone tile carries its partner data in its own tile data; an in-house tile looks it up
        // by code like an ordinary one. With no game manager the partner data is empty, and the
        // name and header fallbacks further on apply.
        currentPD = zone_
                        ? tile.tileData.ExtractZonePartnerData()
                        : (gm != nullptr ? gm->gameData().FindPartnerDataByCode(tile.tileData.code)
                                         : PartnerData{});
        hasL1Quiz = false;
        hasL2Quiz = false;
        hideUpper();
        // Opened by a tap, the journey names the tile's level like any other; opened on the way
        // to its level-1 content, the content's header replaces it.
        if (NavigationManager* nav = Nav()) {
            nav->SetTopBarContentType(NavHeaderType::CONTENT,
                                      "L" + std::to_string(tile.currentLevel));
        }
    } else {
        currentPD = gm != nullptr ? gm->gameData().FindPartnerDataByCode(tile.tileData.code)
                                  : PartnerData{};
        // An empty quiz id means the level has no quiz. UpdateTierCompletion then counts that row
        // as done once the tile is at its level, so a step waiting on it is not blocked.
        hasL1Quiz = !currentPD.lvl1_QuizId.empty();
        hasL2Quiz = !currentPD.lvl2_QuizId.empty();
        SetItemVisible(L1_QUIZ, hasL1Quiz);
        SetItemVisible(L2_QUIZ, hasL2Quiz);
        if (NavigationManager* nav = Nav()) {
            nav->SetTopBarContentType(NavHeaderType::CONTENT,
                                      "L" + std::to_string(tile.currentLevel));
        }
        // The partner type decides which view presents level 2. The choice is made here because
        // ShowTileL2Content simply opens l2_content.
        if (currentPD.type == "A") {
            l2_content = l2a_content;
        } else if (currentPD.type == "B") {
            l2_content = l2b_content;
        } else if (currentPD.type == "C") {
            l2_content = l2c_content;
        }
        // This tile's ladder ends at level 2. ShowSubTiers holds back the upgrade from level 2 for
        // the same code, and the two checks must stay in step.
        if (tile.tileData.code == "FA2") {
            SetItemVisible(L3_TIER, false);
        }
    }
    if (engine::ui::Text* header = headerText.Get()) {
        header->SetText(currentPD.brandName.empty() ? tile.tileData.name : currentPD.brandName);
    }
    if (engine::ui::Image* picture = headerImg.Get()) {
        picture->sprite = PartnerPictures::Header(tile, currentPD);
        if (const PartnerContentLayoutController* layout = layoutCtrller.Get()) {
            layout->AdjustImageAspectFitter(*picture);
        }
    }
    // Completion has to be worked out first: UpdateJourneyProgress decides each marker and each
    // button by isCompleted.
    UpdateTierCompletion();
    UpdateJourneyProgress();
    SetJourneyTierAssets();
}

// Works out which rows are done from the tile alone. Take a tile at level 1 with an unanswered
// quiz: the level 1 tier is done (1 >= 1), a step of level 0 is done (0 < 1), the level 1 quiz is
// not, and neither is an upgrade step of level 1, since only quizzes can be done at the current
// level. Once the tile reaches level 2, all steps of level 1 count as done, answered or not.
void UpgradeTileEventView::UpdateTierCompletion() {
    const CategoryTile* tile = currentTile.Get();
    if (tile == nullptr) {
        return;
    }
    const std::int32_t c = tile->currentLevel;
    for (int i = 0; i < 8; ++i) {
        TileTierItem* item = Item(i);
        if (item == nullptr) {
            continue;
        }
        const std::int32_t l = item->level;
        bool done = false;
        if (item->isLevelTier) {
            done = c >= l;
        } else if (l < c) {
            done = true;
        } else if (l == c) {
            done = (i == L1_QUIZ && (!hasL1Quiz || tile->isL1QuizDone)) ||
                   (i == L2_QUIZ && (!hasL2Quiz || tile->isL2QuizDone));
        } else {
            // A step above the tile's level counts only if it is a quiz already flagged as
            // answered.
            done = (i == L1_QUIZ && tile->isL1QuizDone) || (i == L2_QUIZ && tile->isL2QuizDone);
        }
        item->SetTierDone(done);
    }
}

// Turns the completion flags into markers and tappable buttons, then rebuilds the visible steps
// from nothing: all steps are hidden, and ShowSubTiers brings back those of the current level.
// Steps of earlier levels therefore disappear as the tile advances.
void UpgradeTileEventView::UpdateJourneyProgress() {
    const CategoryTile* tile = currentTile.Get();
    for (int i = 0; i < 8; ++i) {
        TileTierItem* item = Item(i);
        if (item == nullptr) {
            continue;
        }
        if (item->isCompleted) {
            item->SetTierDone();
        } else {
            item->SetTierUnDone();
            // A step opens when its prerequisite row is completed, or at once if it has none.
            // Level tiers are left out on purpose of this lock: a tap on level 2 or 3 too early
            // must still get through to show the locked hint.
            if (!item->isLevelTier && item->button) {
                const TileTierItem* pre = item->prereq.Get();
                item->button->SetInteractable(pre == nullptr || pre->isCompleted);
            }
        }
    }
    HideAllSubTiers();
    // The steps of the current level show once its content has been read (ShowSubTiers
    // checks), not only after a quiz: a player who has read level 1 and comes back must see
    // its quiz and upgrade.
    if (tile != nullptr) {
        ShowSubTiers();
    }
}

// Reveals the steps of the tile's current level and leaves the rows of other levels as they are,
// so a full rebuild needs HideAllSubTiers before it. A zone or in-house tile has a single step,
// the acquire row, shown while the tile is at level 0.
void UpgradeTileEventView::ShowSubTiers() {
    const CategoryTile* tile = currentTile.Get();
    if (tile == nullptr) {
        return;
    }
    const std::int32_t c = tile->currentLevel;
    if (IsZoneOrInHouse()) {
        if (c == 0) {
            SetItemVisible(0, true);
        }
        return;
    }
    // Levels 0 and 3 pass straight through, so the acquire step needs nothing read beforehand.
    if ((c == 1 && !tile->isL1ContentSeen) || (c == 2 && !tile->isL2ContentSeen)) {
        return;
    }
    for (int i = 0; i < 8; ++i) {
        const TileTierItem* item = Item(i);
        if (item == nullptr || item->isLevelTier || item->level != c) {
            continue;
        }
        bool show = true;
        // The tile without a level 3 row offers no upgrade towards it.
        if (i == L2_UPGRADE) {
            show = tile->tileData.code != "FA2";
        } else if (i == L2_QUIZ) {
            show = hasL2Quiz;
        } else if (i == L1_QUIZ) {
            show = hasL1Quiz;
        }
        SetItemVisible(i, show);
    }
    UpdateJourneyLine();
}

// Builds the reason from the tile's state, not from the row. A tap on level 2 while level 1 is
// unread gives "Unlocks at level 2: read level 1 first"; after reading, the ending becomes
// "upgrade this tile".
void UpgradeTileEventView::ShowLockedHint(int item, std::int32_t level) {
    TileTierItem* row = Item(item);
    const CategoryTile* tile = currentTile.Get();
    if (row == nullptr || tile == nullptr) {
        return;
    }
    std::string hint = "Unlocks at level " + std::to_string(level) + ": ";
    if (tile->currentLevel == 1 && !tile->isL1ContentSeen) {
        hint += "read level 1 first";
    } else if (tile->currentLevel == 2 && !tile->isL2ContentSeen) {
        hint += "read level 2 first";
    } else {
        hint += "upgrade this tile";
    }
    row->ShowLockedHint(hint);
}

void UpgradeTileEventView::HideAllSubTiers() {
    for (int i = 0; i < 8; ++i) {
        const TileTierItem* item = Item(i);
        if (item != nullptr && !item->isLevelTier) {
            SetItemVisible(i, false);
        }
    }
    UpdateJourneyLine();
}

// Fills the rows' texts and the level pictures from currentPD and the game variables, so it has to
// run after the partner data is chosen. Without a backend, rows with variable content keep the
// text they have.
void UpgradeTileEventView::SetJourneyTierAssets() {
    const GameVariables* vars = nullptr;
    if (const GameManager* gm = GameManager::instance.Get(); gm != nullptr) {
        if (const auto* backend = gm->frntBkInterface()) {
            vars = &backend->gameVars();
        }
    }
    // Both arrays are indexed by row number, 0 to 7, and must keep the order of journeyItems. An
    // empty header takes the fallback of the same row: with no lvl2_jHeader, row 4 reads "Level 2:
    // go deeper".
    const std::string headers[] = {"", currentPD.lvl1_jHeader, "", "", currentPD.lvl2_jHeader, "",
                                   "", currentPD.lvl3_jHeader};
    const char* fallback[] = {"", "Level 1: get to know", "Level 1 quiz",
                              "", "Level 2: go deeper",   "Level 2 quiz",
                              "", "Level 3: your reward"};
    for (int i = 0; i < 8; ++i) {
        TileTierItem* item = Item(i);
        if (item == nullptr) {
            continue;
        }
        if (item->isLevelTier) {
            SetTierPicture(*item);
        }
        if (item->isLevelTier || !item->variableContent) {
            const std::string& h = headers[i];
            item->SetText(h.empty() ? fallback[i] : h);
        } else if (vars != nullptr) {
            item->SetContent(*vars);
        }
    }
}

// Picks the picture by level and partner type, with the plain level picture as the last resort. It
// reads zone_ and currentPD, so both must already belong to the tile shown.
void UpgradeTileEventView::SetTierPicture(TileTierItem& item) {
    engine::ui::Image* picture = item.mainImage.Get();
    const CategoryTile* tile = currentTile.Get();
    if (picture == nullptr || tile == nullptr) {
        return;
    }
    // White leaves the sprite's own colours untinted.
    picture->color = {1, 1, 1, 1};
    if (item.level == 1 && currentPD.type == "video" && !zone_ && !tile->isInHouse) {
        picture->sprite = PartnerPictures::Header(*tile, currentPD);
    } else if (item.level == 2 && currentPD.type == "B") {
        picture->sprite = PartnerPictures::VideoThumbnail();
    } else if (item.level == 3) {
        // The reward the tile gave, once it has arrived.
        const Reward* owned = nullptr;
        // The game manager's currentPD is not this view's currentPD: it is the object holding the
        // reward inventory, while the view's holds the partner data whose code is matched below.
        if (const GameManager* gm = GameManager::instance.Get(); gm != nullptr && gm->currentPD) {
            for (const Reward& r : gm->currentPD->inventory().rewardsOwned()) {
                // The first owned reward with this tile's code wins; later ones are ignored.
                if (r.tileCode == currentPD.code) {
                    owned = &r;
                    break;
                }
            }
        }
        // Until a matching reward is owned, the row shows the level 3 picture.
        picture->sprite = owned != nullptr ? PartnerPictures::RewardPicture(*owned, &currentPD)
                                           : PartnerPictures::Level(*tile, currentPD, 3);
    } else {
        picture->sprite = PartnerPictures::Level(*tile, currentPD, item.level);
    }
}

// Does not measure at once: it queues a short sequence whose callback finds the last visible
// marker and animates the line's height to it. Callers may therefore change row visibility just
// before or after calling this in the same pass.
void UpgradeTileEventView::UpdateJourneyLine() {
    // The line grows to reach the last marker once the ladder has settled. The
    // tween's callback runs before the frame's layout pass, so the layout is brought up to date
    // first: the markers would otherwise still stand where the steps just hidden or shown had
    // put them.
    engine::ui::Image* line = journeyLine.Get();
    if (line == nullptr) {
        return;
    }
    // The callback runs later, when the line may be gone, so it goes through a handle and checks
    // for null again.
    engine::Handle<engine::ui::Image> lineHandle(line);
    auto settle = engine::Sequence::Create();
    settle->AppendInterval(0.0);
    settle->AppendCallback([this, lineHandle] {
        engine::ui::Image* l = lineHandle.Get();
        if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) {
            ui->Layout();
        }
        // A step that is not done hides its marker, and a hidden marker has no place on screen:
        // the line runs from where it starts down to the middle of the last marker shown.
        const TileTierItem* last = nullptr;
        // Each visible marker replaces the one before, which leaves the lowest row in ladder
        // order.
        for (int i = 0; i < 8; ++i) {
            const TileTierItem* item = Item(i);
            if (item != nullptr && item->marker && item->marker->gameObject().activeInHierarchy()) {
                last = item;
            }
        }
        if (l == nullptr || last == nullptr) {
            return;
        }
        const engine::Rect marker = last->marker->rect().screenRect();
        const float top = l->rect().screenRect().y;
        engine::ui::RectTransform& r = l->rect();
        // Starting from the present height lets the line grow or shrink from where it stands
        // instead of jumping back to zero.
        const float from = r.sizeDelta.y;
        // Distance from the line's top to the marker's middle. With top at 100 and a marker at y
        // 400 that is 40 high, the target is 400 + 20 - 100 = 320. A marker above the line's start
        // would give a negative height, so the result stops at 0.
        const float to = std::max(0.0f, marker.y + marker.h / 2 - top);
        engine::ui::RectTransform* rp = &r;
        lineTween_ = engine::Value(from, to, 0.6, [rp](float v) { rp->sizeDelta.y = v; });
        // The tween writes through a raw pointer to the line's rect, so it is given the life token
        // of the line's object.
        lineTween_->SetTarget(rp, l->gameObject().lifeToken());
    });
    settle->SetTarget(line, line->gameObject().lifeToken());
}

// Redraws the ladder from the tile's present state. It runs on a level change, when the view is
// shown, after a quiz closes and after a purchase, so it must stay harmless to repeat. Texts and
// pictures of the rows are not touched; they are set in InitFromTileInfo.
void UpgradeTileEventView::UpdateView() {
    UpdateTierCompletion();
    // With no brand name the header keeps the tile name that InitFromTileInfo put there.
    if (engine::ui::Text* header = headerText.Get();
        header != nullptr && !currentPD.brandName.empty()) {
        header->SetText(currentPD.brandName);
    }
    UpdateJourneyProgress();
    UpdateJourneyLine();
    // The top bar names the level the tile is at; after a paid upgrade, or on coming back from
    // a level's content, it would otherwise still name the level it showed before.
    const CategoryTile* tile = currentTile.Get();
    NavigationManager* nav = Nav();
    // A level change can arrive while another view is on top, whose own header must not be
    // overwritten.
    if (tile != nullptr && nav != nullptr && nav->GetTopStackViewName() == VIEW_NAME) {
        nav->SetTopBarContentType(NavHeaderType::CONTENT, "L" + std::to_string(tile->currentLevel));
    }
}

// Brings the view to the front, names the level in the top bar and loads the tile into it. It also
// drops the subscription to the content opened before, so a caller that wants onContentDone must
// subscribe after this call, not before.
void UpgradeTileEventView::OpenContent(TileContentView* view, const char* header, bool) {
    CategoryTile* tile = currentTile.Get();
    NavigationManager* nav = Nav();
    if (view == nullptr || tile == nullptr || nav == nullptr) {
        return;
    }
    if (auto* v = view->gameObject().GetComponent<engine::views::View>()) {
        nav->ShowOtherView(*v);
    }
    nav->SetTopBarContentType(NavHeaderType::CONTENT, header);
    view->LoadContent(*tile, currentPD);
    contentToken_.Reset();
    watched_ = view;
}

// Does nothing for a tile still at level 0, which has to be acquired first.
void UpgradeTileEventView::ShowTileL1Content() {
    CategoryTile* tile = currentTile.Get();
    if (tile == nullptr || tile->currentLevel <= 0) {
        return;
    }
    OpenContent(l1_content.Get(), "L1", true);
    // Opening counts as reading: this flag lets ShowSubTiers reveal the quiz and the upgrade.
    tile->isL1ContentSeen = true;
    if (TileContentView* v = l1_content.Get()) {
        // Read: level 1's quiz and the upgrade are the next steps, shown without a search.
        contentToken_ = v->onContentDone.SubscribeScoped([this] {
            // One finish is enough; opening the content again subscribes anew.
            contentToken_.Reset();
            ShowSubTiers();
        });
    }
    Report(CustomEventEnum::READ_TILE_INFO,
           {{"TileID", tile->tileData.code}, {"LEVEL", std::string("L1")}});
}

// Below level 2 the tap opens nothing. It reveals the steps available now and puts a hint on the
// tapped row, so the player sees both the reason and the way forward.
void UpgradeTileEventView::ShowTileL2Content() {
    CategoryTile* tile = currentTile.Get();
    if (tile == nullptr) {
        return;
    }
    if (tile->currentLevel <= 1) {
        ShowSubTiers();
        // Row 4 is the level 2 tier, and 2 is the level named in the hint.
        ShowLockedHint(4, 2);
        return;
    }
    OpenContent(l2_content.Get(), "L2", true);
    // For type C, opening the view does not count as reading, so ShowSubTiers keeps the level 2
    // steps back until the tile's flag is set by other means.
    if (currentPD.type != "C") {
        tile->isL2ContentSeen = true;
    }
    if (TileContentView* v = l2_content.Get()) {
        contentToken_ = v->onContentDone.SubscribeScoped([this] {
            contentToken_.Reset();
            // The tile is looked up again because this runs when the content ends, not when it was
            // opened. An unanswered quiz follows directly; otherwise the remaining steps are
            // shown.
            const CategoryTile* t = currentTile.Get();
            if (hasL2Quiz && t != nullptr && !t->isL2QuizDone) {
                ShowTileL2Quiz();
            } else {
                ShowSubTiers();
            }
        });
    }
    Report(CustomEventEnum::READ_TILE_INFO,
           {{"TileID", tile->tileData.code}, {"LEVEL", std::string("L2")}});
}

// Locked at levels 0 to 2, with the same hint pattern as level 2.
void UpgradeTileEventView::ShowTileL3Content() {
    CategoryTile* tile = currentTile.Get();
    if (tile == nullptr) {
        return;
    }
    if (tile->currentLevel <= 2) {
        ShowSubTiers();
        ShowLockedHint(L3_TIER, 3);
        return;
    }
    OpenContent(l3_content.Get(), "L3", true);
    // Level 3 is the top of the ladder, so finishing it only ends the subscription and reveals no
    // further step.
    if (TileContentView* v = l3_content.Get()) {
        contentToken_ = v->onContentDone.SubscribeScoped([this] { contentToken_.Reset(); });
    }
    Report(CustomEventEnum::READ_TILE_INFO,
           {{"TileID", tile->tileData.code}, {"LEVEL", std::string("L3")}});
}

// Borrows the level 3 view to show a reward that need not belong to the current tile. It neither
// reads nor changes currentTile, and the top bar gets an empty title in place of a level.
void UpgradeTileEventView::ShowL3AsGenericReward(const Reward& r) {
    TileContentView* view = l3_content.Get();
    NavigationManager* nav = Nav();
    if (view == nullptr || nav == nullptr) {
        return;
    }
    if (auto* v = view->gameObject().GetComponent<engine::views::View>()) {
        nav->ShowOtherView(*v);
    }
    nav->SetTopBarContentType(NavHeaderType::BLAND, "");
    view->InitializeWithRewardOnly(r);
}

void UpgradeTileEventView::ShowTileL1Quiz() {
    const GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) {
        return;
    }
    const QuizData quiz = gm->gameData().FindQuizDataByCode(currentPD.lvl1_QuizId);
    // A lookup result with neither an id nor answers counts as not found, and no popup opens.
    if (!quiz.quizID.empty() || !quiz.opts.empty()) {
        PromptQuiz(quiz);
    }
}

void UpgradeTileEventView::ShowTileL2Quiz() {
    const GameManager* gm = GameManager::instance.Get();
    const CategoryTile* tile = currentTile.Get();
    if (gm == nullptr || tile == nullptr) {
        return;
    }
    std::string id = currentPD.lvl2_QuizId;
    // Past this Unix time the tile S8 asks a different quiz from the one in its partner data. The
    // comparison is strict, so the exact second still uses the partner's quiz.
    if (tile->tileData.code == "S8" && GameManager::GetUnixTime() > 1613784599) {
        id = "S8_23b";
    }
    const QuizData quiz = gm->gameData().FindQuizDataByCode(id);
    if (!quiz.quizID.empty() || !quiz.opts.empty()) {
        PromptQuiz(quiz);
    }
}

// Prepares a popup sized for the number of answers and shows it. The quiz is copied into
// currQuizData because CheckQuizAnswer and ClearAndCloseQuiz need it after this call has returned.
// Four and three answers have popups of their own; any other count uses the one for two.
void UpgradeTileEventView::PromptQuiz(const QuizData& qData) {
    if (popups == nullptr) {
        return;
    }
    currQuizData = qData;
    const std::size_t n = qData.opts.size();
    const char* name = n == 4   ? UIPOPUP_NAME_QUIZ4
                       : n == 3 ? UIPOPUP_NAME_QUIZ3
                                : UIPOPUP_NAME_QUIZ2;
    engine::views::Popup* popup = popups->Get(name);
    if (popup == nullptr) {
        return;
    }
    activeQuizPopup = popup;
    popup->SetLabel(0, qData.q);
    // Label 0 holds the question, so answer i - 1 goes on label i. The second bound keeps a quiz
    // with more answers than the popup has labels from running past them.
    for (std::size_t i = 1; i <= n && i < popup->labels.size(); ++i) {
        popup->SetLabel(i, qData.opts[i - 1]);
        popup->Label(i)->color = DEFAULT_GREY;
        if (engine::ui::Toggle* option = OptionOf(*popup, i)) {
            // Old listeners go first, before the toggle is reset, so that resetting cannot count
            // as an answer and a popup used again does not check one pick several times.
            option->onValueChanged.Clear();
            option->SetIsOn(false, false);
            option->SetInteractable(true);
            const int picked = static_cast<int>(i) - 1;
            option->onValueChanged.Subscribe([this, picked](bool on) {
                if (on) {
                    CheckQuizAnswer(picked);
                }
            });
        }
    }
    for (std::size_t i = 0; i < popup->images.size(); ++i) {
        if (engine::ui::Image* mark = popup->ImageAt(i)) {
            mark->gameObject().SetActive(false);
        }
    }
    if (engine::ui::Button* close = popup->ButtonAt(0)) {
        // The close button stays hidden until CheckQuizAnswer reveals it, so it cannot be used to
        // skip the question.
        close->gameObject().SetActive(false);
        close->onClick.Clear();
        close->onClick.Subscribe([this] { ClearAndCloseQuiz(); });
    }
    popups->Show(name);
}

// Marks the pick, locks the options and records the quiz as done on the tile. Image 0 is the mark
// for right and image 1 the mark for wrong. The ladder is not redrawn here but when the popup
// closes.
void UpgradeTileEventView::CheckQuizAnswer(int picked) {
    engine::views::Popup* popup = activeQuizPopup;
    CategoryTile* tile = currentTile.Get();
    if (popup == nullptr) {
        return;
    }
    // Answers count from 0 and their labels from 1. If the right answer is 2 and the player picks
    // 0, label 3 turns green and label 1 turns red.
    const auto correct = static_cast<std::size_t>(currQuizData.a + 1);
    if (picked == currQuizData.a) {
        if (engine::ui::Image* right = popup->ImageAt(0)) {
            right->gameObject().SetActive(true);
        }
        if (engine::ui::Text* label = popup->Label(correct)) {
            label->color = CORRECT_GREEN;
        }
    } else {
        if (engine::ui::Image* wrong = popup->ImageAt(1)) {
            wrong->gameObject().SetActive(true);
        }
        if (engine::ui::Text* label = popup->Label(correct)) {
            label->color = CORRECT_GREEN;
        }
        if (engine::ui::Text* label = popup->Label(static_cast<std::size_t>(picked + 1))) {
            label->color = WRONG_RED;
        }
        if (tile != nullptr) {
            Report(CustomEventEnum::QUIZ_ENDS,
                   {{"TileID", tile->tileData.code},
                    {"Level", static_cast<std::int64_t>(tile->currentLevel)},
                    {"Pass/Fail", false}});
        }
    }
    // One try only: every option is locked, the one picked included.
    for (std::size_t i = 1; i <= currQuizData.opts.size(); ++i) {
        if (engine::ui::Toggle* option = OptionOf(*popup, i)) {
            option->SetInteractable(false);
        }
    }
    if (engine::ui::Button* close = popup->ButtonAt(0)) {
        close->gameObject().SetActive(true);
    }
    // A wrong answer finishes the quiz as well. Which flag is set depends on the tile's current
    // level; at levels other than 1 and 2 none is.
    if (tile != nullptr) {
        if (tile->currentLevel == 1) {
            tile->isL1QuizDone = true;
        } else if (tile->currentLevel == 2) {
            tile->isL2QuizDone = true;
        }
    }
}

// Returns the popup to its unanswered look before hiding it, then forgets the quiz. currQuizData
// must be cleared after the loop, since its answer count says how many options to reset.
void UpgradeTileEventView::ClearAndCloseQuiz() {
    engine::views::Popup* popup = activeQuizPopup;
    if (popup == nullptr) {
        return;
    }
    for (std::size_t i = 1; i <= currQuizData.opts.size() && i < popup->labels.size(); ++i) {
        if (engine::ui::Toggle* option = OptionOf(*popup, i)) {
            option->SetIsOn(false, false);
            option->SetInteractable(true);
        }
    }
    for (std::size_t i = 0; i < popup->labels.size(); ++i) {
        if (engine::ui::Text* label = popup->Label(i)) {
            label->color = DEFAULT_GREY;
        }
    }
    for (std::size_t i = 0; i < popup->images.size(); ++i) {
        if (engine::ui::Image* mark = popup->ImageAt(i)) {
            mark->gameObject().SetActive(false);
        }
    }
    popup->Hide(true);
    activeQuizPopup = nullptr;
    currQuizData = QuizData{};
    // The answer changed the tile's quiz flag, so the quiz row and any step waiting on it are
    // refreshed now.
    UpdateView();
}

void UpgradeTileEventView::PromptPayAcquireFee() {
    if (popups == nullptr) {
        return;
    }
    engine::views::Popup* popup = popups->Get(UIPOPUP_NAME_ACQUIREPAY);
    if (popup == nullptr) {
        return;
    }
    // Without a game manager or backend the prompt shows a cost of 0. The figure is only for
    // display here; the purchase itself goes through AcquireTileByPaying.
    std::int32_t cost = 0;
    if (const GameManager* gm = GameManager::instance.Get();
        gm != nullptr && gm->frntBkInterface()) {
        cost = gm->frntBkInterface()->gameVars().AcquisitionCost();
    }
    const std::string money = std::string(GameManager::MONEY_NAME) + std::to_string(cost);
    popup->SetLabel(0, "Acquire tile for " + money + "?");
    popup->SetLabel(1, money + " will be deducted from your wallet.");
    for (const auto& b : popup->buttons) {
        // The button is found by its object's name, so renaming it in the popup would leave it
        // without this handler. Clearing first keeps one tap from buying several times after
        // repeated prompts.
        if (b && b->gameObject().name() == UIBUTTON_NAME_ACQUIRE) {
            b->onClick.Clear();
            b->onClick.Subscribe([this] { AcquireAndContinue(); });
        }
    }
    popups->Show(UIPOPUP_NAME_ACQUIREPAY);
}

// Runs the purchase as a timed sequence: the row is ticked at once, the tile is bought after 0.6,
// and the view is refreshed and unlocked 0.3 later.
void UpgradeTileEventView::AcquireAndContinue() {
    if (popups != nullptr) {
        if (engine::views::Popup* popup = popups->FindVisible(UIPOPUP_NAME_ACQUIREPAY)) {
            popup->Hide(true);
        }
    }
    // This tick runs ahead of the purchase. UpdateView later decides it again from the real level:
    // if the tile is still at level 0, a step of level 0 is not done and the tick goes.
    if (TileTierItem* acquire = Item(0)) {
        acquire->SetTierDone();
    }
    // The purchase runs for a moment; the view cannot be left halfway through it.
    DisableContinue();
    auto steps = engine::Sequence::Create();
    steps->AppendInterval(0.6);
    steps->AppendCallback([this] {
        if (CategoryTile* tile = currentTile.Get()) {
            tile->AcquireTileByPaying();
        }
    });
    steps->AppendInterval(0.3);
    steps->AppendCallback([this] {
        UpdateView();
        // Pairs with the DisableContinue above; without it the continue and cancel buttons would
        // stay locked.
        EnableContinue();
    });
    // The callbacks capture this, so the sequence is given the view's own life token.
    steps->SetTarget(this, lifeToken());
}

void UpgradeTileEventView::EnableContinue() {
    TileEventView::EnableContinue();
    SetContinueButtons(true);
}

void UpgradeTileEventView::DisableContinue() {
    TileEventView::DisableContinue();
    SetContinueButtons(false);
}

// Either button may be missing from the scene; the other is still switched.
void UpgradeTileEventView::SetContinueButtons(bool interactable) {
    if (engine::GameObject* prompt = continuePrompt.Get()) {
        if (auto* button = prompt->GetComponent<engine::ui::Button>()) {
            button->SetInteractable(interactable);
        }
    }
    if (engine::ui::Button* cancel = cancelButton.Get()) {
        cancel->SetInteractable(interactable);
    }
}

// Serves the upgrades from level 1 and from level 2 alike. Label 0 is left as the popup has it;
// only the amount in label 1 depends on the tile.
void UpgradeTileEventView::PromptPayUpgradeFee() {
    if (popups == nullptr) {
        return;
    }
    engine::views::Popup* popup = popups->Get(UIPOPUP_NAME_UPGRADE);
    if (popup == nullptr) {
        return;
    }
    std::int32_t cost = 0;
    if (const GameManager* gm = GameManager::instance.Get();
        gm != nullptr && gm->frntBkInterface()) {
        // The cost is looked up by the level being left, so an upgrade from 1 to 2 asks for the
        // cost of level 1.
        cost = gm->frntBkInterface()->gameVars().GetUpgradeCost(Level());
    }
    popup->SetLabel(1, std::string(GameManager::MONEY_NAME) + std::to_string(cost) +
                           " will be deducted from your wallet.");
    for (const auto& b : popup->buttons) {
        if (b && b->gameObject().name() == UIBUTTON_NAME_UPGRADE) {
            b->onClick.Clear();
            b->onClick.Subscribe([this] { UpgradeAndContinue(); });
        }
    }
    popups->Show(UIPOPUP_NAME_UPGRADE);
}

// Starts the upgrade and closes the prompt without redrawing. The redraw comes from the level
// subscription, which calls UpdateView when the tile's level changes while it is held.
void UpgradeTileEventView::UpgradeAndContinue() {
    engine::Log::Info("Upgrade and continue.");
    if (CategoryTile* tile = currentTile.Get()) {
        tile->UpgradeTile();
    }
    if (popups != nullptr) {
        if (engine::views::Popup* popup = popups->FindVisible(UIPOPUP_NAME_UPGRADE)) {
            popup->Hide(true);
        }
    }
}

// Nothing is rolled back: what was read, answered or paid is already on the tile, and this only
// goes back one screen.
void UpgradeTileEventView::CancelAndContinue() {
    if (NavigationManager* nav = Nav()) {
        nav->GoToPreviousScreen();
    }
}
