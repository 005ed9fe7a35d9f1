#pragma once
// Keeps a layer drawn above the board's HUD (the money banners and their flying coins) from
// being drawn over a full page: while any page under `pagesRoot` is up, showing or hiding,
// the layer's CanvasGroup has alpha 0 and takes no touches. What plays on the layer goes on
// unseen, so a banner still ends, and pays, at its time; it is seen again once the page has
// gone.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class HiddenUnderPages : public engine::Component {
public:
    // The parent of the pages (each a View whose object is switched off while hidden).
    engine::Handle<engine::GameObject> pagesRoot;

    // Whether a page is up now.
    bool PageShown() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
};
