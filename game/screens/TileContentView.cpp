/*
 * Fills one content page for a tile or a single reward and runs it until the player leaves.
 * LoadContent stores the tile and partner, ends the previous page's film, then makes two passes
 * over `kind`: one picks picture or film, the other writes the texts, starts a minigame or hands
 * over to the reward methods. Those hide and show the use panels through ShowPanels before filling
 * them. Film routines, VideoEndHandler and the tap buttons share `isVideoFinished` and
 * `isFullscreenNow`. SignalContentDone is the common way out: it undoes what a running film
 * changed, navigates back and raises `onContentDone`.
 */
#include "game/screens/TileContentView.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string_view>
#include <vector>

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
#include "game/content/Enumerations.h"
#include "game/content/SoundNames.h"
#include "game/core/GameManager.h"
#include "game/minigames/TypeCMiniGame.h"
#include "game/minigames/framework/BGMController.h"
#include "game/screens/FullScreenMovie.h"
#include "game/screens/NavigationManager.h"
#include "game/screens/PartnerContentLayoutController.h"
#include "game/screens/PartnerPictures.h"
#include "game/screens/RewardUseUIController.h"

namespace {

// An empty handle is skipped, so a page without one of the labels can still run the shared text
// code.
void Set(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) {
        t->SetText(text);
    }
}

// Every reward the player holds for a tile, in the stored order.
std::vector<const Reward*> OwnedRewardsOf(const std::string& tileCode) {
    // The result holds addresses rather than copies, so use it within the call that asked for it
    // and do not keep it across a change to the inventory.
    std::vector<const Reward*> found;
    const GameManager* gm = GameManager::instance.Get();
    // Without a game manager or a loaded player the list is empty, which callers treat the same as
    // owning no reward for the tile.
    if (gm == nullptr || !gm->currentPD) {
        return found;
    }
    for (const Reward& r : gm->currentPD->inventory().rewardsOwned()) {
        if (r.tileCode == tileCode) {
            found.push_back(&r);
        }
    }
    return found;
}

// Compares whole keys, case included; `Keys` may be any range of string views, so lists of
// different lengths share this one function.
template <typename Keys>
bool OneOf(std::string_view key, const Keys& keys) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// The tiles with two rewards, their new-player parts and their main parts.
constexpr std::array<std::string_view, 2> PROMO_KEYS = {"RaredaverFood_Promo",
                                                        "RaredaverGood_Promo"};
// ShowTwoRewards searches these two lists separately: a PROMO_KEYS match goes to the first panel
// and a MAIN_PART_KEYS match to the second. A new key belongs in the list of the panel it should
// appear in.
constexpr std::array<std::string_view, 4> MAIN_PART_KEYS = {"RaredaverFoodB1", "RaredaverFoodB2",
                                                            "RaredaverGoodB1", "RaredaverGoodB2"};
// These two codes send a reward to ShowTwoRewards before its key or mechanic is looked at, both on
// the tile's own page and on the reward-only page.
bool HasTwoRewards(std::string_view tileCode) {
    return tileCode == "F5" || tileCode == "G6";
}

// Rewards redeemed in front of staff whatever their mechanic says.
constexpr std::array<std::string_view, 4> SWIPE_KEYS = {
    "DiviruzL3R_DiviruzL3R_G8_Universal", "DiviruzL3R_FA6_Universal_Desc",
    "Diviruz_SubZone_Universal_Desc", "DevizozL3RUniversal"};
// A reward that is its own description, with nothing to use.
constexpr std::string_view NO_PANEL_KEY = "ZeroDeruzL3R_Universal";

// The fitter runs after the new sprite is set because it is handed the image itself and has to
// work from the new picture. Leaving out `layout` sets the sprite without any fitting.
void ShowPicture(const engine::Handle<engine::ui::Image>& image, engine::SpriteRef sprite,
                 const engine::Handle<PartnerContentLayoutController>& layout = {}) {
    if (engine::ui::Image* picture = image.Get()) {
        picture->sprite = std::move(sprite);
        if (const PartnerContentLayoutController* fit = layout.Get()) {
            fit->AdjustImageAspectFitter(*picture);
        }
    }
}

// The size test must come first: std::equal is given no end for `b` and would read past a shorter
// one. The casts to unsigned char are needed because std::tolower is undefined for negative char
// values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string OrPlaceholder(const std::string& text, const char* fallback) {
    return text.empty() ? std::string(fallback) : text;
}

// Accepts null so that callers can test the player and its surface in a single step.
engine::ui::Image* SurfaceOf(engine::media::VideoPlayer* player) {
    return player != nullptr ? player->surface : nullptr;
}

// The surface fades to white when a page film starts and to black when it ends; the S8 loop and an
// early exit set the colour at once instead.
constexpr engine::Color VIDEO_WHITE{1, 1, 1, 1};
constexpr engine::Color VIDEO_BLACK{0, 0, 0, 1};
constexpr double VIDEO_FADE_SECONDS = 0.5;

}  // namespace

// The page video is asked first, then the loop. A player that exists but stands still does not
// count, so the result is null between films.
engine::media::VideoPlayer* TileContentView::PlayingVideo() const {
    for (engine::media::VideoPlayer* p : {videoPlayer.Get(), devizozContent.Get()}) {
        if (p != nullptr && p->isPlaying()) {
            return p;
        }
    }
    return nullptr;
}

// Player and picture are switched as opposites: turning one on turns the other off. A null player
// changes nothing, the picture included, so a page without a video keeps its picture as it was.
void TileContentView::ShowVideo(engine::media::VideoPlayer* player, bool on) {
    if (player == nullptr) {
        return;
    }
    // Stopped while its object is still active; the deactivation follows below.
    if (!on) {
        player->Stop();
    }
    player->gameObject().SetActive(on);
    // The picture goes with its frame, so the film takes the picture's place.
    if (engine::ui::Image* picture = headerImg.Get()) {
        engine::Transform* parent = picture->transform().parent();
        // When the picture's parent has a name ending in " Frame", as in "Header Frame", the whole
        // frame is switched so that no empty border stays behind. Otherwise just the picture's own
        // object is switched. Renaming a frame in the scene therefore changes what gets hidden.
        const bool framed = parent != nullptr && parent->gameObject().name().ends_with(" Frame");
        (framed ? parent->gameObject() : picture->gameObject()).SetActive(!on);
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

// Plays `videoFileName` in the page and waits for its end. The caller must have activated the
// player with ShowVideo and set the file name. Going back is blocked on level 1 from before Play
// until the end, so each way out of this routine has to enable it again; if the routine is stopped
// from outside, SignalContentDone does that instead.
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
    // Cleared before playing, since a true left from an earlier film would end the wait below at
    // once.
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
    // Reached once the player is really running, so a film that fails to start is not reported and
    // leaves the music and the centre piece alone.
    ReportVideoStart();
    PauseBGM();
    SetCenterPieceShown(false);
    if (engine::ui::Image* surface = SurfaceOf(player)) {
        engine::ColorTo(*surface, VIDEO_WHITE, VIDEO_FADE_SECONDS);
    }
    // VideoEndHandler does the actual clean-up and sets the flag; the routine merely watches the
    // flag. The subscription is scoped to this one film, so replaying the page does not pile up
    // handlers.
    auto ended = player->loopPointReached.SubscribeScoped(
        [this](engine::media::VideoPlayer&) { VideoEndHandler(); });
    co_await engine::WaitUntil([this] { return isVideoFinished; });
    isVideoFinished = false;
    ended.Reset();
    if (levelOne) {
        // Looked up afresh because the wait spans many frames and the pointer taken at the start
        // may no longer hold.
        if (NavigationManager* n = NavigationManager::instance.Get()) {
            n->isBackEnabled = true;
        }
    }
}

// Type B's film in the full-screen movie player. After a half-second pause it plays to the end,
// restarts the music and leaves the page by itself. Without a movie player it ends quietly and the
// page stays open with its picture and text.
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
    // Must stay the last step: SignalContentDone stops `videoRoutine_`, which is this very
    // routine.
    SignalContentDone();
}

// Puts the page back after its film: releases the waiting routine through the flag, stops the
// player, brings back music and centre piece, fades the surface and leaves full screen. Level 1
// picks the music up where it paused; the other kinds start it from the beginning.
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

// Going full screen mirrors whichever page video is playing and does nothing when none is. Going
// back acts just when this view started the mirror, so the call is harmless on pages that never
// went full screen, and both exit paths make it without checking.
void TileContentView::SwitchToFullscreenVideo(bool toFull) {
    FullScreenMovie* movie = FullScreenMovie::instance.Get();
    if (movie == nullptr) {
        return;
    }
    if (toFull) {
        if (engine::media::VideoPlayer* playing = PlayingVideo()) {
            // The callback lets the movie player clear the flag when the mirror ends on its side;
            // otherwise the next tap would try to close a mirror that is already gone.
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
        // Links are cleared once the hide has finished rather than when it starts, so the buttons
        // do not vanish while the page is still on screen.
        view->onHideFinished.Subscribe([this] { links.Clear(); });
    }
    if (engine::ui::Button* b = closeButton.Get()) {
        b->onClick.Subscribe([this] {
            engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::BUTTON_BACK);
            SignalContentDone();
        });
    }
    for (engine::media::VideoPlayer* player : {videoPlayer.Get(), devizozContent.Get()}) {
        if (player == nullptr) {
            continue;
        }
        // The tap button is found by its name, VIDEO_TAP, among the player's children. A player
        // without that child still plays but cannot be tapped to full screen.
        engine::Transform* cover = player->transform().Find(VIDEO_TAP);
        if (auto* tap = cover != nullptr ? cover->gameObject().GetComponent<engine::ui::Button>()
                                         : nullptr) {
            tap->onClick.Subscribe([this] { SwitchToFullscreenVideo(!isFullscreenNow); });
        }
    }
}

// Order matters here: the old film is stopped and both players are hidden, which brings the
// picture back, before `kind` decides what to show. The page can therefore be loaded again for
// another tile without traces of the last film.
void TileContentView::LoadContent(Tile& tile, const PartnerData& pd) {
    currentPD = pd;
    currentTile = tile;
    const std::string brand = pd.brandName.empty() ? tile.tileData.name : pd.brandName;
    Set(headerText, brand);
    // Stopped first, so that a routine from the previous tile cannot wake up and act on the new
    // page.
    StopRoutine(videoRoutine_);
    ShowVideo(videoPlayer.Get(), false);
    ShowVideo(devizozContent.Get(), false);
    const bool zone = dynamic_cast<const ZoneCategoryTile*>(&tile) != nullptr;
    switch (kind) {
        case Kind::L1:
            ShowPicture(headerImg, PartnerPictures::Level(tile, pd, 1), layoutCtrller);
            // A level 1 film needs a zone tile, the type "video" and a player; any other case
            // keeps the picture already set. The film shares the picture's base name, so an
            // `lvl1_ImgSrc` of "park" plays "park.mp4".
            if (zone && pd.type == "video" && videoPlayer) {
                videoFileName = pd.lvl1_ImgSrc + ".mp4";
                ShowVideo(videoPlayer.Get(), true);
                videoRoutine_ = StartRoutine(PlayVideoPlayer());
            }
            break;
        case Kind::L2A:
        case Kind::L2B:
        case Kind::L2C:
            ShowPicture(headerImg, PartnerPictures::Level(tile, pd, 2), layoutCtrller);
            // Tested before the type B case, so an S8 page of type B loops its film in the page
            // and does not start the full-screen one. No routine runs for the loop, hence there is
            // no end to wait for, and the music keeps playing.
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
                // Without a content source the placeholder film is played, since appending to an
                // empty name would give just ".mp4".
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
        case Kind::L3:
            ShowPicture(headerImg, PartnerPictures::Level(tile, pd, 3), layoutCtrller);
            break;
        case Kind::GOODS:
            ShowPicture(headerImg, PartnerPictures::Goods(pd), layoutCtrller);
            break;
    }
    // Level 3 and goods pages show no partner links, so `links` is left alone for them.
    if (kind != Kind::L3 && kind != Kind::GOODS) {
        links.Set(pd);
    }
    // The prompt that this level's quiz is still open: level 1 and the picture and film forms
    // of level 2 (a zone tile has no quiz).
    if (engine::GameObject* prompt = contentUpgradePrompt.Get()) {
        // The prompt starts out closed and opens when the level names a quiz that is not yet done.
        // With a quiz id set and `isL1QuizDone` false, level 1 shows it; an empty id, a zone tile
        // or a tile that is no CategoryTile hides it. It is set either way, so nothing carries
        // over from the last tile.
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
            // Three steps: the level's own write-up, then the brand description, then the stock
            // sentence.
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
            // Reset on every type C load, so a tile without a minigame does not keep the previous
            // tile's game.
            currentMiniGame = root != nullptr ? root->GetComponent<TypeCMiniGame>() : nullptr;
            if (TypeCMiniGame* game = currentMiniGame.Get()) {
                // Gives the game its way back to this page, and must be set before StartL2Content
                // brings the game up.
                game->typeCContentUI = this;
            }
            if (playsMinigame_) {
                StartL2Content();
            }
            break;
        }
        case Kind::L3:
            // The reward's own picture and texts replace the level 3 picture set above when the
            // player owns one.
            InitializeWithReward();
            break;
        case Kind::GOODS:
            Set(titleText, OrPlaceholder(pd.lvl1_jHeader, tile.tileData.name.c_str()));
            Set(bodyText, OrPlaceholder(pd.lvl1_WriteUp.empty() ? pd.brandDesc : pd.lvl1_WriteUp,
                                        tile.tileData.item.empty() ? "Goods of the city."
                                                                   : tile.tileData.item.c_str()));
            break;
    }
}

// Builds level 3 from what the player owns for the tile, taking the first stored reward unless the
// tile has two. The code decides whether terms show, and the key can override the mechanic. For
// example, on G8 the key "DiviruzL3R_DiviruzL3R_G8_Universal" gets the swipe panel even if its
// mechanic says UNIVERSAL, while another key there follows its mechanic.
void TileContentView::InitializeWithReward() {
    const std::string code = currentTile ? currentTile->tileData.code : currentPD.code;
    const std::vector<const Reward*> owned = OwnedRewardsOf(code);
    // Nothing owned yet is a normal state: all panels are hidden, which also wipes their codes,
    // and a waiting message stands in for the reward.
    if (owned.empty()) {
        ShowPanels(false, false, false);
        ShowWriteUp(true, false);
        Set(titleText, OrPlaceholder(currentPD.lvl3_jHeader, "Level 3"));
        Set(bodyText, "Your reward for this tile appears here once it has arrived.");
        return;
    }
    if (HasTwoRewards(code)) {
        ShowTwoRewards(code, true);
        return;
    }
    const Reward& reward = *owned.front();
    ShowPicture(headerImg, PartnerPictures::RewardPicture(reward, &currentPD), layoutCtrller);
    ShowTexts(reward);
    if (code == "G8" || code == "FA6") {
        ShowWriteUp(true, true, reward.TnC);
        if (OneOf(reward.rewardKey,
                  std::array<std::string_view, 2>{"DiviruzL3R_DiviruzL3R_G8_Universal",
                                                  "DiviruzL3R_FA6_Universal_Desc"})) {
            ShowSwipePanel(reward);
        } else {
            ChooseByMechanic(reward);
        }
    } else if (code == "FA7") {
        ShowWriteUp(true, false);
        if (reward.rewardKey == NO_PANEL_KEY) {
            ShowPanels(false, false, false);
        } else {
            ChooseByMechanic(reward);
        }
    } else if (code == "S8" && reward.rewardKey == "DevizozL3RUniversal") {
        ShowWriteUp(true, false);
        ShowSwipePanel(reward);
    } else {
        ShowWriteUp(true, true, reward.TnC);
        ChooseByMechanic(reward);
    }
}

// Shows a reward without a tile. Clearing `currentTile` keeps the last visited tile from being
// marked or reported on behalf of this page. Texts, picture and panel come from the reward, with
// its definition as a fallback for the terms.
void TileContentView::InitializeWithRewardOnly(const Reward& reward) {
    currentTile = nullptr;
    engine::Log::Info("Reward Key: " + reward.rewardKey);
    const GameManager* gm = GameManager::instance.Get();
    const RewardData definition =
        gm != nullptr ? gm->gameData().FindRewardDataByKey(reward.rewardKey) : RewardData{};
    Set(headerText, !reward.brandName.empty() ? reward.brandName
                    : !reward.rwdTag.empty()  ? reward.rwdTag
                                              : std::string("Your reward"));
    // The source says where the picture comes from and how the top bar reads: a zone's reward
    // names its zone there, the others leave it bland. A source the game does not know
    // changes neither.
    NavigationManager* nav = NavigationManager::instance.Get();
    const bool zone = EqualsIgnoringCase(reward.source, "zone");
    // "L3" must match exactly, while the other sources ignore case. So "Zone" gives a CONTENT bar
    // reading the reward's tag, "STORE" gives a BLAND bar with no text, and "gift" leaves both bar
    // and picture as they are.
    const bool known =
        reward.source == "L3" || zone || EqualsIgnoringCase(reward.source, "chance") ||
        EqualsIgnoringCase(reward.source, "store") || EqualsIgnoringCase(reward.source, "shop");
    if (reward.source == "L3" && gm != nullptr) {
        currentPD = gm->gameData().FindPartnerDataByCode(reward.tileCode);
    }
    if (known) {
        if (nav != nullptr) {
            nav->SetTopBarContentType(
                zone ? Enumerations::NavHeaderType::CONTENT : Enumerations::NavHeaderType::BLAND,
                zone ? reward.rwdTag : std::string());
        }
        ShowPicture(headerImg, PartnerPictures::RewardPicture(reward, nullptr), layoutCtrller);
    }
    // A reference into either `reward` or the local `definition`, so it is good until this method
    // returns. The reward's own terms win over the definition's.
    const std::string& terms = !reward.TnC.empty() ? reward.TnC : definition.tnc;
    // The two-reward test comes first because those tiles use the pair of panels whatever the key;
    // next come the keys with a fixed layout, and the mechanic decides what remains.
    if (HasTwoRewards(reward.tileCode)) {
        ShowTwoRewards(reward.tileCode, false);
    } else if (OneOf(reward.rewardKey, SWIPE_KEYS)) {
        ShowWriteUp(true, true, terms);
        ShowTexts(reward);
        ShowSwipePanel(reward);
    } else if (reward.rewardKey == NO_PANEL_KEY) {
        ShowWriteUp(true, false);
        ShowTexts(reward);
        ShowPanels(false, false, false);
    } else {
        ShowWriteUp(true, true, terms);
        ShowTexts(reward);
        ChooseByMechanic(reward);
    }
}

// Sets the use panels as a whole, so callers pass the full state and need not hide the previous
// one. Call it before filling a panel: hiding one clears its code.
void TileContentView::ShowPanels(bool code, bool swipe, bool multi) {
    auto show = [](const engine::Handle<RewardUseUIController>& panel, bool on) {
        RewardUseUIController* p = panel.Get();
        if (p == nullptr) {
            return;
        }
        // The code is a voucher for whoever holds it: a panel put away keeps none on it.
        if (!on) {
            Set(p->codeText, "");
        }
        p->gameObject().SetActive(on);
    };
    show(codeCtrller, code);
    show(swipeCtrller, swipe);
    if (engine::GameObject* holder = multiRewards.Get()) {
        holder->SetActive(multi);
    }
    // When the pair is wanted, its two panels are left for ShowTwoRewards, which switches each
    // according to whether a reward landed there.
    if (!multi) {
        for (const auto& panel : multiPanels) {
            show(panel, false);
        }
    }
}

void TileContentView::ShowWriteUp(bool description, bool showTerms, const std::string& terms) {
    if (engine::GameObject* card = descriptionCard.Get()) {
        card->SetActive(description);
    }
    // The label is emptied as well as hidden, so terms of an earlier reward do not linger. Terms
    // that are wanted but empty hide the label too.
    Set(tncText, showTerms ? terms : std::string());
    if (engine::ui::Text* t = tncText.Get()) {
        t->gameObject().SetActive(showTerms && !terms.empty());
    }
}

void TileContentView::ShowTexts(const Reward& reward) {
    Set(titleText, reward.rewardName);
    Set(bodyText, reward.rewardDesc);
}

void TileContentView::ChooseByMechanic(const Reward& reward) {
    // A mechanic the game does not know is read as UNIVERSAL: the code panel.
    if (EqualsIgnoringCase(reward.mechanic, "SWIPE")) {
        ShowSwipePanel(reward);
        return;
    }
    ShowPanels(true, false, false);
    if (RewardUseUIController* panel = codeCtrller.Get()) {
        panel->InitializeWithReward(reward);
    }
}

void TileContentView::ShowSwipePanel(const Reward& reward) {
    ShowPanels(false, true, false);
    if (RewardUseUIController* panel = swipeCtrller.Get()) {
        panel->InitializeWithReward(reward);
    }
}

// Index 0 of `placed` is the new-player panel and index 1 the main one. Rewards are first assigned
// to those places, then the loop at the end fills or hides each panel.
void TileContentView::ShowTwoRewards(const std::string& tileCode, bool byKey) {
    const std::vector<const Reward*> owned = OwnedRewardsOf(tileCode);
    ShowPanels(false, false, true);
    ShowWriteUp(false, false);
    if (owned.empty()) {
        return;
    }
    ShowPicture(headerImg, PartnerPictures::RewardPicture(*owned.front(), nullptr), layoutCtrller);
    Set(titleText, "Congratulations, you have unlocked these raredaver rewards!");
    std::array<const Reward*, 2> placed{};
    if (owned.size() == 1) {
        engine::Log::Info("Found 1 raredaver reward.....");
        // A lone reward goes to the second panel whatever its key, and the first one is hidden.
        placed[1] = owned.front();
    } else {
        engine::Log::Info("Found 2 raredaver rewards!");
        if (byKey) {
            auto firstOf = [&owned](const auto& keys) -> const Reward* {
                for (const Reward* r : owned) {
                    if (OneOf(r->rewardKey, keys)) {
                        return r;
                    }
                }
                return nullptr;
            };
            // The stored order does not matter here: owning "RaredaverFoodB1" and then
            // "RaredaverFood_Promo" still puts the promo part first.
            placed = {firstOf(PROMO_KEYS), firstOf(MAIN_PART_KEYS)};
            // A part whose key is of neither list (the main part's universal code) takes the
            // panel its partner left free, so no panel stands empty while a reward goes unshown.
            for (const Reward*& slot : placed) {
                if (slot != nullptr) {
                    continue;
                }
                for (const Reward* r : owned) {
                    // Compares addresses, not keys, so two stored rewards with the same key count
                    // as two. `slot` refers into `placed`, so a fill is seen by the next round:
                    // with two unlisted rewards X and Y, the first slot takes X and the second
                    // then skips X and takes Y.
                    if (r != placed[0] && r != placed[1]) {
                        slot = r;
                        break;
                    }
                }
            }
        } else {
            placed = {owned[0], owned[1]};
        }
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        RewardUseUIController* panel = multiPanels[i].Get();
        if (panel == nullptr) {
            continue;
        }
        // The code is wiped before the panel is hidden, keeping the same rule as ShowPanels.
        if (placed[i] == nullptr) {
            Set(panel->codeText, "");
            panel->gameObject().SetActive(false);
            continue;
        }
        panel->gameObject().SetActive(true);
        panel->InitializeWithReward(*placed[i]);
    }
}

void TileContentView::StartL2Content() {
    if (kind == Kind::L2C) {
        ActivateMinigame();
    }
}

// With a fader `then` runs later, after this call has returned, so callbacks must capture by value
// whatever they need from the caller's locals. Without one it runs before the call returns.
void TileContentView::BehindFader(std::function<void()> then) {
    engine::views::View* cover = fader.Get();
    if (cover == nullptr) {
        then();
        return;
    }
    // Subscribed before Show so the finish cannot be missed, and just once so that a later use of
    // the fader does not run this step again. Hide follows `then`, which keeps the swap itself out
    // of sight.
    cover->onShowFinished.SubscribeOnce([cover, then = std::move(then)] {
        then();
        cover->Hide();
    });
    cover->Show();
}

// The navigation object goes along with the board parts, so it has to be shown again before
// anything navigates.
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

// Needs `currentMiniGame`, which LoadContent sets. The game is checked here to avoid covering the
// screen for nothing, and again under the cover because the handle may have emptied in between.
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
    // Copied now because the work below runs later, once the cover is up.
    const std::string code = currentTile ? currentTile->tileData.code : std::string();
    if (code != "F3" && code != "F5") {
        BehindFader([] {});
        return;
    }
    BehindFader([this, code] {
        TypeCMiniGame* game = currentMiniGame.Get();
        // The ride's exit hook runs while its object is still active, and is called only if one
        // was set.
        if (code == "F5" && game != nullptr && game->handleExitGame) {
            game->handleExitGame();
        }
        if (game != nullptr) {
            game->gameObject().SetActive(false);
        }
        // The board and navigation come back before SignalContentDone, which uses the navigation
        // manager to go to the previous screen.
        ShowBoard(true);
        currentMiniGame = nullptr;
        if (code == "F5") {
            engine().time().SetTimeScale(1);
        }
        SignalContentDone();
    });
}

// An empty handle or a tile that is no CategoryTile fails the cast, and nothing is marked.
void TileContentView::SetTileContentSeen() {
    if (auto* tile = dynamic_cast<CategoryTile*>(currentTile.Get())) {
        tile->isL2ContentSeen = true;
    }
}

// Can be reached from the close button, the end of a type B film or a minigame's exit, so each
// step checks whether there is anything to undo. A type C page read as text is marked seen first;
// for a played minigame that mark is left to the game.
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
    // Skipped if the film has already ended, because VideoEndHandler has then restored music and
    // centre piece; doing it again would restart the music on level 2.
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
    // The film routine was stopped above and can no longer lift its own block on going back, so it
    // is lifted here.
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
