#include "game/play/CollectRentAnimController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/MoneyFlight.h"

void SingleRentAnimController::OnEnable() {
    // Pops in, holds, then fades as it rises (while its coins fly to the wallet); the end
    // hands the banner back to its pool.
    engine::Transform& t = transform();
    engine::KillTweens(t);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({0.3f, 0.3f, 1});
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) {
        group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    group->alpha = 1;
    const double out = flight ? MoneyFlight::VOLLEY_SECONDS : 0.5;
    engine::TweenRef pop = engine::Scale(t, engine::Vec3{1, 1, 1}, POP_SECONDS);
    pop->SetEase(engine::Ease::OutBack);
    engine::TweenRef rise = engine::LocalMove(t, {0, -40, 0}, out);
    rise->SetEase(engine::Ease::InQuad);
    auto sequence = engine::Sequence::Create();
    sequence->Append(pop);
    sequence->AppendInterval(ANIM_SECONDS - POP_SECONDS - out);
    sequence->AppendCallback([this] {
        MoneyFlight* coins = flight.Get();
        const engine::ui::RectTransform* from = coinIcon.Get();
        if (coins != nullptr && from != nullptr) {
            const engine::Rect& r = from->screenRect();
            coins->Fly({r.x + r.w / 2, r.y + r.h / 2});
        }
    });
    sequence->Append(rise);
    sequence->Join(engine::Fade(*group, 0, out));
    sequence->OnComplete([this] { _OnEndOfAnim(); });
    sequence->SetTarget(&t, t.gameObject().lifeToken());
}

void SingleRentAnimController::OnDisable() {
    // Its own end, or the scene going away (whose game goes with it): nothing more to do.
    if (ending_ || gameObject().pendingDestroy()) {
        return;
    }
    // Switched off before its end (its screen hidden): it stops where it is,
    // goes back to its pool, and its callback still runs, so the money it shows is not lost.
    engine::KillTweens(transform());
    ending_ = true;
    gameObject().SetActive(false);
    ending_ = false;
    OnEndOfAnim callback = std::move(onEndOfAnim);
    onEndOfAnim = nullptr;
    if (callback) {
        callback();
    }
}

void SingleRentAnimController::_OnEndOfAnim() {
    ending_ = true;
    gameObject().SetActive(false);
    ending_ = false;
    OnEndOfAnim callback = std::move(onEndOfAnim);
    onEndOfAnim = nullptr;
    if (callback) {
        callback();
    }
}

bool CollectRentAnimController::PlayAnim(SingleRentAnimController::OnEndOfAnim callback,
                                         int rentAmt, const std::string& tileName) {
    for (const auto& handle : animObjs) {
        engine::GameObject* banner = handle.Get();
        if (banner == nullptr || banner->activeSelf()) {
            continue;
        }
        auto* single = banner->GetComponent<SingleRentAnimController>();
        if (single != nullptr) {
            if (engine::ui::Text* text = single->amountText.Get();
                text != nullptr && rentAmt >= 0) {
                text->SetText(std::to_string(rentAmt));
            }
            if (engine::ui::Text* caption = single->captionText.Get();
                caption != nullptr && !tileName.empty() && !captionFormat.empty()) {
                std::string line = captionFormat;
                if (const auto at = line.find("{0}"); at != std::string::npos) {
                    line.replace(at, 3, tileName);
                }
                caption->SetText(line);
            }
            single->onEndOfAnim = std::move(callback);
        }
        banner->SetActive(true);
        return true;
    }
    engine::Log::Error("pool size too small");
    return false;
}
