/*
 * Looks through the direct children of pagesRoot for an active one with a View, and hides or shows
 * this object's CanvasGroup to match; without a root the layer stays visible.
 */
#include "game/play/HiddenUnderPages.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/views/View.h"

bool HiddenUnderPages::PageShown() const {
    const engine::GameObject* root = pagesRoot.Get();
    if (root == nullptr) {
        return false;
    }
    for (const auto& child : root->children()) {
        if (child->activeSelf() && child->GetComponent<engine::views::View>() != nullptr) {
            return true;
        }
    }
    return false;
}

void HiddenUnderPages::Awake() {
    // Apply uses the group without a null check, so it must exist from here on.
    if (gameObject().GetComponent<engine::ui::CanvasGroup>() == nullptr) {
        gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    Apply();
}

void HiddenUnderPages::LateUpdate() {
    Apply();
}

void HiddenUnderPages::Apply() {
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    const bool covered = PageShown();
    group->alpha = covered ? 0.0f : 1.0f;
    group->blocksRaycasts = !covered;
}
