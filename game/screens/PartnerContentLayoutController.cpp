/*
 * Finds the size of an image's sprite, taking a held picture's own size before asking pictureSize,
 * and passes the resulting proportions to the fitter on the same object.
 */
#include "game/screens/PartnerContentLayoutController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"

void PartnerContentLayoutController::AdjustImageAspectFitter(engine::ui::Image& img) const {
    if (!adjustHeaderImage) {
        return;
    }
    if (img.sprite.empty()) {
        img.sprite = {"PH1_Placeholders", "placeholder_L1"};
    }
    engine::Vec2 size{0, 0};
    if (img.sprite.isHeld() && img.sprite.held->image) {
        size = {img.sprite.held->width(), img.sprite.held->height()};
    } else if (pictureSize) {
        size = pictureSize(img.sprite);
    }
    // An unknown size keeps the earlier nativeSize and ratio, and a zero height never reaches the
    // division below.
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    img.nativeSize = size;
    if (auto* fitter = img.gameObject().GetComponent<engine::ui::AspectRatioFitter>()) {
        fitter->aspectRatio = size.x / size.y;
    }
}
