#include "game/play/CollectRentAnimController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

void SingleRentAnimController::OnEnable() {
    // Pops in, rises and fades out; the end hands the banner back to its pool.
    engine::Transform& t = transform();
    engine::KillTweens(t);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({0.3f, 0.3f, 1});
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) {
        group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    group->alpha = 1;
    engine::TweenRef pop = engine::Scale(t, engine::Vec3{1, 1, 1}, 0.35);
    pop->SetEase(engine::Ease::OutBack);
    engine::TweenRef rise = engine::LocalMove(t, {0, -60, 0}, 0.5);
    rise->SetEase(engine::Ease::InQuad);
    auto sequence = engine::Sequence::Create();
    sequence->Append(pop);
    sequence->AppendInterval(0.75);
    sequence->Append(rise);
    sequence->Join(engine::Fade(*group, 0, 0.5));
    sequence->OnComplete([this] { _OnEndOfAnim(); });
    sequence->SetTarget(&t, t.gameObject().lifeToken());
}

void SingleRentAnimController::_OnEndOfAnim() {
    gameObject().SetActive(false);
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
