#pragma once
// The token selection view: every token design of the content, free tokens in one row and
// premium tokens (bought with money) in the other. A tap on a usable token asks for
// confirmation and makes it the active token; a premium token not yet owned offers itself
// for its price. A new player sees the view once by itself (no way back), followed by the
// tutorial; opened again later, it is pushed on the navigation stack with its back button.
//
// FirstTokenScreenHandler lives on the view's object and makes one TokenSelectUIItem per
// token (children of its rows, named by token slug) on the first record load. It owns those
// entries; the rows, the back button and the popups are the scene's.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"
#include "game/content/TokenData.h"
#include "game/screens/ViewNames.h"
#include "game/tile_events/PopupNames.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace engine::views {
class PopupManager;
}
class FirstTokenScreenHandler;
class MainBoardUIController;

class TokenSelectUIItem : public engine::Component {
public:
    engine::Handle<engine::ui::Image> tokenImg;
    engine::Handle<engine::ui::Text> buyBtnText;  // premium entries only
    engine::Handle<engine::ui::Button> button;
    engine::Handle<FirstTokenScreenHandler> tokenHandler;
    std::string tknSlug;

    void InitFromTokenData(const TokenData& td);
    void UpdatePremTokenState();

private:
    void OnTap(std::function<void()> action);
    TokenData data_;
};

class FirstTokenScreenHandler : public engine::Component {
public:
    static constexpr const char* VIEW_GROUP = view_names::NAVIGATION;
    static constexpr const char* VIEW_NAME = view_names::TOKEN_SELECT;
    static constexpr const char* CONFIRM_POPUP = "Confirm Token Pick";
    static constexpr const char* BUY_POPUP = "Confirm Buy Token";
    static constexpr const char* NEW_TOKEN_POPUP = "New Token";
    static constexpr const char* NO_MONEY_POPUP = popup_names::NO_MONEY;

    engine::Handle<engine::GameObject> freeTokensLG;
    engine::Handle<engine::GameObject> premTokensLG;
    engine::Handle<engine::GameObject> backButton;
    engine::Handle<MainBoardUIController> hud;
    engine::views::PopupManager* popups = nullptr;
    // Builds an entry's look under a row; returns the entry (the handler sets it up).
    std::function<TokenSelectUIItem&(engine::GameObject& row, const TokenData& td)> makeEntry;
    // The board token's look (the token on the board reads the record when it draws).
    std::function<void()> updateTokenAppearance;
    bool isFirstTime = true;

    void OpenSelectTokenView(bool ft);
    void SelectToken(const TokenData& td);
    void PromptBuyToken(const TokenData& td);
    void AttemptToBuyToken(const TokenData& td);
    void InitTokens();
    const std::vector<engine::Handle<TokenSelectUIItem>>& entries() const { return entries_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UseToken(const std::string& slug);

    std::vector<engine::Handle<TokenSelectUIItem>> entries_;
    engine::ScopedSubscription<> loadedToken_;
    engine::ScopedSubscription<> showToken_;
    bool built_ = false;
};
