#pragma once
// The tutorial: a view of a few pages that a new player sees after choosing a first token and
// that the HUD's tutorial button opens again; the game is in TUTORIAL while it is open. Page
// markers jump to a page, the big button goes to the next page or, on the last, closes; the
// back key goes to the previous page or, on the first, closes. Every showing starts again at
// the first page.
//
// It lives on the tutorial view's object and does not own the pages or buttons. Closing hands
// the state back through `goToState` (the state machine's; until one is wired the game
// manager's state is set directly).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"
#include "game/content/Enumerations.h"
#include "game/screens/ViewNames.h"

namespace engine::ui {
class Button;
}

class TutorialController : public engine::Component {
public:
    static constexpr const char* VIEW_GROUP = view_names::DUMP;
    static constexpr const char* VIEW_NAME = view_names::TUTORIAL;

    engine::Handle<engine::ui::Button> btn_close;
    engine::Handle<engine::ui::Button> btn_1;
    engine::Handle<engine::ui::Button> btn_2;
    engine::Handle<engine::ui::Button> btn_3;
    engine::Handle<engine::ui::Button> btn_big;
    std::vector<engine::Handle<engine::GameObject>> pages;
    engine::SpriteRef spr_next;
    engine::SpriteRef spr_done;
    std::int32_t currentPage = 0;
    std::int32_t totalPages = 2;

    std::function<void(Enumerations::GameState)> goToState;

    void GoToPage(std::int32_t pageNo);
    void GoToFirstPage() { GoToPage(0); }
    void GoToNextPage() { GoToPage(currentPage + 1); }
    void GoToPrevPage() { GoToPage(currentPage - 1); }
    void BigButtonOnClick();
    void CloseTutorial();

protected:
    void Awake() override;
    // The back key turns back a page; on the first page it closes the tutorial.
    void Update() override;
    void OnDestroy() override;

private:
    void SetBigButton(const engine::SpriteRef& sprite, const char* label);

    engine::ScopedSubscription<> showToken_;
};
