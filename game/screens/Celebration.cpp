#include "game/screens/Celebration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float GRAVITY = 1100;     // pixels per second squared, downwards
constexpr double FADE_FROM = 0.65;  // of SECONDS

// A fixed spread for piece `i` of `n`: the golden angle walks the fan evenly, the speed and
// the flutter vary by a small hash of the index.
struct Flight {
    engine::Vec2 velocity;
    float flutter;  // turns per second
    float phase;
};

Flight FlightOf(std::size_t i, std::size_t n) {
    const float share = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
    // A fan from 144 degrees to 36 degrees above the horizontal (y grows downwards).
    const float angle = PI * (0.2f + 0.6f * share);
    const auto hash = static_cast<float>((i * 7919U + n * 104729U) % 97U) / 96.0f;
    const float speed = 520 + 380 * hash;
    return {
        {-std::cos(angle) * speed, -std::sin(angle) * speed}, 1.2f + 2.0f * hash, share * 2 * PI};
}

}  // namespace

void Celebration::OnEnable() {
    elapsed_ = 0;
    if (!sound.empty()) {
        engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound);
    }
    Place();
}

void Celebration::Update() {
    if (!playing()) {
        return;
    }
    elapsed_ = std::min(SECONDS, elapsed_ + time().deltaTime());
    Place();
}

void Celebration::Place() {
    const auto t = static_cast<float>(elapsed_);
    const float fade =
        elapsed_ <= SECONDS * FADE_FROM
            ? 1.0f
            : std::max(0.0f, 1.0f - static_cast<float>((elapsed_ - SECONDS * FADE_FROM) /
                                                       (SECONDS * (1 - FADE_FROM))));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::ui::Image* piece = pieces[i].Get();
        if (piece == nullptr) {
            continue;
        }
        piece->gameObject().SetActive(playing());
        if (!playing()) {
            continue;
        }
        const Flight f = FlightOf(i, pieces.size());
        // Air slows the pieces a little, so they hang before they fall.
        const float drag = 1.0f / (1.0f + 0.9f * t);
        const engine::Vec2 at{origin.x + f.velocity.x * t * drag,
                              origin.y + f.velocity.y * t * drag + 0.5f * GRAVITY * t * t};
        piece->transform().SetLocalPosition({at.x, at.y, 0});
        // Turning over as it falls: its width narrows and widens.
        const float turn = std::cos(f.phase + 2 * PI * f.flutter * t);
        piece->transform().SetLocalScale({std::max(0.15f, std::fabs(turn)), 1, 1});
        piece->color.a = fade;
    }
}
