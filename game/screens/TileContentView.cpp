#include "game/screens/TileContentView.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/VideoPlayer.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"
#include "game/board/BoardLinks.h"
#include "game/board/CategoryTile.h"
#include "game/board/GameBoards.h"
#include "game/board/Tile.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/core/Enumerations.h"
#include "game/core/GameManager.h"
#include "game/minigames/TypeCMiniGame.h"
#include "game/minigames/framework/BGMController.h"
#include "game/screens/FullScreenMovie.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/PartnerPictures.h"

namespace {

void Set(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) {
        t->SetText(text);
    }
}

// The reward the player holds for a tile, if any.
const Reward* OwnedRewardOf(const std::string& tileCode) {
    const GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr || !gm->currentPD) {
        return nullptr;
    }
    for (const Reward& r : gm->currentPD->inventory().rewardsOwned()) {
        if (r.tileCode == tileCode) {
            return &r;
        }
    }
    return nullptr;
}

void ShowPicture(const engine::Handle<engine::ui::Image>& image, engine::SpriteRef sprite) {
    if (engine::ui::Image* picture = image.Get()) {
        picture->sprite = std::move(sprite);
    }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string OrPlaceholder(const std::string& text, const char* fallback) {
    return text.empty() ? std::string(fallback) : text;
}

engine::ui::Image* SurfaceOf(engine::media::VideoPlayer* player) {
    return player != nullptr ? player->surface : nullptr;
}

constexpr engine::Color VIDEO_WHITE{1, 1, 1, 1};
constexpr engine::Color VIDEO_BLACK{0, 0, 0, 1};
constexpr double VIDEO_FADE_SECONDS = 0.5;

}  // namespace

engine::media::VideoPlayer* TileContentView::PlayingVideo() const {
    for (engine::media::VideoPlayer* p : {videoPlayer.Get(), devizozContent.Get()}) {
        if (p != nullptr && p->isPlaying()) {
            return p;
        }
    }
    return nullptr;
}

void TileContentView::ShowVideo(engine::media::VideoPlayer* player, bool on) {
    if (player == nullptr) {
        return;
    }
    if (!on) {
        player->Stop();
    }
    player->gameObject().SetActive(on);
    if (engine::ui::Image* picture = headerImg.Get()) {
        picture->gameObject().SetActive(!on);
    }
}

void TileContentView::PauseBGM() {
    if (framework::BGMController* music = ctlr.Get()) {
        music->PauseCurrBGM();
    }
}

void TileContentView::SetCenterPieceShown(bool on) {
    if (GameBoards* boards = GameBoards::instance.Get()) {
        if (engine::GameObject* piece = boards->centerPiece.Get()) {
            piece->SetActive(on);
        }
    }
}

void TileContentView::ReportVideoStart() {
    if (reports != nullptr && currentTile) {
        // Both levels report "L2".
        reports->TrackCustomPFEvent(
            Enumerations::CustomEventEnum::VIDEO_START,
            {{"TileID", currentTile->tileData.code}, {"Level", std::string("L2")}});
    }
}

engine::Routine TileContentView::PlayVideoPlayer() {
    engine::media::VideoPlayer* player = videoPlayer.Get();
    if (player == nullptr) {
        co_return;
    }
    NavigationManager* nav = NavigationManager::instance.Get();
    const bool levelOne = kind == Kind::L1;
    if (levelOne && nav != nullptr) {
        nav->isBackEnabled = false;
    }
    isVideoFinished = false;
    player->isLooping = false;
    player->url = mediaFolder / videoFileName;
    player->Play();
    if (!player->isPlaying()) {
        // A missing or broken file (the player logged it): the page stays as it is.
        if (levelOne && nav != nullptr) {
            nav->isBackEnabled = true;
        }
        co_return;
    }
    ReportVideoStart();
    PauseBGM();
    SetCenterPieceShown(false);
    if (engine::ui::Image* surface = SurfaceOf(player)) {
        engine::ColorTo(*surface, VIDEO_WHITE, VIDEO_FADE_SECONDS);
    }
    auto ended = player->loopPointReached.SubscribeScoped(
        [this](engine::media::VideoPlayer&) { VideoEndHandler(); });
    co_await engine::WaitUntil([this] { return isVideoFinished; });
    isVideoFinished = false;
    ended.Reset();
    if (levelOne) {
        if (NavigationManager* n = NavigationManager::instance.Get()) {
            n->isBackEnabled = true;
        }
    }
}

engine::Routine TileContentView::PlayVideoNative() {
    co_await engine::WaitSeconds(0.5);
    FullScreenMovie* movie = FullScreenMovie::instance.Get();
    if (movie == nullptr) {
        co_return;
    }
    PauseBGM();
    co_await movie->PlayToEnd(mediaFolder / videoFileName);
    if (framework::BGMController* music = ctlr.Get()) {
        music->PlayFromBegining();
    }
    SignalContentDone();
}

void TileContentView::VideoEndHandler() {
    isVideoFinished = true;
    engine::media::VideoPlayer* player = videoPlayer.Get();
    if (player != nullptr) {
        player->Stop();
    }
    if (framework::BGMController* music = ctlr.Get()) {
        if (kind == Kind::L1) {
            music->ResumeCurrBgm();
        } else {
            music->PlayFromBegining();
        }
    }
    SetCenterPieceShown(true);
    if (engine::ui::Image* surface = SurfaceOf(player)) {
        engine::ColorTo(*surface, VIDEO_BLACK, VIDEO_FADE_SECONDS);
    }
    SwitchToFullscreenVideo(false);
}

void TileContentView::SwitchToFullscreenVideo(bool toFull) {
    FullScreenMovie* movie = FullScreenMovie::instance.Get();
    if (movie == nullptr) {
        return;
    }
    if (toFull) {
        if (engine::media::VideoPlayer* playing = PlayingVideo()) {
            movie->Mirror(*playing, [this] { isFullscreenNow = false; });
            isFullscreenNow = true;
        }
        return;
    }
    if (isFullscreenNow) {
        movie->EndMirror();
        isFullscreenNow = false;
    }
}

void TileContentView::Awake() {
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        view->onHideFinished.Subscribe([this] { links.Clear(); });
    }
    if (engine::ui::Button* b = closeButton.Get()) {
        b->onClick.Subscribe([this] {
            engine::views::SoundPlayer::Play("Effects", "Button_Back");
            SignalContentDone();
        });
    }
    for (engine::media::VideoPlayer* player : {videoPlayer.Get(), devizozContent.Get()}) {
        if (player == nullptr) {
            continue;
        }
        engine::Transform* cover = player->transform().Find(VIDEO_TAP);
        if (auto* tap = cover != nullptr ? cover->gameObject().GetComponent<engine::ui::Button>()
                                         : nullptr) {
            tap->onClick.Subscribe([this] { SwitchToFullscreenVideo(!isFullscreenNow); });
        }
    }
}

void TileContentView::LoadContent(Tile& tile, const PartnerData& pd) {
    currentPD = pd;
    currentTile = tile;
    const std::string brand = pd.brandName.empty() ? tile.tileData.name : pd.brandName;
    Set(headerText, brand);
    StopRoutine(videoRoutine_);
    ShowVideo(videoPlayer.Get(), false);
    ShowVideo(devizozContent.Get(), false);
    const bool zone = dynamic_cast<const ZoneCategoryTile*>(&tile) != nullptr;
    switch (kind) {
        case Kind::L1:
            ShowPicture(headerImg, PartnerPictures::Level(tile, pd, 1));
            if (zone && pd.type == "video" && videoPlayer) {
                videoFileName = pd.lvl1_ImgSrc + ".mp4";
                ShowVideo(videoPlayer.Get(), true);
                videoRoutine_ = StartRoutine(PlayVideoPlayer());
            }
            break;
        case Kind::L2A:
        case Kind::L2B:
        case Kind::L2C:
            ShowPicture(headerImg, PartnerPictures::Level(tile, pd, 2));
            if (tile.tileData.code == "S8" && devizozContent && kind != Kind::L2C) {
                // Its film loops in place of the picture, whatever the partner's type.
                videoFileName = pd.lvl2_ContentSrc + ".mp4";
                ShowVideo(devizozContent.Get(), true);
                engine::media::VideoPlayer& loop = *devizozContent;
                loop.isLooping = true;
                loop.url = mediaFolder / videoFileName;
                loop.Play();
                if (engine::ui::Image* surface = loop.surface) {
                    surface->color = VIDEO_WHITE;
                }
            } else if (kind == Kind::L2B) {
                videoFileName = pd.lvl2_ContentSrc.empty() ? std::string("Placeholder Video.mp4")
                                                           : pd.lvl2_ContentSrc + ".mp4";
                if (useNativeVideoPlayer) {
                    videoRoutine_ = StartRoutine(PlayVideoNative());
                } else if (videoPlayer) {
                    ShowVideo(videoPlayer.Get(), true);
                    videoRoutine_ = StartRoutine(PlayVideoPlayer());
                }
            }
            break;
        case Kind::L3: {
            const Reward* owned = OwnedRewardOf(pd.code);
            ShowPicture(headerImg, owned != nullptr ? PartnerPictures::RewardPicture(*owned, &pd)
                                                    : PartnerPictures::Level(tile, pd, 3));
            break;
        }
        case Kind::GOODS:
            ShowPicture(headerImg, PartnerPictures::Goods(pd));
            break;
    }
    if (kind != Kind::L3 && kind != Kind::GOODS) {
        links.Set(pd);
    }
    // The prompt that this level's quiz is still open: level 1 and the picture and film forms
    // of level 2 (a zone tile has no quiz).
    if (engine::GameObject* prompt = contentUpgradePrompt.Get()) {
        const auto* category = dynamic_cast<const CategoryTile*>(&tile);
        bool open = false;
        if (category != nullptr && !zone && kind == Kind::L1) {
            open = !pd.lvl1_QuizId.empty() && !category->isL1QuizDone;
        } else if (category != nullptr && !zone && (kind == Kind::L2A || kind == Kind::L2B)) {
            open = !pd.lvl2_QuizId.empty() && !category->isL2QuizDone;
        }
        prompt->SetActive(open);
    }
    switch (kind) {
        case Kind::L1:
            Set(titleText, OrPlaceholder(pd.lvl1_jHeader, "Level 1"));
            Set(bodyText, OrPlaceholder(pd.lvl1_WriteUp.empty() ? pd.brandDesc : pd.lvl1_WriteUp,
                                        "More about this place is on its way."));
            break;
        case Kind::L2A:
        case Kind::L2B:
            Set(titleText, OrPlaceholder(pd.lvl2_jHeader, "Level 2"));
            Set(bodyText, OrPlaceholder(pd.lvl2_WriteUp, "More about this place is on its way."));
            break;
        case Kind::L2C: {
            Set(titleText, OrPlaceholder(pd.lvl2_jHeader, "Level 2"));
            Set(bodyText, OrPlaceholder(pd.lvl2_WriteUp,
                                        "Play this partner's minigame to complete the level."));
            const std::string& code = tile.tileData.code;
            engine::GameObject* root = code == "F3"   ? tb_MiniGame.Get()
                                       : code == "F5" ? fp_MiniGame.Get()
                                                      : nullptr;
            // A tile whose minigame is not in the game reads its level 2 as a page, and
            // reading it completes the level as playing would.
            playsMinigame_ = root != nullptr;
            currentMiniGame = root != nullptr ? root->GetComponent<TypeCMiniGame>() : nullptr;
            if (TypeCMiniGame* game = currentMiniGame.Get()) {
                game->typeCContentUI = this;
            }
            if (playsMinigame_) {
                StartL2Content();
            }
            break;
        }
        case Kind::L3: {
            Set(titleText, OrPlaceholder(pd.lvl3_jHeader, "Level 3"));
            const Reward* reward = OwnedRewardOf(pd.code);
            Set(bodyText, reward != nullptr
                              ? "<b>" + reward->rewardName + "</b>\n" + reward->rewardDesc
                              : "Your reward for this tile appears here once it has arrived.");
            ShowCode(reward);
            break;
        }
        case Kind::GOODS:
            Set(titleText, OrPlaceholder(pd.lvl1_jHeader, tile.tileData.name.c_str()));
            Set(bodyText, OrPlaceholder(pd.lvl1_WriteUp.empty() ? pd.brandDesc : pd.lvl1_WriteUp,
                                        tile.tileData.item.empty() ? "Goods of the city."
                                                                   : tile.tileData.item.c_str()));
            break;
    }
}

void TileContentView::InitializeWithRewardOnly(const Reward& reward) {
    currentTile = nullptr;
    // The header names the brand behind the reward; a zone's reward names its zone on the top
    // bar, every other source leaves the bar bland.
    Set(headerText, !reward.brandName.empty() ? reward.brandName
                    : !reward.rwdTag.empty()  ? reward.rwdTag
                                              : std::string("Your reward"));
    if (NavigationManager* nav = NavigationManager::instance.Get()) {
        if (EqualsIgnoringCase(reward.source, "zone")) {
            nav->SetTopBarContentType(Enumerations::NavHeaderType::CONTENT, reward.rwdTag);
        } else {
            nav->SetTopBarContentType(Enumerations::NavHeaderType::BLAND, "");
        }
    }
    Set(titleText, reward.rewardName);
    Set(bodyText, reward.rewardDesc);
    ShowPicture(headerImg, PartnerPictures::RewardPicture(reward, nullptr));
    ShowCode(&reward);
}

void TileContentView::ShowCode(const Reward* reward) {
    // The code is a voucher for whoever holds it: it goes on the player's screen only, never
    // into the log.
    const bool hasCode = reward != nullptr && !reward->RedemptionCode().empty();
    Set(codeText, hasCode ? reward->RedemptionCode() : std::string());
    if (engine::GameObject* panel = codePanel.Get()) {
        panel->SetActive(hasCode);
    }
}

void TileContentView::StartL2Content() {
    if (kind == Kind::L2C) {
        ActivateMinigame();
    }
}

void TileContentView::BehindFader(std::function<void()> then) {
    engine::views::View* cover = fader.Get();
    if (cover == nullptr) {
        then();
        return;
    }
    cover->onShowFinished.SubscribeOnce([cover, then = std::move(then)] {
        then();
        cover->Hide();
    });
    cover->Show();
}

void TileContentView::ShowBoard(bool on) {
    for (const auto& part : boardParts) {
        if (engine::GameObject* o = part.Get()) {
            o->SetActive(on);
        }
    }
    if (NavigationManager* nav = NavigationManager::instance.Get()) {
        nav->gameObject().SetActive(on);
    }
}

void TileContentView::ActivateMinigame() {
    TypeCMiniGame* game = currentMiniGame.Get();
    if (game == nullptr) {
        engine::Log::Warning("No minigame for this tile's level-2 content");
        return;
    }
    BehindFader([this] {
        if (framework::BGMController* music = ctlr.Get()) {
            music->PauseCurrBGM();
        }
        TypeCMiniGame* shown = currentMiniGame.Get();
        if (shown == nullptr) {
            return;
        }
        shown->gameObject().SetActive(true);
        if (reports != nullptr && currentTile) {
            reports->TrackCustomPFEvent(
                Enumerations::CustomEventEnum::MINIGAME_START,
                {{"TileID", currentTile->tileData.code}, {"Level", std::string("L2")}});
        }
        ShowBoard(false);
    });
}

void TileContentView::DeactivateMinigame() {
    if (framework::BGMController* music = ctlr.Get()) {
        music->PlayFromBegining();
    }
    const std::string code = currentTile ? currentTile->tileData.code : std::string();
    if (code != "F3" && code != "F5") {
        BehindFader([] {});
        return;
    }
    BehindFader([this, code] {
        TypeCMiniGame* game = currentMiniGame.Get();
        if (code == "F5" && game != nullptr && game->handleExitGame) {
            game->handleExitGame();
        }
        if (game != nullptr) {
            game->gameObject().SetActive(false);
        }
        ShowBoard(true);
        currentMiniGame = nullptr;
        if (code == "F5") {
            engine().time().SetTimeScale(1);
        }
        SignalContentDone();
    });
}

void TileContentView::SetTileContentSeen() {
    if (auto* tile = dynamic_cast<CategoryTile*>(currentTile.Get())) {
        tile->isL2ContentSeen = true;
    }
}

void TileContentView::SignalContentDone() {
    if (kind == Kind::L2C && !playsMinigame_) {
        SetTileContentSeen();
    }
    // Leaving while a video plays stops it and brings back the music and the centre piece:
    // level 1 resumes the music, level 2 starts it again.
    StopRoutine(videoRoutine_);
    SwitchToFullscreenVideo(false);
    if (FullScreenMovie* movie = FullScreenMovie::instance.Get();
        movie != nullptr && movie->showing()) {
        movie->Abort();
    }
    if (engine::media::VideoPlayer* player = videoPlayer.Get();
        player != nullptr && player->isPlaying()) {
        player->Stop();
        if (framework::BGMController* music = ctlr.Get()) {
            kind == Kind::L1 ? music->ResumeCurrBgm() : music->PlayFromBegining();
        }
        SetCenterPieceShown(true);
        if (engine::ui::Image* surface = player->surface) {
            surface->color = VIDEO_BLACK;
        }
    }
    if (kind == Kind::L1) {
        if (NavigationManager* nav = NavigationManager::instance.Get()) {
            nav->isBackEnabled = true;
        }
    }
    if (engine::media::VideoPlayer* loop = devizozContent.Get()) {
        loop->Stop();
    }
    if (NavigationManager* nav = NavigationManager::instance.Get()) {
        nav->GoToPreviousScreen();
    }
    onContentDone.Raise();
}
