#pragma once
// Money the player collects on the board is shown as a short banner before it is credited:
// passing GO, rent at each tile level, a resource reward. A CollectRentAnimController is a
// small pool of identical banners (`animObjs`, in order; an active object is busy); each
// banner carries a SingleRentAnimController that plays its animation when activated and
// reports the end. The caller credits the money in its callback, once the banner is done.
//
// A banner pops in and holds; then, with a MoneyFlight wired, coins fly from its coin to the
// wallet while it fades, and it ends as the last coin lands, so the credit in the callback
// and the wallet's count meet the coins. The pool does not own the banners: they are children
// the scene builder lays out.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
class MoneyFlight;

class SingleRentAnimController : public engine::Component {
public:
    using OnEndOfAnim = std::function<void()>;

    static constexpr double ANIM_SECONDS = 1.6;
    static constexpr double POP_SECONDS = 0.35;

    OnEndOfAnim onEndOfAnim;
    // Where the pool writes the amount, and the caption naming the tile.
    engine::Handle<engine::ui::Text> amountText;
    engine::Handle<engine::ui::Text> captionText;
    // The banner's coin, where the flying coins start, and the flight that carries them.
    engine::Handle<engine::ui::RectTransform> coinIcon;
    engine::Handle<MoneyFlight> flight;

    // The animation's last frame: back to the pool, then the callback.
    void _OnEndOfAnim();

protected:
    void OnEnable() override;
    // A banner switched off before its end stops where it is (no coins) and runs its callback
    // at once.
    void OnDisable() override;

private:
    bool ending_ = false;
};

class CollectRentAnimController : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> animObjs;
    // The caption of a banner that names its tile: "{0}" stands for the tile's name.
    std::string captionFormat;

    // Plays one banner with the amount written into it (a negative amount keeps the text as
    // laid out) and, given a tile name, the caption naming it. With every banner busy it logs
    // "pool size too small" and plays nothing; returns whether one plays.
    bool PlayAnim(SingleRentAnimController::OnEndOfAnim callback, int rentAmt,
                  const std::string& tileName = {});
};
