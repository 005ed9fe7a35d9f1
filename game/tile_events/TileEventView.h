#pragma once
// The bases of the tile screens that decide when the player may leave them.
//
// `TileEventView`: `EnableContinue()` lets the player go on (`canContinue`) and shows the
// continue prompt, if the screen has one; `DisableContinue()` takes both back. Screens with
// more to switch (the journey's buttons, the goods page) override them.
//
// `TileEventPopup`: a `TileEventView` on a popup's object. When continuing needs a tap
// (`requireInputContinue`, the default), enabling it also makes the popup hide on a tap
// anywhere and on the back key, and disabling it turns both off again. The popup is the
// component of the same object, taken when this one starts (or set before).
//
// Both live on their screen's object and own nothing.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine::views {
class Popup;
}

class TileEventView : public engine::Component {
public:
    engine::Handle<engine::GameObject> continuePrompt;
    bool canContinue = false;

    virtual void EnableContinue();
    virtual void DisableContinue();
};

class TileEventPopup : public TileEventView {
public:
    bool requireInputContinue = true;
    engine::Handle<engine::views::Popup> popup;

    void EnableContinue() override;
    void DisableContinue() override;

protected:
    void Awake() override;
    void Start() override;

private:
    void FindPopup();
};
