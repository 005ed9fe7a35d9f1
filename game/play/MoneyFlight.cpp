#include "game/play/MoneyFlight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"

using engine::Vec2;

namespace {

Vec2 Centre(const engine::Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// A point of the quadratic curve from `a` over `c` to `b`.
Vec2 Curve(Vec2 a, Vec2 c, Vec2 b, float t) {
    const float u = 1 - t;
    return {u * u * a.x + 2 * u * t * c.x + t * t * b.x,
            u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

}  // namespace

bool MoneyFlight::Fly(Vec2 fromScreen) {
    const auto* own = gameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ui::RectTransform* target = wallet.Get();
    const std::size_t count = coins.size() / COINS_PER_VOLLEY;
    if (own == nullptr || target == nullptr || count == 0) {
        return false;
    }
    volleys_.resize(count);
    // The first volley on the ground, else the one that has flown longest.
    std::size_t pick = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!volleys_[i].flying) {
            pick = i;
            break;
        }
        if (volleys_[i].elapsed > volleys_[pick].elapsed) {
            pick = i;
        }
    }
    // Coins are placed from this element's top-left corner, in its layout units.
    const Vec2 origin{own->layoutRect().x, own->layoutRect().y};
    volleys_[pick] = {own->ScreenToLayout(fromScreen) - origin,
                      own->ScreenToLayout(Centre(target->screenRect())) - origin, 0, true, false};
    Place(pick);
    return true;
}

std::size_t MoneyFlight::flying() const {
    return static_cast<std::size_t>(
        std::count_if(volleys_.begin(), volleys_.end(), [](const Volley& v) { return v.flying; }));
}

void MoneyFlight::Update() {
    for (std::size_t i = 0; i < volleys_.size(); ++i) {
        if (volleys_[i].flying) {
            volleys_[i].elapsed += time().deltaTime();
            Place(i);
        }
    }
}

void MoneyFlight::Place(std::size_t index) {
    Volley& volley = volleys_[index];
    // The arc's top: above the higher end, a little to the launch side of the middle.
    const Vec2 over{volley.from.x + (volley.to.x - volley.from.x) * 0.35f,
                    std::min(volley.from.y, volley.to.y) - 90.0f};
    for (std::size_t c = 0; c < COINS_PER_VOLLEY; ++c) {
        engine::ui::Image* coin = coins[index * COINS_PER_VOLLEY + c].Get();
        if (coin == nullptr) {
            continue;
        }
        const double local = volley.elapsed - STAGGER * static_cast<double>(c);
        const bool inFlight = local >= 0 && local < FLIGHT_SECONDS;
        coin->gameObject().SetActive(inFlight);
        if (!inFlight) {
            continue;
        }
        const auto t = static_cast<float>(local / FLIGHT_SECONDS);
        // Each coin leaves a little apart from the others, so the stream reads as coins.
        const float spread = (static_cast<float>(c % 3) - 1.0f) * 16.0f * (1 - t);
        const Vec2 at =
            Curve(volley.from, over, volley.to, engine::EaseValue(engine::Ease::InQuad, t));
        coin->transform().SetLocalPosition({at.x + spread, at.y, 0});
        const float size = 1.0f - 0.35f * t;
        coin->transform().SetLocalScale({size, size, 1});
    }
    if (!volley.landed && volley.elapsed >= FLIGHT_SECONDS) {
        volley.landed = true;
        engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::COIN);
    }
    if (volley.elapsed >= VOLLEY_SECONDS) {
        volley.flying = false;
    }
}
