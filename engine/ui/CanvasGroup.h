#pragma once
// Fades a subtree and switches its touch handling: `alpha` multiplies the alpha of every
// graphic below; `interactable` false makes every control below non-interactable;
// `blocksRaycasts` false lets touches pass through the subtree. Nested groups multiply.
// Fade tweens (UiTweens.h) animate `alpha`.

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine::ui
