/*
 * Draws the prize wheel and runs its spin as a small state machine stepped by Update. Either form
 * of Spin stores an end angle, a duration and a callback; Update then eases the wheel's z rotation
 * to that angle, has ChangeText count the passing segments during a prize spin, and runs the
 * callback after a one-second wait. The rotation is kept in the wheel's transform, which Draw
 * reads to place the wedges. Segment k has its middle at (2k + 1) half segments, a rule the
 * drawing, the end angles and the result line share.
 */
#include "game/screens/ChanceUIController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/SoundPlayer.h"
#include "game/content/SoundNames.h"
#include "game/minigames/framework/EaseFunctions.h"

namespace {

const engine::Color SEGMENT_COLOURS[] = {engine::Color::Hex(0xf08c2e), engine::Color::Hex(0x3f8cff),
                                         engine::Color::Hex(0x2f9e5b), engine::Color::Hex(0xe0569b),
                                         engine::Color::Hex(0xffc94a), engine::Color::Hex(0x8a7fd6),
                                         engine::Color::Hex(0xc8463c)};

}  // namespace

void WheelGraphic::Draw(engine::ui::DrawContext& context) {
    const engine::Rect r = rect().screenRect();
    // At least one wedge is drawn, so an empty name list gives a single plain disc instead of a
    // division by zero.
    const int n = std::max<int>(1, static_cast<int>(names.size()));
    const float cx = r.x + r.w / 2;
    const float cy = r.y + r.h / 2;
    const float radius = std::min(r.w, r.h) / 2;
    // Segment k is centred (2k + 1) half segments clockwise from the pointer at the top when
    // the wheel stands at 0; turning the wheel by a brings the segment at a to the pointer.
    const float turn = transform().localEulerAngles().z;
    const float seg = 360.0f / static_cast<float>(n);
    // Degrees run clockwise from the top: 0 becomes -90, which points up because screen y grows
    // downwards, and 90 becomes 0, which points right.
    auto point = [&](float degrees, float dist) {
        const float a = (degrees - 90.0f) * std::numbers::pi_v<float> / 180.0f;
        return engine::Vec2{cx + std::cos(a) * dist, cy + std::sin(a) * dist};
    };
    for (int k = 0; k < n; ++k) {
        engine::DrawMesh mesh;
        const engine::Color c = SEGMENT_COLOURS[k % 7];
        const engine::Color tinted{c.r, c.g, c.b, c.a * context.alpha};
        const float start = static_cast<float>(k) * seg - turn;
        mesh.vertices.push_back({{cx, cy}, {0, 0}, tinted});
        const int steps = 8;
        // Eight chords approximate the arc, so a wedge has the centre plus nine rim points; with
        // seven segments a chord spans about 6.4 degrees.
        for (int s = 0; s <= steps; ++s) {
            mesh.vertices.push_back(
                {point(start + seg * static_cast<float>(s) / steps, radius), {0, 0}, tinted});
        }
        // Vertex 0 is the centre and the rim starts at 1, so triangle s joins the centre to rim
        // points s and s + 1.
        for (int s = 0; s < steps; ++s) {
            mesh.indices.insert(mesh.indices.end(), {0, s + 1, s + 2});
        }
        context.list.Add(std::move(mesh));
    }
    // n is 1 even without names; the second test keeps the loop out of an empty list.
    for (int k = 0; k < n && k < static_cast<int>(names.size()); ++k) {
        const float size = 15;
        const engine::Vec2 at = point(static_cast<float>(k) * seg + seg / 2 - turn, radius * 0.64f);
        engine::DrawText text;
        text.utf8 = names[static_cast<std::size_t>(k)];
        text.size = size;
        text.style = engine::FontStyle::Bold;
        text.color = {0.08f, 0.09f, 0.12f, context.alpha};
        // Only the label's position follows the turn. The text itself stays upright, centred on
        // its point by half its width.
        text.x = at.x - context.fonts.MeasureWidth(text.utf8, size, text.style) / 2;
        text.y = at.y + context.fonts.Ascent(size) / 2;
        context.list.Add(std::move(text));
    }
}

// Worked out once, so PrizeNames must be filled before Awake. Seven names give about 51.43 degrees
// each.
void ChanceUIController::Awake() {
    segment = PrizeNames.empty() ? 360.0f : 360.0f / static_cast<float>(PrizeNames.size());
}

void ChanceUIController::OnEnable() {
    prevRot = 0;
    prizeIndex = 0;
    deltaAngle = 0;
    SetAngle(0);
}

// Takes the prize's key, not its display name. ORDER has to match the order of PrizeNames, or the
// wheel stops on another name than the prize drawn. For "go", k is 2, so five half segments of
// 25.71 give 128.57 degrees.
float ChanceUIController::GetEndRotationFromPrize(const std::string& prize) const {
    static const char* const ORDER[] = {"roll1", "booster", "go", "roll2", "real", "ride"};
    float halves = 13;  // "money" and any other key
    for (int k = 0; k < 6; ++k) {
        if (prize == ORDER[k]) {
            halves = static_cast<float>(2 * k + 1);
        }
    }
    return segment * 0.5f * halves;
}

float ChanceUIController::GetEndRotation() const {
    engine::Log::Info(std::to_string(segment * 0.5f));
    const int count = std::max(1, static_cast<int>(PrizeNames.size()));
    const int r = engine::Random::Shared().RangeExclusive(0, count);
    return static_cast<float>(2 * r + 1) * segment / 2;
}

void ChanceUIController::Spin(float duration, float endRotation) {
    engine::Log::Info("endRotation = " + std::to_string(endRotation));
    turning_ = true;
    withPrize_ = false;
    duration_ = std::max(duration, 0.001f);
    elapsed_ = 0;
    endRotation_ = endRotation;
    // Any earlier countdown is cancelled, so the callback set below waits for this turn to end.
    prizeDelay_ = -1;
    // The segment it stops on, counted from the pointer as the prize spin counts them.
    const int count = std::max(1, static_cast<int>(PrizeNames.size()));
    // An end angle of 128.57 is 2.5 segments, which floors to 2 and is shown as 3. Being
    // mid-segment, the quotient is far from a whole number, so rounding can't shift the result.
    const int stopped =
        segment > 0 ? static_cast<int>(std::floor(endRotation / segment)) % count : 0;
    onPrize_ = [this, stopped] {
        if (engine::ui::Text* line = NextScreenPrizeText.Get()) {
            line->SetText(baseRewardText + " " + std::to_string(stopped + 1));
        }
        if (engine::ui::Button* next = ToNext.Get()) {
            next->Press();
        }
    };
}

// The angle alone decides where the wheel stops, so the caller must pass the one that belongs to
// the prize.
void ChanceUIController::Spin(float duration, float endRotation, std::string prize,
                              std::function<void()> onPrize) {
    (void)prize;
    engine::views::SoundPlayer::Play(sound_names::EFFECTS, sound_names::CHANCE_ROLL);
    withPrize_ = true;
    isSpinning = true;
    turning_ = true;
    duration_ = std::max(duration, 0.001f);
    elapsed_ = 0;
    endRotation_ = endRotation;
    prizeDelay_ = -1;
    onPrize_ = std::move(onPrize);
}

void ChanceUIController::Update() {
    if (turning_) {
        elapsed_ += static_cast<float>(time().deltaTime());
        if (elapsed_ < duration_) {
            const float f = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
            // The three extra turns are 1080 degrees, a multiple of 360, so they change the length
            // of the spin but not where it ends.
            SetAngle((endRotation_ + 1080.0f) * framework::EaseFunctions::easeOutCubic(f));
            if (withPrize_) {
                ChangeText();
            }
        } else {
            // The last frame's turn still passes the pointer.
            SetAngle(endRotation_ + 1080.0f);
            if (withPrize_) {
                ChangeText();
            }
            // Taking off the full turns leaves the picture unchanged; prevRot follows so that the
            // drop isn't counted as movement.
            SetAngle(endRotation_);
            prevRot = endRotation_;
            turning_ = false;
            isSpinning = false;
            prizeDelay_ = 1.0f;
        }
        return;
    }
    // A negative delay means nothing is waiting. The countdown begins on the frame after the wheel
    // stops.
    if (prizeDelay_ >= 0) {
        prizeDelay_ -= static_cast<float>(time().deltaTime());
        if (prizeDelay_ < 0) {
            // The callback is moved out and the member cleared before the call, so a callback that
            // starts another spin keeps the new one it sets.
            auto done = std::move(onPrize_);
            onPrize_ = nullptr;
            if (done) {
                done();
            }
        }
    }
}

// Adds up the rotation since the last call and moves the name on once a whole segment has passed.
// Ending on "go" covers 1208.57 degrees, or 23.5 segments: 23 steps from index 0 lead to 23 % 7 =
// 2, which is "go" again.
void ChanceUIController::ChangeText() {
    const float z = Angle();
    deltaAngle += z - prevRot;
    prevRot = z;
    // A reading below the last one means the angle went past a full circle, so one circle is added
    // back.
    if (deltaAngle < 0) {
        deltaAngle += 360;
    }
    if (deltaAngle > segment && !PrizeNames.empty()) {
        // The remainder is kept, not zeroed, so the count doesn't drift; one call moves on by at
        // most one name.
        deltaAngle -= segment;
        prizeIndex = (prizeIndex + 1) % static_cast<int>(PrizeNames.size());
        engine::Log::Info(std::to_string(prizeIndex));
        if (engine::ui::Text* text = PrizeText.Get()) {
            text->SetText(PrizeNames[static_cast<std::size_t>(prizeIndex)]);
        }
    }
}

void ChanceUIController::SetAngle(float degrees) {
    if (WheelGraphic* wheel = PrizeWheel.Get()) {
        wheel->transform().SetLocalEulerAngles({0, 0, degrees});
    }
}

float ChanceUIController::Angle() const {
    const WheelGraphic* wheel = PrizeWheel.Get();
    return wheel != nullptr ? wheel->transform().localEulerAngles().z : 0.0f;
}
