// The board scene as the game builds it (offline, a new game in a temporary folder): the
// achievement tracker it wires to the main board's category tiles and the partner boards (the
// grand prize's button, pressed through the driver, reaches the URL opener), and the
// dashboard's entries the boards fill.
#include "game/scenes/BoardScreensScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/driver/Driver.h"
#include "engine/driver/EventLog.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/sdl/ImageFiles.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "engine/views/UiPlatform.h"
#include "engine/views/ViewDirectory.h"
#include "game/backend/CloudSave.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/QuorvaleBoard.h"
#include "game/content/BoardInfo.h"
#include "game/core/AchievementTracker.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/play/BoardCameraClamp.h"
#include "game/play/BoardRenderer.h"
#include "game/play/MovingCamera.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerToken.h"
#include "game/player/PlayerData.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/ScreensFrontEnd.h"
#include "game/scenes/TileScreensBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/screens/Celebration.h"
#include "game/screens/DashboardViewController.h"
#include "game/screens/FirstTokenScreenHandler.h"
#include "game/screens/MyRewardsViewController.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/RewardUseUIController.h"
#include "game/screens/TileContentView.h"
#include "game/screens/UpgradeTileEventView.h"
#include "game/screens/ViewNames.h"
#include "game/tile_events/PopupNames.h"
#include "tests/engine/ui/FixedFonts.h"
#include "tests/game/support/AssetText.h"
#include "tests/game/support/BoardSceneFixture.h"
#include "tests/game/support/GameFixture.h"

namespace {

using Category = CategoryTile::Category;
using Enumerations::AchievementTitle;

class BoardScreensSceneTest : public gametest::OfflineBoardSceneTest {
protected:
    static std::vector<CategoryTile*> MainTiles(Category category) {
        std::vector<CategoryTile*> tiles;
        for (Tile* tile : GameBoards::Get().mainBoard()->BoardTileList()) {
            auto* c = dynamic_cast<CategoryTile*>(tile);
            if (c != nullptr && c->tileCategory == category) {
                tiles.push_back(c);
            }
        }
        return tiles;
    }
    // Owns the tile at its highest level and raises its level change, as an upgrade does.
    static void LevelToMax(CategoryTile& tile) {
        Record()->inventory().SetTileOwned(tile.tileId, tile.maxTileLevel);
        GameBoards::Get().mainBoard()->LoadPlayerInventoryToTiles();
        tile.onTileLevelChanged.Raise();
    }
    DashboardViewController& Dashboard() { return *front.dashboard.Get(); }
    engine::views::Popup* VisiblePopup(const std::string& name) {
        for (engine::views::Popup* p : platform.popups.VisiblePopups()) {
            if (p->popupName == name) {
                return p;
            }
        }
        return nullptr;
    }
};

TEST_F(BoardScreensSceneTest, BoardMusicPlaysFromTheStartAndStopsWithTheScene) {
    std::vector<engine::SoundController> playing = audio->Playing();
    const auto music = std::find_if(playing.begin(), playing.end(),
                                    [](const auto& c) { return c.group() == "BGM"; });
    ASSERT_NE(music, playing.end());
    EXPECT_EQ(music->name(), "MainGameBoard");
    engine.scenes().Register("Empty", [](engine::Scene&) {});
    engine.LoadScene("Empty");
    engine.StepFrames(clock, 2);
    for (const engine::SoundController& c : audio->Playing()) {
        EXPECT_NE(c.group(), "BGM") << c.name();
    }
}

// Every popup the game asks for by name has a template in the scene as built; asking for a
// name without one is an error in the log that names it (the player still reads a notice).
TEST_F(BoardScreensSceneTest, EveryPopupTheGameNamesHasATemplate) {
    std::vector<std::string> names(popup_names::BOARD_RULES_POPUPS.begin(),
                                   popup_names::BOARD_RULES_POPUPS.end());
    for (const char* name :
         {UpgradeTileEventView::UIPOPUP_NAME_ACQUIREPAY, UpgradeTileEventView::UIPOPUP_NAME_UPGRADE,
          UpgradeTileEventView::UIPOPUP_NAME_QUIZ2, UpgradeTileEventView::UIPOPUP_NAME_QUIZ3,
          UpgradeTileEventView::UIPOPUP_NAME_QUIZ4, FirstTokenScreenHandler::CONFIRM_POPUP,
          FirstTokenScreenHandler::BUY_POPUP, FirstTokenScreenHandler::NEW_TOKEN_POPUP,
          FirstTokenScreenHandler::NO_MONEY_POPUP, AchievementTracker::ACHIEVEMENT_POPUP,
          AchievementTracker::GRAND_PRIZE_POPUP, GameStartupHandler::PROGRESS_KEPT_POPUP}) {
        names.emplace_back(name);
    }
    for (const std::string& name : names) {
        EXPECT_TRUE(platform.popups.HasTemplate(name)) << name;
    }

    log.Sink().Clear();
    front.QueuePopup({"No Such Popup", {}, {}, {}}, {});
    EXPECT_TRUE(
        log.Sink().Contains("no popup template named \"No Such Popup\"", engine::LogLevel::Error));
    engine.StepFrames(clock, 2);
    EXPECT_NE(VisiblePopup("No Such Popup"), nullptr);

    log.Sink().Clear();
    front.QueuePopup({popup_names::NO_MONEY, {}, {}, {}}, {});
    EXPECT_FALSE(log.Sink().Contains("no popup template", engine::LogLevel::Error));
}

// Every view the rules and screens open by name is in the scene as built, and a name without
// a view is an error in the log that names it.
TEST_F(BoardScreensSceneTest, EveryViewTheGameNamesIsInTheScene) {
    for (const view_names::ViewName& view : view_names::BOARD_VIEWS) {
        EXPECT_NE(engine::views::FindView(engine, view.group, view.name), nullptr)
            << view.group << " / " << view.name;
    }
    log.Sink().Clear();
    EXPECT_EQ(engine::views::FindView(engine, view_names::DUMP, "No Such View"), nullptr);
    EXPECT_TRUE(log.Sink().Contains("No Such View", engine::LogLevel::Error));
}

TEST_F(BoardScreensSceneTest, LevellingEveryFoodTileStoresAndAnnouncesTheFoodTitle) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    const std::vector<CategoryTile*> food = MainTiles(Category::FOOD);
    ASSERT_GT(food.size(), 1u);
    PlayerInventory& inventory = Record()->inventory();

    for (std::size_t i = 0; i + 1 < food.size(); ++i) {
        LevelToMax(*food[i]);
    }
    engine.Advance(clock, 1.0);
    EXPECT_FALSE(inventory.HasAchievement(AchievementTitle::FOODIE_KING));
    EXPECT_EQ(VisiblePopup(AchievementTracker::ACHIEVEMENT_POPUP), nullptr);

    LevelToMax(*food.back());
    engine.Advance(clock, 1.0);
    EXPECT_TRUE(inventory.HasAchievement(AchievementTitle::FOODIE_KING));
    EXPECT_FALSE(inventory.HasAchievement(AchievementTitle::CRAZY_RICH));
    engine::views::Popup* popup = VisiblePopup(AchievementTracker::ACHIEVEMENT_POPUP);
    ASSERT_NE(popup, nullptr);
    ASSERT_GE(popup->labels.size(), 2u);
    EXPECT_EQ(popup->labels[0]->text(), "Top Foodie");
    EXPECT_NE(popup->labels[1]->text().find("FOOD"), std::string::npos);
    ASSERT_FALSE(popup->images.empty());
    EXPECT_EQ(popup->images[0]->sprite.atlas + "/" + popup->images[0]->sprite.name,
              "Titles/foodieking");
    // The body ends "... earned the title of": the title's name reads on under it, above the
    // title's picture, and the moment is celebrated.
    const engine::Rect body = popup->labels[1]->rect().screenRect();
    const engine::Rect name = popup->labels[0]->rect().screenRect();
    const engine::Rect picture = popup->images[0]->rect().screenRect();
    EXPECT_GE(name.y, body.y + body.h) << "the title's name comes after the sentence it ends";
    EXPECT_LE(name.y + name.h, picture.y) << "and before the title's picture";
    const engine::Transform* burst = popup->transform().Find("Celebration");
    ASSERT_NE(burst, nullptr);
    EXPECT_NE(burst->gameObject().GetComponent<Celebration>(), nullptr);
}

TEST_F(BoardScreensSceneTest,
       TheLastPartnerBoardCompletedEntersTheGrandPrizeAndItsButtonOpensTheSite) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    PlayerInventory& inventory = Record()->inventory();
    for (Category category : {Category::SPACES, Category::FACES, Category::FOOD, Category::GOODS}) {
        for (CategoryTile* tile : MainTiles(category)) {
            inventory.SetTileOwned(tile->tileId, tile->maxTileLevel);
        }
    }
    GameBoards::Get().mainBoard()->LoadPlayerInventoryToTiles();
    MainTiles(Category::FOOD).front()->onTileLevelChanged.Raise();
    ASSERT_TRUE(inventory.HasAchievement(AchievementTitle::CRAZY_RICH));

    // Every popup in turn is answered by its first button, until the grand prize shows.
    auto pressUntilGrandPrize = [this] {
        for (int i = 0; i < 20; ++i) {
            engine.Advance(clock, 1.0);
            std::vector<engine::views::Popup*> visible = platform.popups.VisiblePopups();
            if (visible.empty()) {
                return false;
            }
            if (visible.front()->popupName == AchievementTracker::GRAND_PRIZE_POPUP) {
                return true;
            }
            visible.front()->ButtonAt(0)->Press();
        }
        return false;
    };
    const char* partners[] = {"flavour", "heritage", "diviruz", "art"};
    for (const char* slug : partners) {
        EXPECT_FALSE(pressUntilGrandPrize()) << "before " << slug << " completed";
        QuorvaleBoard& board = *GameBoards::Get().GetBoardBySlug(slug);
        board.EnsureBuilt();
        for (Tile* tile : board.BoardTileList()) {
            if (auto* category = dynamic_cast<CategoryTile*>(tile)) {
                inventory.SetTileOwned(category->tileId, category->maxTileLevel);
            }
        }
        board.LoadPlayerInventoryToTiles();
        board.OnNewZoneTileComplete();  // what the last zone tile's level change runs
    }
    ASSERT_TRUE(pressUntilGrandPrize());
    engine::views::Popup* grand =
        platform.popups.FindVisible(AchievementTracker::GRAND_PRIZE_POPUP);
    ASSERT_NE(grand, nullptr);
    ASSERT_FALSE(grand->images.empty());
    EXPECT_EQ(grand->images[0]->sprite.atlas + "/" + grand->images[0]->sprite.name,
              "Titles/crazyrich");
    const engine::Transform* burst = grand->transform().Find("Celebration");
    ASSERT_NE(burst, nullptr) << "the draw's entry is celebrated";
    EXPECT_NE(burst->gameObject().GetComponent<Celebration>(), nullptr);
    // The popup's button pressed as a driven player presses it, through the input queue.
    engine::driver::Driver driver(
        {engine, clock, platform.input, platform.ui, &platform.popups, &events, nullptr});
    const nlohmann::json click = nlohmann::json::parse(
        driver.Handle(R"({"cmd": "click", "popup": "Weekly Grand Prize", "button": 0})"));
    ASSERT_TRUE(click.value("ok", false)) << click.dump();
    EXPECT_EQ(urlOpener.opened(), std::vector<std::string>{"https://www.quorvale.com"});
    const nlohmann::json answer =
        nlohmann::json::parse(driver.Handle(R"({"cmd": "events", "since": 0})"));
    std::vector<nlohmann::json> opened;
    for (const nlohmann::json& e : answer["events"]) {
        if (e["kind"] == "url") {
            opened.push_back(e);
        }
    }
    ASSERT_EQ(opened.size(), 1u) << answer.dump();
    EXPECT_EQ(opened[0]["name"], "open_url");
    EXPECT_EQ(opened[0]["data"], (nlohmann::json{{"url", "https://www.quorvale.com"}}));
}

TEST_F(BoardScreensSceneTest, APartnerBoardIsFramedWholeBetweenTheTopBarAndTheRollButton) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    engine::GameObject* cameraObject = engine.activeScene()->Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    const TouchCameraController& touch = *cameraObject->GetComponent<TouchCameraController>();
    GameBoards::Get().GoToNewBoard("flavour", false);
    engine.Advance(clock, 2.0);
    ASSERT_EQ(Record()->cBrd, "flavour");
    const engine::PerspectiveCamera camera = touch.Camera();
    const QuorvaleBoard& board = *GameBoards::Get().GetBoardBySlug("flavour");
    const float half = BoardRenderer::DrawnHalf(board.sideLength);
    float top = 1e9f, bottom = -1e9f;
    for (const float x : {-half, half}) {
        for (const float z : {-half, half}) {
            const auto p = camera.Project({x, 0, z});
            ASSERT_TRUE(p.has_value());
            top = std::min(top, p->screen.y);
            bottom = std::max(bottom, p->screen.y);
            EXPECT_GE(p->screen.x, 0);
            EXPECT_LE(p->screen.x, 540);
        }
    }
    // Clear of the top bar and the roll button's area, with as much room above as below.
    const float openTop = scenes::TOP_BAR_HEIGHT;
    const float openBottom = 960 - scenes::BOTTOM_BAR_HEIGHT - scenes::ROLL_AREA_HEIGHT;
    EXPECT_GT(top, openTop);
    EXPECT_LT(bottom, openBottom);
    EXPECT_NEAR(top - openTop, openBottom - bottom, 2.0f);
    EXPECT_GT(bottom - top, 0.6f * (openBottom - openTop)) << "the board fills the open part";
    // The player's first drag does not jump the view: the framing is inside the pan's area,
    // and within the zoom's heights.
    const engine::Vec3 euler = cameraObject->transform().localEulerAngles();
    const engine::Vec3 held = play::ClampPan(camera.position, euler.y, euler.x, touch.isMainBoard);
    EXPECT_FALSE(touch.isMainBoard);
    EXPECT_FLOAT_EQ(held.x, camera.position.x);
    EXPECT_FLOAT_EQ(held.z, camera.position.z);
    EXPECT_GE(camera.position.y, touch.minHeight);
    EXPECT_LE(camera.position.y, touch.maxHeight);

    // Back on the main board the camera takes the main board's view again.
    const float partnerPitch = euler.x;
    GameBoards::Get().GoToNewBoard("main", false);
    engine.Advance(clock, 2.0);
    EXPECT_LT(cameraObject->transform().localEulerAngles().x, partnerPitch - 5);
    EXPECT_TRUE(touch.isMainBoard);
}

// The token's name plate belongs to the board: while a popup dims the board, the plate is not
// drawn (it stood out bright against the popup's edge); once the popup goes, it shows again.
TEST_F(BoardScreensSceneTest, TheTokensNamePlateIsHiddenWhileAPopupShows) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    engine::GameObject* view = engine.activeScene()->Find("Board View");
    ASSERT_NE(view, nullptr);
    const BoardRenderer& renderer = *view->GetComponent<BoardRenderer>();
    const PlayerController* player = GameBoards::Get().playerctl();
    ASSERT_NE(player, nullptr);
    const Tile* standing = const_cast<PlayerController*>(player)->Token().currentTile.Get();
    ASSERT_NE(standing, nullptr);
    const std::string name = standing->tileData.name;
    ASSERT_FALSE(name.empty());
    // The plate is the text naming the tile drawn after the token's picture (the tile's own
    // name is part of the board drawn before it).
    const auto plateShown = [&] {
        engine::DrawList list;
        renderer.Render(list, fonts());
        bool afterToken = false;
        for (const engine::DrawList::Command& c : list.commands()) {
            if (c.kind == engine::DrawList::Kind::Image &&
                list.images()[c.index].sprite.atlas == "tokens") {
                afterToken = true;
            } else if (afterToken && c.kind == engine::DrawList::Kind::Text &&
                       list.texts()[c.index].utf8 == name) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(plateShown()) << "the token at rest names its tile";
    engine::views::Popup* popup = platform.popups.Show(popup_names::NO_MORE_DICE);
    ASSERT_NE(popup, nullptr);
    engine.Advance(clock, 0.5);
    ASSERT_NE(VisiblePopup(popup_names::NO_MORE_DICE), nullptr);
    EXPECT_FALSE(plateShown()) << "the plate is drawn over a popup's dimmed board";
    popup->Hide(false);
    engine.Advance(clock, 0.5);
    ASSERT_TRUE(platform.popups.VisiblePopups().empty());
    EXPECT_TRUE(plateShown()) << "the plate stays hidden after the popup went";
}

// The far side of the board is small on screen: its tiles' names are set on plates above the
// tiles at a size a player can read, never shrunk to a speck inside the tile.
TEST_F(BoardScreensSceneTest, FarSideTileNamesAreSetLargeEnoughToRead) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    engine::GameObject* view = engine.activeScene()->Find("Board View");
    ASSERT_NE(view, nullptr);
    const std::vector<Tile*>& tiles = GameBoards::Get().mainBoard()->BoardTileList();
    ASSERT_EQ(tiles.size(), 36U);
    // The far side runs from the third corner (tile 18) to the fourth (tile 27).
    const auto onFarSide = [](std::size_t i) { return i > 18 && i < 27; };
    const auto partOf = [&tiles](const std::string& line, bool far, const auto& side) {
        std::string bare = line;
        if (bare.size() > 3 && bare.ends_with("...")) {
            bare.resize(bare.size() - 3);
        }
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (side(i) == far && tiles[i]->tileData.name.find(bare) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    engine::DrawList list;
    view->GetComponent<BoardRenderer>()->Render(list, fonts());
    int farLines = 0;
    for (const engine::DrawText& text : list.texts()) {
        // A line of a far tile's name that no other tile's name holds.
        if (!partOf(text.utf8, true, onFarSide) || partOf(text.utf8, false, onFarSide)) {
            continue;
        }
        ++farLines;
        EXPECT_GE(text.size, 8.5f) << "\"" << text.utf8 << "\" on the far side";
    }
    EXPECT_GE(farLines, 8) << "the far side's names are drawn";
}

// Every name the board shows is whole, legible and clear of the HUD's controls (the bars, the
// corner buttons, the roll button and the countdown tab above it) at every pose the follow
// camera takes on each board: over each tile and halfway to the next, the first view (the
// token on the start) among them. A tile whose middle shows outside the controls has its name
// drawn.
TEST_F(BoardScreensSceneTest, TileNamesStayWholeAndClearOfTheHudAtEveryPoseOfTheFollowCamera) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    engine.Advance(clock, 1.0);
    engine::Scene& scene = *engine.activeScene();
    engine::GameObject* view = scene.Find("Board View");
    engine::GameObject* cameraObject = scene.Find("Main Camera");
    engine::GameObject* anchor = scene.Find("Token Cam");
    ASSERT_TRUE(view != nullptr && cameraObject != nullptr && anchor != nullptr);
    MovingCamera& moving = *cameraObject->GetComponent<MovingCamera>();
    // The countdown shows whenever the rolls are below their most.
    for (engine::GameObject* tab : scene.FindAll("Dice CD Tab")) {
        tab->SetActive(true);
    }
    for (engine::views::View* v : engine::views::AllViews(engine)) {
        if (v->visible()) {
            v->Hide(false);
        }
    }
    engine.StepFrames(clock, 2);
    std::vector<std::pair<std::string, engine::Rect>> hud;
    for (const char* name :
         {"Top Bar", "Bottom Bar", "News", "Tutorial", "Roll Dice", "Dice CD Tab"}) {
        const auto found = scene.FindAll(name);
        ASSERT_FALSE(found.empty()) << name;
        const auto* rect = found.front()->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr) << name;
        ASSERT_TRUE(found.front()->activeInHierarchy()) << name;
        hud.emplace_back(name, rect->screenRect());
    }
    const auto under = [&hud](float left, float top, float right, float bottom) -> std::string {
        for (const auto& [name, b] : hud) {
            if (left < b.x + b.w && b.x < right && top < b.y + b.h && b.y < bottom) {
                return name;
            }
        }
        return "";
    };
    // A plate reaches a few pixels around its lines.
    constexpr float PLATE_PADDING = 4;
    const BoardRenderer& renderer = *view->GetComponent<BoardRenderer>();
    int poses = 0;
    for (const BoardInfo& info : BOARDS) {
        const std::string slug(info.slug);
        SCOPED_TRACE(slug);
        GameBoards::Get().GoToNewBoard(slug, false);
        engine.Advance(clock, 2.0);
        for (engine::views::Popup* p : platform.popups.VisiblePopups()) {
            p->Hide(false);
        }
        const std::vector<Tile*>& tiles = GameBoards::Get().GetBoardBySlug(slug)->BoardTileList();
        const int count = static_cast<int>(tiles.size());
        ASSERT_GE(count, 4);
        PlayerToken& token = GameBoards::Get().playerctl()->Token();
        // The camera follows the anchor as it does along a walk.
        moving.DisableCameraTouchInput();
        moving.isFollowingTokenCamPos = true;
        for (int step = 0; step < 2 * count; ++step) {
            const int i = step / 2;
            const engine::Vec3 from = BoardRenderer::TileCentre(i, count);
            const engine::Vec3 to = BoardRenderer::TileCentre((i + 1) % count, count);
            const float t = step % 2 == 0 ? 0.0f : 0.5f;
            token.transform().SetPosition(from + (to - from) * t);
            engine.StepFrames(clock, 1);
            cameraObject->transform().SetLocalEulerAngles(anchor->transform().localEulerAngles());
            engine.StepFrames(clock, 1);
            ++poses;
            const std::string pose = slug + " tile " + std::to_string(i) + (t > 0 ? "+" : "");
            engine::DrawList list;
            renderer.Render(list, fonts());
            // The lines drawn of tile names, and the words they show.
            std::vector<std::string> words;
            for (const engine::DrawText& text : list.texts()) {
                const bool ofAName = std::any_of(tiles.begin(), tiles.end(), [&](const Tile* tl) {
                    return tl->tileData.name.find(text.utf8) != std::string::npos ||
                           text.utf8.ends_with("...");
                });
                if (!ofAName) {
                    continue;
                }
                const float w = fonts().MeasureWidth(text.utf8, text.size, text.style);
                const float top = text.y - fonts().Ascent(text.size) - PLATE_PADDING;
                const float bottom = text.y - fonts().Ascent(text.size) +
                                     fonts().LineHeight(text.size) + PLATE_PADDING;
                const float left = text.x - PLATE_PADDING;
                const float right = text.x + w + PLATE_PADDING;
                if (right < 0 || left > 540 || bottom < 0 || top > 960) {
                    continue;
                }
                EXPECT_FALSE(text.utf8.ends_with("...")) << pose << ": \"" << text.utf8 << "\" cut";
                EXPECT_TRUE(text.x >= 0 && text.x + w <= 540)
                    << pose << ": \"" << text.utf8 << "\" runs off the screen at x " << text.x;
                const std::string control = under(left, top, right, bottom);
                EXPECT_EQ(control, "") << pose << ": \"" << text.utf8 << "\" at y " << top << ".."
                                       << bottom << ", x " << left << ".." << right;
                if (text.size < 8.5f) {
                    continue;  // too small to read: names no tile
                }
                std::istringstream in(text.utf8);
                for (std::string word; in >> word;) {
                    words.push_back(word);
                }
            }
            const engine::PerspectiveCamera camera =
                cameraObject->GetComponent<TouchCameraController>()->Camera();
            // A tile shows when its middle shows clear of the HUD, and so do the points 0.3 of
            // its depth either way (towards and away from the board's middle) and 0.2 either
            // way along its side.
            const auto shows = [&](engine::Vec3 at) {
                const auto p = camera.Project(at);
                return p && p->screen.x >= 0 && p->screen.x <= 540 && p->screen.y >= 0 &&
                       p->screen.y <= 960 &&
                       under(p->screen.x, p->screen.y, p->screen.x + 1, p->screen.y + 1).empty();
            };
            for (int k = 0; k < count; ++k) {
                const engine::Vec3 middle = BoardRenderer::TileCentre(k, count);
                const Tile& tile = *tiles[static_cast<std::size_t>(k)];
                // The ring's sides in order: the near row, the left column, the far row, the
                // right column; a corner counts with the side it begins.
                const int side = k / (count / 4) % 4;
                const engine::Vec3 inwards[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
                const engine::Vec3 across = inwards[side] * (0.3f * QuorvaleBoard::TILE_HEIGHT);
                const engine::Vec3 along = engine::Vec3{inwards[side].z, 0, inwards[side].x} * 0.2f;
                if (tile.tileData.name.empty() || !shows(middle) || !shows(middle + across) ||
                    !shows(middle - across) || !shows(middle + along) || !shows(middle - along)) {
                    continue;
                }
                const auto centre = camera.Project(middle);
                std::istringstream in(tile.tileData.name);
                for (std::string word; in >> word;) {
                    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end())
                        << pose << ": \"" << tile.tileData.name
                        << "\" shows but is not named; its middle is at " << centre->screen.x
                        << ", " << centre->screen.y;
                }
            }
        }
    }
    EXPECT_GE(poses, 2 * (36 + 4 * 16));
}

// A rent banner and its coins are the board's: a page opened over the board (the goods page a
// landing opens while the banner of a tile passed is still up) covers them. The banner plays
// on unseen and pays at its time; the next one shows once the page has gone.
TEST_F(BoardScreensSceneTest, MoneyBannersAreNotDrawnOverAPage) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    TileScreens* screens = GameBoards::Get().screens;
    ASSERT_NE(screens, nullptr);
    const std::string caption = "Rent: Harbour Noodle Bar";
    const auto drawn = [&](const std::string& text) {
        engine::DrawList list;
        platform.ui.Render(list);
        for (const engine::DrawList::Command& c : list.commands()) {
            if (c.kind == engine::DrawList::Kind::Text && list.texts()[c.index].utf8 == text) {
                return true;
            }
        }
        return false;
    };
    // A new player's first token choice is a page of its own: the board is bare once it goes.
    for (engine::views::View* view : engine::views::AllViews(engine)) {
        if (view->visible()) {
            view->Hide(false);
        }
    }
    engine.StepFrames(clock, 1);
    int paid = 0;
    screens->PlayCollectAnim(CollectAnim::PLAIN, 100, "Harbour Noodle Bar", [&paid] { ++paid; });
    engine.Advance(clock, 0.4);
    ASSERT_TRUE(drawn(caption)) << "the banner shows over the board";

    engine::views::View* page = engine::views::FindView(engine, "Tile Events", "Good Tile Content");
    ASSERT_NE(page, nullptr);
    page->Show(true);
    engine.StepFrames(clock, 1);
    EXPECT_FALSE(drawn(caption)) << "the banner is drawn over the page";
    EXPECT_FALSE(drawn("100")) << "the banner's amount is drawn over the page";
    engine.Advance(clock, 1.5);
    EXPECT_EQ(paid, 1) << "the covered banner ends and pays at its time";

    screens->PlayCollectAnim(CollectAnim::PLAIN, 250, "Harbour Noodle Bar", [&paid] { ++paid; });
    engine.Advance(clock, 0.4);
    EXPECT_FALSE(drawn("250")) << "a banner started under the page is drawn over it";
    page->Hide(false);
    engine.StepFrames(clock, 1);
    EXPECT_TRUE(drawn(caption)) << "the banner shows again once the page has gone";
    engine.Advance(clock, 1.5);
    EXPECT_EQ(paid, 2);
}
}  // namespace

// A completed zone's reward is shown at once: the claim opens the rewards list with the reward
// among the active ones, and a tap on its entry opens it on the level-3 screen with the zone's
// name on the top bar.
TEST_F(BoardScreensSceneTest, AClaimedZoneRewardOpensTheRewardsListAndItsEntryOpensTheReward) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    QuorvaleBoard& flavour = *GameBoards::Get().GetBoardBySlug("flavour");
    flavour.EnsureBuilt();
    reports.sent.clear();
    flavour.OnZoneRewardSuccess(
        R"({"rewardKey":"QrvFlavourZonePrize","rewardName":"Free Kaya Toast","mechanic":"UNIQUE"})");
    engine.Advance(clock, 1.0);
    // Its entry into the inventory is reported once, saying how it was won.
    std::vector<EventData> added;
    for (const auto& [ev, data] : reports.sent) {
        if (ev == Enumerations::CustomEventEnum::REWARD_ADDED) {
            added.push_back(data);
        }
    }
    ASSERT_EQ(added.size(), 1u);
    const Reward& won = Record()->inventory().rewardsOwned().back();
    const EventData expected = {{"TileID", won.tileCode},
                                {"methodOfGettingReward", std::string("Sub-board Completed")},
                                {"RewardName", std::string("QrvFlavourZonePrize")}};
    EXPECT_EQ(added[0], expected);

    NavigationManager& nav = *NavigationManager::instance.Get();
    ASSERT_EQ(nav.GetTopStackViewName(), NavigationManager::REWARDS_VIEW);
    engine::views::View* view = engine::views::FindView(engine, NavigationManager::NAV_VIEW_GROUP,
                                                        NavigationManager::REWARDS_VIEW);
    ASSERT_NE(view, nullptr);
    auto* list = view->gameObject().GetComponent<MyRewardsViewController>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->activeEntries().size(), 1u);
    EXPECT_TRUE(list->inactiveEntries().empty());
    RewardItem& entry = *list->activeEntries().front().Get();
    EXPECT_EQ(entry.rwdNameDisplay->text(), "Free Kaya Toast");
    EXPECT_EQ(entry.rewardTagLabel->text(), "Flavour District");
    EXPECT_EQ(entry.useStatusLabel->text(), "Use");
    // A zone prize has no end date: no date is shown for it (none has passed).
    EXPECT_EQ(entry.expiryDateDisplay->text(), "No expiry date");
    EXPECT_EQ(entry.rwdImage->sprite.atlas, RewardItem::ZONE_ATLAS_NAME);
    EXPECT_EQ(entry.rwdImage->sprite.name, "rwd_qrvflavourzoneprize");

    entry.button->Press();
    engine.Advance(clock, 1.0);
    EXPECT_EQ(nav.GetTopStackViewName(), "L3 Content");
    EXPECT_EQ(nav.topBarType(), Enumerations::NavHeaderType::CONTENT);
    EXPECT_EQ(nav.headerText->text(), "Flavour District");
}

// Which area a reward is listed in, and what its entry says, on the backend clock: one second
// past its end it is expired even without the flag; at its end second it is still active.
TEST_F(BoardScreensSceneTest, RewardsAreListedByUseAndExpiryOnTheBackendClock) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    GameManager& gm = *GameManager::instance.Get();
    constexpr std::int64_t NOW = 1767225600;
    struct Case {
        const char* name;
        std::int32_t validTo;
        bool used;
        bool flagged;
        bool inactive;
        const char* status;
    };
    const Case cases[] = {
        {"no end date", 0, false, false, false, "Use"},
        {"ends this second", static_cast<std::int32_t>(NOW), false, false, false, "Use"},
        {"ended a second ago", static_cast<std::int32_t>(NOW - 1), false, false, true, "Expired"},
        {"flagged expired", static_cast<std::int32_t>(NOW + 999), false, true, true, "Expired"},
        {"used", 0, true, false, true, "Used"},
    };
    std::vector<Reward>& owned = Record()->inventory().rewardsOwned();
    owned.clear();
    for (const Case& c : cases) {
        Reward r;
        r.rewardName = c.name;
        r.rewardKey = c.name;
        r.source = "chance";
        r.validTo = c.validTo;
        r.isUsed = c.used;
        r.isExpired = c.flagged;
        owned.push_back(r);
    }
    NavigationManager::instance->OpenMyRewards();
    gm.frntBkInterface()->serverUnixTime = NOW;
    engine::views::View* view = engine::views::FindView(engine, NavigationManager::NAV_VIEW_GROUP,
                                                        NavigationManager::REWARDS_VIEW);
    auto& list = *view->gameObject().GetComponent<MyRewardsViewController>();
    list.UsePlayerData();

    auto find = [&list](const std::string& name) -> std::pair<RewardItem*, bool> {
        for (const auto& e : list.activeEntries()) {
            if (e->reward.rewardName == name) {
                return {e.Get(), false};
            }
        }
        for (const auto& e : list.inactiveEntries()) {
            if (e->reward.rewardName == name) {
                return {e.Get(), true};
            }
        }
        return {nullptr, false};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [entry, inactive] = find(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(inactive, c.inactive);
        EXPECT_EQ(entry->useStatusLabel->text(), c.status);
    }
    // The expiry refresh is stored: the reward past its end is flagged in the record too.
    EXPECT_TRUE(owned[2].isExpired);
    EXPECT_FALSE(owned[1].isExpired);
}

namespace {

// The use panel the level-3 screen shows (the first of them), or null.
RewardUseUIController* ShownUsePanel(engine::Engine& engine) {
    engine::views::View* l3 = engine::views::FindView(engine, "Tile Events", "L3 Content");
    auto* content = l3 != nullptr ? l3->gameObject().GetComponent<TileContentView>() : nullptr;
    if (content == nullptr) {
        return nullptr;
    }
    for (RewardUseUIController* panel :
         {content->codeCtrller.Get(), content->swipeCtrller.Get(), content->multiPanels[0].Get(),
          content->multiPanels[1].Get()}) {
        if (panel != nullptr && panel->gameObject().activeInHierarchy()) {
            return panel;
        }
    }
    return nullptr;
}

// A reward of the content, owned by the player, opened from the rewards list; the level-3
// screen's use panel it brings.
RewardUseUIController* OpenFromTheList(engine::Engine& engine, engine::ManualClock& clock,
                                       PlayerInventory& inventory, const Reward& reward) {
    inventory.rewardsOwned().clear();
    inventory.rewardsOwned().push_back(reward);
    NavigationManager::instance->OpenMyRewards();
    engine.Advance(clock, 0.5);
    engine::views::View* view = engine::views::FindView(engine, NavigationManager::NAV_VIEW_GROUP,
                                                        NavigationManager::REWARDS_VIEW);
    auto& list = *view->gameObject().GetComponent<MyRewardsViewController>();
    if (list.activeEntries().empty()) {
        return nullptr;
    }
    list.activeEntries().front()->button->Press();
    engine.Advance(clock, 0.5);
    return ShownUsePanel(engine);
}

Reward ContentReward(const std::string& key, const std::string& coupon) {
    const RewardData d = GameManager::instance->gameData().FindRewardDataByKey(key);
    Reward r;
    r.rewardKey = key;
    r.tileCode = d.tileCode;
    r.source = "L3";
    r.rewardName = d.rewardName;
    r.platform = d.platform;
    r.mechanic = d.mechanic;
    r.Coupon = coupon;
    return r;
}

}  // namespace

// An online reward: its code goes on the clipboard (never into the log) with "Code Copied",
// whose second button claims it and opens the partner's page. A universal one stays usable.
TEST_F(BoardScreensSceneTest, AnOnlineRewardCopiesItsCodeAndOpensThePartnersPage) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    struct Case {
        const char* key;
        const char* link;
        bool staysUsable;
    };
    const Case cases[] = {
        {"RaredaverFoodB1", "https://raredaver.example/redeem", false},
        {"RaredaverFoodUniversal", "https://raredaver.example/redeem", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string code = std::string("CODE-") + c.key;
        RewardUseUIController* panel =
            OpenFromTheList(engine, clock, Record()->inventory(), ContentReward(c.key, code));
        ASSERT_NE(panel, nullptr) << "no use panel under the reward";
        EXPECT_EQ(panel->btn_useReward->label->text(), "USE NOW");
        const std::size_t opened = urlOpener.opened().size();
        reports.sent.clear();
        log.Sink().Clear();

        const std::size_t eventsBefore = events.size();
        panel->btn_useReward->Press();
        engine.Advance(clock, 0.5);
        EXPECT_EQ(clipboard.GetText(), code);
        // The driver sees the copy, as a player's paste would.
        std::size_t next = 0;
        const std::vector<engine::driver::LoggedEvent> seen = events.Since(eventsBefore, &next);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().kind, "clipboard");
        EXPECT_EQ(nlohmann::json::parse(seen.front().dataJson)["text"], code);
        engine::views::Popup* copied = VisiblePopup(RewardUseUIController::CODE_COPIED_POPUP);
        ASSERT_NE(copied, nullptr);
        copied->buttons.at(1)->Press();
        engine.Advance(clock, 0.5);

        ASSERT_EQ(urlOpener.opened().size(), opened + 1);
        EXPECT_EQ(urlOpener.opened().back(), c.link);
        ASSERT_EQ(reports.sent.size(), 1u);
        EXPECT_EQ(reports.sent[0].first, Enumerations::CustomEventEnum::REWARD_CLAIMED);
        EXPECT_EQ(Record()->inventory().rewardsOwned().front().isUsed, !c.staysUsable);
        EXPECT_EQ(panel->btn_useReward->interactable(), c.staysUsable);
        EXPECT_FALSE(log.Sink().Contains(code)) << "the code went into the log";
        NavigationManager::instance->GoToMainGame();
        engine.Advance(clock, 0.5);
    }
}

// A physical reward is swiped in front of staff: let go at 0.6 the slider runs back to 0 and
// nothing is used; at 0.61 it runs to the end over half a second and the reward is used.
TEST_F(BoardScreensSceneTest, TheSwipeRedeemsOnlyWhenLetGoAboveSixTenths) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    struct Case {
        float letGoAt;
        float endsAt;
        bool used;
    };
    for (const Case c : {Case{0.6f, 0.0f, false}, Case{0.61f, 1.0f, true}}) {
        SCOPED_TRACE(c.letGoAt);
        RewardUseUIController* panel = OpenFromTheList(engine, clock, Record()->inventory(),
                                                       ContentReward("F1_L3R", "SWIPE-ME"));
        ASSERT_NE(panel, nullptr);
        panel->btn_useReward->Press();
        engine.Advance(clock, 0.1);
        ASSERT_TRUE(panel->swipePopup->activeSelf());
        engine::ui::Slider& slider = *panel->swipeSlider.Get();
        slider.SetValue(c.letGoAt);
        panel->SnapSliderToClosest();
        engine.StepFrames(clock, 3, 0.1);
        EXPECT_FALSE(Record()->inventory().rewardsOwned().front().isUsed) << "used mid-run";
        engine.Advance(clock, 0.5);
        EXPECT_FLOAT_EQ(slider.value(), c.endsAt);
        EXPECT_EQ(Record()->inventory().rewardsOwned().front().isUsed, c.used);
        EXPECT_EQ(panel->swipePopup->activeSelf(), !c.used);
        EXPECT_EQ(panel->btn_useReward->label->text(), c.used ? "USED" : "USE NOW");
        NavigationManager::instance->GoToMainGame();
        engine.Advance(clock, 0.5);
    }
}

// The shipped sprite sheets, read as the game reads them, for the pictures' sizes.
engine::SpriteLibrary& ShippedSprites() {
    static engine::sdl::SdlImageDecoder decoder;
    static engine::SpriteLibrary library(gametest::AssetRoot() / "sprites", &decoder, nullptr);
    return library;
}

class RewardPictureSceneTest : public gametest::OfflineBoardSceneTest {
protected:
    RewardPictureSceneTest() : OfflineBoardSceneTest(&ShippedSprites()) {}
};

// The level-3 screen fits its picture's frame to each picture it shows, so none is stretched:
// a reward with no picture of its own shows the placeholder at the placeholder's proportions,
// and the next reward's square picture is square again.
TEST_F(RewardPictureSceneTest, TheLevel3ScreensPictureKeepsItsProportions) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    engine::views::View* l3 = engine::views::FindView(engine, "Tile Events", "L3 Content");
    ASSERT_NE(l3, nullptr);
    auto& content = *l3->gameObject().GetComponent<TileContentView>();
    l3->Show(false);
    Reward unpictured;
    unpictured.rewardKey = "NoSuchReward";
    unpictured.source = "STORE";
    unpictured.rewardName = "A reward drawn nowhere";
    const Reward square = ContentReward("F2_L3R", "CODE-1");
    for (const Reward* reward : {&std::as_const(unpictured), &square, &std::as_const(unpictured)}) {
        SCOPED_TRACE(reward->rewardKey);
        content.InitializeWithRewardOnly(*reward);
        engine.StepFrames(clock, 2);
        const engine::SpriteRef shown = content.headerImg->sprite;
        ASSERT_TRUE(ShippedSprites().Has(shown.atlas, shown.name))
            << shown.atlas << "/" << shown.name;
        const engine::Sprite& sprite = ShippedSprites().Get(shown);
        const engine::Rect drawn = content.headerImg->rect().screenRect();
        ASSERT_GT(drawn.h, 0);
        EXPECT_NEAR(drawn.w / drawn.h, sprite.width() / sprite.height(), 0.02f)
            << shown.atlas << "/" << shown.name << " drawn " << drawn.w << "x" << drawn.h;
    }
}

// The level-3 screen's panels share one swipe popup: a swipe through it uses the reward of the
// panel that opened it, and only that one, once.
TEST_F(BoardScreensSceneTest, ASwipeUsesOnlyTheRewardOfThePanelThatOpenedIt) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    PlayerInventory& inventory = Record()->inventory();
    // Both parts of F5's reward, each redeemed in front of staff.
    inventory.rewardsOwned().clear();
    for (const char* key : {"RaredaverFood_Promo", "RaredaverFoodB1"}) {
        Reward r = ContentReward(key, std::string("CODE-") + key);
        r.platform = "PHYSICAL";
        r.mechanic = "UNIQUE";
        inventory.rewardsOwned().push_back(r);
    }
    NavigationManager::instance->OpenMyRewards();
    engine.Advance(clock, 0.5);
    engine::views::View* view = engine::views::FindView(engine, NavigationManager::NAV_VIEW_GROUP,
                                                        NavigationManager::REWARDS_VIEW);
    auto& list = *view->gameObject().GetComponent<MyRewardsViewController>();
    ASSERT_EQ(list.activeEntries().size(), 2u);
    list.activeEntries().front()->button->Press();
    engine.Advance(clock, 0.5);
    engine::views::View* l3 = engine::views::FindView(engine, "Tile Events", "L3 Content");
    auto& content = *l3->gameObject().GetComponent<TileContentView>();
    RewardUseUIController& panel1 = *content.multiPanels[0].Get();
    RewardUseUIController& panel2 = *content.multiPanels[1].Get();
    ASSERT_TRUE(panel1.gameObject().activeInHierarchy());
    ASSERT_TRUE(panel2.gameObject().activeInHierarchy());
    ASSERT_EQ(panel2.currReward.rewardKey, "RaredaverFoodB1");

    reports.sent.clear();
    panel2.btn_useReward->Press();
    engine.Advance(clock, 0.1);
    ASSERT_TRUE(panel2.swiping());
    EXPECT_FALSE(panel1.swiping());
    engine::ui::Slider& slider = *panel2.swipeSlider.Get();
    slider.SetValue(0.9f);
    panel2.SnapSliderToClosest();
    engine.Advance(clock, 1.0);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_FALSE(panel2.swipePopup->activeSelf());
    const auto& owned = inventory.rewardsOwned();
    EXPECT_FALSE(owned[0].isUsed) << "the other panel's reward";
    EXPECT_TRUE(owned[1].isUsed);
    EXPECT_EQ(panel1.btn_useReward->label->text(), "USE NOW");
    EXPECT_EQ(panel2.btn_useReward->label->text(), "USED");
    ASSERT_EQ(reports.sent.size(), 1u) << "one claim";
    EXPECT_EQ(reports.sent[0].first, Enumerations::CustomEventEnum::REWARD_CLAIMED);
}

// A single reward's panel leads to the rewards list over the level-3 screen; going back
// returns to the reward.
TEST_F(BoardScreensSceneTest, AUsePanelsMyRewardsOpensTheListAndBackReturnsToTheReward) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    struct Case {
        const char* key;
        const char* mechanic;
    };
    for (const Case& c : {Case{"F2_L3R", "UNIQUE"}, Case{"F2_L3R", "SWIPE"}}) {
        SCOPED_TRACE(c.mechanic);
        Reward reward = ContentReward(c.key, "CODE-1");
        reward.mechanic = c.mechanic;
        RewardUseUIController* panel =
            OpenFromTheList(engine, clock, Record()->inventory(), reward);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->viewRewardsButton);
        EXPECT_EQ(NavigationManager::instance->StackNames().back(), "L3 Content");

        panel->viewRewardsButton->Press();
        engine.Advance(clock, 0.5);
        const std::vector<std::string> stack = NavigationManager::instance->StackNames();
        EXPECT_EQ(stack.back(), NavigationManager::REWARDS_VIEW);
        EXPECT_EQ(std::count(stack.begin(), stack.end(), NavigationManager::REWARDS_VIEW), 1)
            << "the list is on the stack once";
        engine::views::View* list = engine::views::FindView(
            engine, NavigationManager::NAV_VIEW_GROUP, NavigationManager::REWARDS_VIEW);
        EXPECT_TRUE(list->visible());

        NavigationManager::instance->GoToPreviousScreen();
        engine.Advance(clock, 0.5);
        EXPECT_EQ(NavigationManager::instance->StackNames().back(), "L3 Content");
        EXPECT_TRUE(panel->gameObject().activeInHierarchy());
        while (!NavigationManager::instance->StackNames().empty()) {
            NavigationManager::instance->GoToPreviousScreen();
        }
        engine.Advance(clock, 0.5);
    }
}

// A bonus reward is credited at once, with the banner only when it carries money.
TEST_F(BoardScreensSceneTest, ABonusRewardIsCreditedAtOnce) {
    ASSERT_NE(Record(), nullptr) << "the scene started no game";
    PlayerInventory& inventory = Record()->inventory();
    RewardUseUIController* panel = OpenFromTheList(
        engine, clock, inventory, ContentReward("Diviruz_SubZone_Universal_Desc", "BONUS"));
    ASSERT_NE(panel, nullptr);
    const std::int32_t money = inventory.moneyBalance();
    const std::int32_t rides = inventory.ridesBalance();
    panel->btn_useReward->Press();
    EXPECT_EQ(inventory.moneyBalance(), money + 3000);
    EXPECT_EQ(inventory.ridesBalance(), rides + 2);
    EXPECT_TRUE(inventory.rewardsOwned().front().isUsed);
    EXPECT_EQ(panel->btn_useReward->label->text(), "USED");
    EXPECT_FALSE(panel->btn_useReward->interactable());
}
