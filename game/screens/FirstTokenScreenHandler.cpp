/*
 * Builds the token entries once from the game content and routes each tap either to a confirmation
 * or, for a premium token the player lacks, to a purchase. An entry's button holds one action at a
 * time, which switches from buying to selecting once the record's inventory lists the token.
 * Popups are shared between tokens, so their pictures and button actions are set again before each
 * showing. Choosing and buying both end in the current player record, and entries are refreshed
 * after a purchase and whenever the view starts to show.
 */
#include "game/screens/FirstTokenScreenHandler.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/views/Popup.h"
#include "engine/views/PopupManager.h"
#include "engine/views/View.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartupHandler.h"
#include "game/play/MainBoardUIController.h"
#include "game/play/TokenPicture.h"
#include "game/screens/NavigationManager.h"

using Enumerations::ResourceType;

namespace {

// Ownership is read from the record's inventory on each call, never cached in an entry. Without a
// game manager or a loaded record the answer is false, so a premium token is then offered for
// sale.
bool Owns(const std::string& slug) {
    const GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr || !gm->currentPD) {
        return false;
    }
    const auto& owned = gm->currentPD->inventory().tokensOwned();
    return std::find(owned.begin(), owned.end(), slug) != owned.end();
}

}  // namespace

void TokenSelectUIItem::OnTap(std::function<void()> action) {
    engine::ui::Button* b = button.Get();
    if (b == nullptr) {
        return;
    }
    // The former action must go first: an entry that changes from buying to selecting would
    // otherwise do both on one tap.
    b->onClick.Clear();
    b->onClick.Subscribe(std::move(action));
    b->SetInteractable(true);
}

// Needs tokenHandler to be set beforehand; without it the entry gets its data and picture but no
// tap action. A free token is selectable at once, an owned premium token goes through
// UpdatePremTokenState, and any other shows its price.
void TokenSelectUIItem::InitFromTokenData(const TokenData& td) {
    data_ = td;
    tknSlug = td.tokenSlug;
    if (engine::ui::Image* image = tokenImg.Get()) {
        image->sprite = TokenPicture(td);
    }
    FirstTokenScreenHandler* handler = tokenHandler.Get();
    if (handler == nullptr) {
        return;
    }
    if (!td.isPremium) {
        // The action keeps its own copy of the token data, since the reference passed in need not
        // outlive this call.
        OnTap([handler, td] { handler->SelectToken(td); });
    } else if (Owns(td.tokenSlug)) {
        UpdatePremTokenState();
    } else {
        if (engine::ui::Text* text = buyBtnText.Get()) {
            // A price of 500 gives the label "500 <sprite index=0>".
            text->SetText(std::to_string(td.price) + " <sprite index=0>");
        }
        OnTap([handler, td] { handler->PromptBuyToken(td); });
    }
}

// Turns a premium entry from buying to selecting once its token is owned. It can be called
// repeatedly and on every entry: free entries, which have no price label, and tokens not owned
// return unchanged.
void TokenSelectUIItem::UpdatePremTokenState() {
    FirstTokenScreenHandler* handler = tokenHandler.Get();
    if (!buyBtnText || handler == nullptr || !Owns(tknSlug)) {
        return;
    }
    if (engine::ui::Image* image = tokenImg.Get()) {
        image->sprite = TokenPicture(data_);
    }
    buyBtnText->SetText("Use");
    const TokenData td = data_;
    OnTap([handler, td] { handler->SelectToken(td); });
}

// Connects the back button, the record load and the view's show event. The entries are refreshed
// at each show, so a token gained since the last one can be selected.
void FirstTokenScreenHandler::Awake() {
    if (engine::GameObject* back = backButton.Get()) {
        if (auto* b = back->GetComponent<engine::ui::Button>()) {
            b->onClick.Subscribe([] {
                if (NavigationManager* nav = NavigationManager::instance.Get()) {
                    nav->GoToPreviousScreen();
                }
            });
        }
    }
    loadedToken_ = GameManager::onPlayerDataLoaded.SubscribeScoped([this] { InitTokens(); });
    if (auto* view = gameObject().GetComponent<engine::views::View>()) {
        showToken_ = view->onShowStart.SubscribeScoped([this] {
            for (const auto& entry : entries_) {
                if (TokenSelectUIItem* e = entry.Get()) {
                    e->UpdatePremTokenState();
                }
            }
        });
    }
    // The record may have been loaded before this subscription existed, in which case the event
    // alone would not build the entries.
    const GameManager* gm = GameManager::instance.Get();
    if (gm != nullptr && gm->currentPD) {
        InitTokens();
    }
}

// Both subscriptions capture this object, so they are dropped before it goes away.
void FirstTokenScreenHandler::OnDestroy() {
    loadedToken_.Reset();
    showToken_.Reset();
}

// Builds the entries at most once. A call without a game manager or an entry factory leaves built_
// false, so a later call can still succeed.
void FirstTokenScreenHandler::InitTokens() {
    if (built_) {
        return;
    }
    const GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr || !makeEntry) {
        return;
    }
    built_ = true;
    // Once built, later record loads have nothing to do here; ownership changes reach the entries
    // through UpdatePremTokenState.
    loadedToken_.Reset();
    for (const TokenData& td : gm->gameData().tokenDatas) {
        engine::GameObject* row = td.isPremium ? premTokensLG.Get() : freeTokensLG.Get();
        if (row == nullptr) {
            continue;
        }
        TokenSelectUIItem& entry = makeEntry(*row, td);
        // The handler has to be in place before InitFromTokenData, which binds the tap to it.
        entry.tokenHandler = this;
        entry.InitFromTokenData(td);
        entries_.emplace_back(entry);
    }
}

// A first choice shows the view directly with the back button hidden; a later one goes through the
// navigation manager. The flag is stored even if the view is missing, and SelectToken reads it.
void FirstTokenScreenHandler::OpenSelectTokenView(bool ft) {
    isFirstTime = ft;
    auto* view = gameObject().GetComponent<engine::views::View>();
    if (view == nullptr) {
        return;
    }
    if (engine::GameObject* back = backButton.Get()) {
        back->SetActive(!ft);
    }
    if (ft) {
        view->Show(true);
    } else if (NavigationManager* nav = NavigationManager::instance.Get()) {
        nav->ShowOtherView(*view);
    }
}

void FirstTokenScreenHandler::UseToken(const std::string& slug) {
    if (GameManager* gm = GameManager::instance.Get(); gm != nullptr && gm->currentPD) {
        // Saved at once: a player who chooses and then leaves keeps the choice.
        if (gm->currentPD->SetActiveToken(slug)) {
            gm->WriteAndSaveToPP();
        }
    }
    // Runs even when no record was there to change or SetActiveToken returned false.
    if (updateTokenAppearance) {
        updateTokenAppearance();
    }
}

// Prepares and shows the confirmation; the active token changes only when button 0 is tapped.
// Button 1 just closes the popup.
void FirstTokenScreenHandler::SelectToken(const TokenData& td) {
    engine::views::Popup* popup = popups != nullptr ? popups->Get(CONFIRM_POPUP) : nullptr;
    if (popup == nullptr) {
        return;
    }
    if (engine::ui::Image* image = popup->ImageAt(0)) {
        image->sprite = TokenPicture(td);
    }
    const std::string slug = td.tokenSlug;
    // Taken when the popup is prepared, so a later change of isFirstTime does not alter what this
    // confirmation does.
    const bool first = isFirstTime;
    engine::views::Popup* p = popup;
    if (engine::ui::Button* confirm = popup->ButtonAt(0)) {
        confirm->onClick.Clear();
        confirm->onClick.Subscribe([this, p, slug, first] {
            p->Hide(true);
            if (NavigationManager* nav = NavigationManager::instance.Get()) {
                nav->GoToPreviousScreen();
            }
            UseToken(slug);
            // Only a first choice is noted in the preferences and followed by the tutorial. The
            // view was shown directly in that case, so it is also hidden directly.
            if (first) {
                if (GameManager* gm = GameManager::instance.Get()) {
                    GameStartupHandler::FirstChoiceMade(gm->prefs);
                }
                if (MainBoardUIController* h = hud.Get()) {
                    h->OpenTutorial();
                }
                if (auto* view = gameObject().GetComponent<engine::views::View>()) {
                    view->Hide(true);
                }
            }
        });
    }
    if (engine::ui::Button* cancel = popup->ButtonAt(1)) {
        cancel->onClick.Clear();
        cancel->onClick.Subscribe([p] { p->Hide(true); });
    }
    popups->Show(CONFIRM_POPUP);
}

// Here button 0 cancels and button 1 buys, the reverse of the confirmation popup. Nothing is paid
// until AttemptToBuyToken runs.
void FirstTokenScreenHandler::PromptBuyToken(const TokenData& td) {
    engine::views::Popup* popup = popups != nullptr ? popups->Get(BUY_POPUP) : nullptr;
    if (popup == nullptr) {
        return;
    }
    popup->SetLabel(1, std::to_string(td.price) + " <sprite index=0>");
    if (engine::ui::Image* image = popup->ImageAt(0)) {
        image->sprite = TokenPicture(td);
    }
    engine::views::Popup* p = popup;
    if (engine::ui::Button* buy = popup->ButtonAt(1)) {
        buy->onClick.Clear();
        buy->onClick.Subscribe([this, p, td] {
            p->Hide(true);
            AttemptToBuyToken(td);
        });
    }
    if (engine::ui::Button* cancel = popup->ButtonAt(0)) {
        cancel->onClick.Clear();
        cancel->onClick.Subscribe([p] { p->Hide(true); });
    }
    popups->Show(BUY_POPUP);
}

void FirstTokenScreenHandler::AttemptToBuyToken(const TokenData& td) {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr || !gm->currentPD) {
        return;
    }
    // The balance is checked at the moment of the purchase, not when the prompt opened. If it
    // fails, the no-money popup is shown and neither money nor tokens change.
    if (!gm->CheckResources(ResourceType::MONEY, td.price)) {
        if (popups != nullptr) {
            popups->Show(NO_MONEY_POPUP);
        }
        return;
    }
    gm->currentPD->inventory().Decrement(ResourceType::MONEY, td.price);
    gm->currentPD->inventory().AddNewToken(td.tokenSlug);
    // The purchase is already complete here, so a missing popup costs only the offer to use the
    // token at once. A bought token becomes active only through button 0.
    if (engine::views::Popup* popup = popups != nullptr ? popups->Get(NEW_TOKEN_POPUP) : nullptr) {
        if (engine::ui::Image* image = popup->ImageAt(0)) {
            image->sprite = TokenPicture(td);
        }
        engine::views::Popup* p = popup;
        const std::string slug = td.tokenSlug;
        if (engine::ui::Button* use = popup->ButtonAt(0)) {
            use->onClick.Clear();
            use->onClick.Subscribe([this, p, slug] {
                p->Hide(true);
                UseToken(slug);
            });
        }
        if (engine::ui::Button* board = popup->ButtonAt(1)) {
            board->onClick.Clear();
            board->onClick.Subscribe([p] {
                p->Hide(true);
                if (NavigationManager* nav = NavigationManager::instance.Get()) {
                    nav->GoToMainGame();
                }
            });
        }
        popups->Show(NEW_TOKEN_POPUP);
    }
    // Runs after the token joined the inventory, because each entry looks up ownership there; the
    // bought one now reads "Use".
    for (const auto& entry : entries_) {
        if (TokenSelectUIItem* e = entry.Get()) {
            e->UpdatePremTokenState();
        }
    }
}
