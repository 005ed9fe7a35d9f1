#include "game/screens/TileContentView.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/views/SoundPlayer.h"
#include "engine/views/View.h"
#include "game/board/BoardLinks.h"
#include "game/board/CategoryTile.h"
#include "game/board/Tile.h"
#include "game/board/ZoneCategoryTile.h"
#include "game/core/Enumerations.h"
#include "game/core/GameManager.h"
#include "game/minigames/TypeCMiniGame.h"
#include "game/minigames/framework/BGMController.h"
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

}  // namespace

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
}

void TileContentView::LoadContent(Tile& tile, const PartnerData& pd) {
    currentPD = pd;
    currentTile = tile;
    const std::string brand = pd.brandName.empty() ? tile.tileData.name : pd.brandName;
    Set(headerText, brand);
    switch (kind) {
        case Kind::L1:
            ShowPicture(headerImg, PartnerPictures::Level(tile, pd, 1));
            break;
        case Kind::L2A:
        case Kind::L2B:
        case Kind::L2C:
            ShowPicture(headerImg, PartnerPictures::Level(tile, pd, 2));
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
        const bool zone = dynamic_cast<const ZoneCategoryTile*>(&tile) != nullptr;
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
    if (NavigationManager* nav = NavigationManager::instance.Get()) {
        nav->GoToPreviousScreen();
    }
    onContentDone.Raise();
}
