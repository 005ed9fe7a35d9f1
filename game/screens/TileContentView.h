#pragma once
// A tile's content screen: level 1 ("L1 Content"), level 2 in its three forms ("Type-A L2
// Content", "Type-B L2 Content", "Type-C L2 Content"), level 3 ("L3 Content", the reward and
// how to use it) and the goods tile's screen ("Good Tile Content"). Each shows the partner's
// header (brand name) and the level's write-up; its close button goes back to the journey and
// then raises `onContentDone`. The level-3 screen shows the reward the player won on the tile
// (or any single reward, from the rewards list or a chance prize) with the panel through which
// it is used: the code panel (the code large enough for staff to read off the player's screen)
// or the swipe panel, chosen by the reward's mechanic; the tiles with two rewards (a
// new-player part and a main part) show both in panels of their own, and a few partner
// rewards have a panel of their own kind or none. The type-C level-2 screen is a minigame instead:
// loading it covers the screen with the fader, hides the board and its canvases, shows the tile's
// minigame root and reports MINIGAME_START; the minigame marks the content seen
// (`SetTileContentSeen`) and leaves through `DeactivateMinigame`, which restores the board behind
// the fader, restarts the board's music, sets the time scale back to 1 and returns to the journey.
// The type-C level 2 of a tile whose minigame is not in the game is read as a page: leaving it
// marks the level's content seen, as playing the minigame would.
//
// Videos: level 1 of a zone tile of content type "video" plays its film in the page (the back
// function is off until it ends), type B plays its film through the full-screen movie player
// (or in the page without it) and then returns to the journey, and tile "S8" loops its film
// in place of the picture whatever its type. A video pauses the board's music and hides the
// board's centre piece; its end (or leaving the page) brings both back: level 1 resumes the
// music, level 2 restarts it. A tap on a page's video shows it full screen, a second tap
// brings it back. Each start reports VIDEO_START. It lives on its view's object and owns
// nothing.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "game/content/TileData.h"
#include "game/player/Reward.h"
#include "game/screens/PartnerLinkButtons.h"

namespace engine::views {
class View;
}
namespace engine::media {
class VideoPlayer;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace framework {
class BGMController;
}
class GameReports;
class RewardUseUIController;
class Tile;
class TypeCMiniGame;
class PartnerContentLayoutController;

class TileContentView : public engine::Component {
public:
    using OnTileContentDone = engine::Event<>;

    enum class Kind : std::uint8_t { L1, L2A, L2B, L2C, L3, GOODS };
    // The clear button over a page's video that takes its taps.
    static constexpr const char* VIDEO_TAP = "Video Tap";

    Kind kind = Kind::L1;
    engine::Handle<engine::ui::Text> headerText;
    engine::Handle<engine::ui::Text> titleText;
    engine::Handle<engine::ui::Text> bodyText;
    engine::Handle<engine::ui::Image> headerImg;
    // Fits the picture's frame to the picture.
    engine::Handle<PartnerContentLayoutController> layoutCtrller;
    engine::Handle<engine::ui::Button> closeButton;
    // Level 3 only: the use panels. The code panel (`codePanel` is its object, `codeText` its
    // code) for UNIVERSAL and UNIQUE rewards, the swipe panel for SWIPE ones, and
    // `multiRewards`, which holds two more panels for the tiles with two rewards. The terms and
    // the write-up's card, which some rewards hide.
    engine::Handle<RewardUseUIController> codeCtrller;
    engine::Handle<RewardUseUIController> swipeCtrller;
    engine::Handle<engine::GameObject> multiRewards;
    std::array<engine::Handle<RewardUseUIController>, 2> multiPanels;
    engine::Handle<engine::ui::Text> tncText;
    engine::Handle<engine::GameObject> descriptionCard;
    engine::Handle<engine::GameObject> codePanel;
    // Levels 1 and 2 (types A and B): shown while the level's quiz is still to be answered.
    engine::Handle<engine::GameObject> contentUpgradePrompt;
    engine::Handle<engine::ui::Text> codeText;

    // Levels 1 and 2: the partner's links.
    PartnerLinkButtons links;
    // Type C only: the minigames' roots by tile ("F5" the delivery ride, "F3" the kopi
    // game), what hides while one runs, the cover over the switch, the board's music and the
    // reports.
    engine::Handle<engine::GameObject> fp_MiniGame, tb_MiniGame;
    engine::Handle<TypeCMiniGame> currentMiniGame;
    std::vector<engine::Handle<engine::GameObject>> boardParts;
    engine::Handle<engine::views::View> fader;
    engine::Handle<framework::BGMController> ctlr;
    GameReports* reports = nullptr;

    // Level 1 and type B: the page's video (its surface stands where the picture is); type A:
    // the looping video of tile "S8". The folder of the built-in videos.
    engine::Handle<engine::media::VideoPlayer> videoPlayer;
    engine::Handle<engine::media::VideoPlayer> devizozContent;
    std::filesystem::path mediaFolder;
    // Type B plays through the full-screen movie player rather than in the page.
    bool useNativeVideoPlayer = true;
    std::string videoFileName = "Placeholder Video.mp4";
    bool isVideoFinished = false;
    bool isFullscreenNow = false;

    PartnerData currentPD;
    engine::Handle<Tile> currentTile;
    OnTileContentDone onContentDone;

    void LoadContent(Tile& tile, const PartnerData& pd);
    // Level 3: the reward the player owns for the shown tile, with its panels.
    void InitializeWithReward();
    // The level-3 screen on a reward alone (from the rewards list, a chance prize).
    void InitializeWithRewardOnly(const Reward& reward);
    void SignalContentDone();
    // Type C: the level-2 content counts as seen (the minigame calls it once played).
    void SetTileContentSeen();

    // Type C: the tile's minigame shown in place of the board behind the fader, and left.
    void StartL2Content();
    void SwitchToFullscreenVideo(bool toFull);
    void VideoEndHandler();
    // The page's video now playing, if any (level 1, type B in the page, the S8 loop).
    engine::media::VideoPlayer* PlayingVideo() const;
    void ActivateMinigame();
    void DeactivateMinigame();

protected:
    void Awake() override;

private:
    engine::Routine PlayVideoPlayer();
    engine::Routine PlayVideoNative();
    // Shows the page's video in place of its picture (or the picture again).
    void ShowVideo(engine::media::VideoPlayer* player, bool on);
    void PauseBGM();
    void SetCenterPieceShown(bool on);
    void ReportVideoStart();
    engine::RoutineHandle videoRoutine_;
    // Runs `then` once the fader has covered the screen (at once without a fader).
    void BehindFader(std::function<void()> then);
    void ShowBoard(bool on);
    // Type C: whether the shown tile's level 2 is a minigame the player plays; without one the
    // page itself completes the level when the player leaves it.
    bool playsMinigame_ = false;
    // Level 3: which panels show (a hidden code panel keeps no code on it), the write-up and
    // the terms, the reward's texts and picture, and the panel chosen by the mechanic.
    void ShowPanels(bool code, bool swipe, bool multi);
    void ShowWriteUp(bool description, bool showTerms, const std::string& terms = {});
    void ShowTexts(const Reward& reward);
    void ChooseByMechanic(const Reward& reward);
    void ShowSwipePanel(const Reward& reward);
    // The two-reward tiles: the new-player part and the main part in panels of their own.
    // `byKey` places them by their keys (the tile's own screen), else in the stored order.
    void ShowTwoRewards(const std::string& tileCode, bool byKey);
};
