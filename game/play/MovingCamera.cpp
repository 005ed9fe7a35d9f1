#include "game/play/MovingCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/play/BoardCameraClamp.h"

namespace {

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

engine::PerspectiveCamera TouchCameraController::Camera() const {
    engine::PerspectiveCamera camera;
    camera.position = transform().position();
    camera.rotationDegrees = transform().localEulerAngles();
    camera.fieldOfViewDegrees = fieldOfViewDegrees;
    return camera;
}

bool TouchCameraController::GroundPoint(engine::Vec2 screen, engine::Vec3* ground) const {
    const engine::Ray ray = Camera().ScreenPointToRay(screen);
    if (ray.direction.y > -1e-4f) {
        return false;
    }
    const float along = -ray.origin.y / ray.direction.y;
    *ground = {ray.origin.x + ray.direction.x * along, 0, ray.origin.z + ray.direction.z * along};
    return true;
}

void TouchCameraController::Update() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    if (ui == nullptr) {
        return;
    }
    const engine::InputQueue& input = ui->input();
    // A touch that starts on the UI belongs to the UI.
    for (const engine::TouchEvent& e : input.touchEvents()) {
        if (e.phase == engine::TouchPhase::Began && panTouch_ < 0 &&
            ui->RaycastGraphic(e.position) == nullptr) {
            panTouch_ = e.id;
        }
    }
    const auto& touches = input.touches();
    std::vector<const engine::Touch*> down;
    for (const engine::Touch& t : touches) {
        if (t.phase != engine::TouchPhase::Ended) {
            down.push_back(&t);
        }
    }
    if (panTouch_ >= 0 && down.size() >= 2) {
        const float d = Distance(down[0]->position, down[1]->position);
        if (pinchDistance_ > 0) {
            const engine::Vec2 middle{(down[0]->position.x + down[1]->position.x) / 2,
                                      (down[0]->position.y + down[1]->position.y) / 2};
            Zoom((d - pinchDistance_) * 0.02f, middle);
        }
        pinchDistance_ = d;
    } else {
        pinchDistance_ = 0;
        if (const engine::Touch* t = input.FindTouch(panTouch_)) {
            const engine::Vec2 from{t->position.x - t->delta.x, t->position.y - t->delta.y};
            if (t->delta.x != 0 || t->delta.y != 0) {
                Pan(from, t->position);
            }
        }
    }
    const engine::Touch* pan = input.FindTouch(panTouch_);
    if (pan == nullptr || pan->phase == engine::TouchPhase::Ended) {
        panTouch_ = -1;
    }
    const engine::Vec2 wheel = input.wheel();
    if (wheel.y != 0 &&
        (!input.pointerPosition() || ui->RaycastGraphic(*input.pointerPosition()) == nullptr)) {
        // Without a known cursor (a wheel fed by the driver) the wheel zooms on the middle.
        const engine::Rect frame = Camera().viewport;
        Zoom(wheel.y * 0.6f, input.pointerPosition().value_or(
                                 engine::Vec2{frame.x + frame.w / 2, frame.y + frame.h / 2}));
    }
}

void TouchCameraController::Pan(engine::Vec2 from, engine::Vec2 to) {
    engine::Vec3 a;
    engine::Vec3 b;
    if (!GroundPoint(from, &a) || !GroundPoint(to, &b)) {
        return;
    }
    // The ground under the finger stays under the finger.
    engine::Vec3 p = transform().position();
    p.x += a.x - b.x;
    p.z += a.z - b.z;
    transform().SetPosition(p);
    Clamp();
}

void TouchCameraController::Zoom(float amount, engine::Vec2 focus) {
    // Sliding the camera along the ray through the focus keeps every point of that ray, the
    // ground under the fingers or the cursor included, at the focus in the frame. A ray that
    // misses the ground (a focus above the horizon) zooms along the view axis instead.
    engine::Vec3 along = Camera().ScreenPointToRay(focus).direction;
    if (along.y > -1e-4f) {
        along = engine::Quat::Euler(transform().localEulerAngles()).Rotate({0, 0, 1});
    }
    if (std::abs(along.y) < 1e-4f) {
        return;
    }
    const engine::Vec3 p = transform().position();
    // A step past a height limit stops at the limit; a camera already past one (flown there
    // by a turn) only moves back towards the allowed band.
    const float wanted = p.y + along.y * amount;
    const float height = std::clamp(wanted, std::min(minHeight, p.y), std::max(maxHeight, p.y));
    transform().SetPosition(p + along * ((height - p.y) / along.y));
    Clamp();
}

void TouchCameraController::Clamp() {
    if (!useCustomClamp) {
        return;
    }
    const engine::Vec3 euler = transform().localEulerAngles();
    transform().SetPosition(play::ClampPan(transform().position(), euler.y, euler.x, isMainBoard));
}

void MovingCamera::TweenToTokenCam(CallbackDelegate cb) {
    DisableCameraTouchInput();
    engine::GameObject* anchor = tokenCam.Get();
    if (anchor == nullptr) {
        if (cb) {
            cb();
        }
        return;
    }
    // The anchor may still move and turn while the camera flies (the token is being placed,
    // a board change re-frames the view): the flight closes in on the anchor's pose in each
    // frame, turning the short way round.
    const engine::Vec3 from = transform().position();
    const engine::Vec3 fromEuler = transform().localEulerAngles();
    engine::Handle<engine::GameObject> target(anchor);
    engine::Transform* self = &transform();
    engine::TweenRef fly =
        engine::Value(0, 1, moveDuration, [self, from, fromEuler, target](float t) {
            if (const engine::GameObject* a = target.Get()) {
                const engine::Vec3 to = a->transform().position();
                const engine::Vec3 toEuler = a->transform().localEulerAngles();
                self->SetPosition(from + (to - from) * t);
                self->SetLocalEulerAngles(fromEuler +
                                          engine::Vec3{engine::DeltaAngle(fromEuler.x, toEuler.x),
                                                       engine::DeltaAngle(fromEuler.y, toEuler.y),
                                                       engine::DeltaAngle(fromEuler.z, toEuler.z)} *
                                              t);
            }
        });
    fly->SetTarget(self, gameObject().lifeToken());
    fly->OnComplete([cb] {
        if (cb) {
            cb();
        }
    });
}

void MovingCamera::EnableCameraTouchInput() {
    isFollowingTokenCamPos = false;
    if (auto* touch = gameObject().GetComponent<TouchCameraController>()) {
        touch->SetEnabled(true);
    }
}

void MovingCamera::DisableCameraTouchInput() {
    if (auto* touch = gameObject().GetComponent<TouchCameraController>()) {
        touch->SetEnabled(false);
    }
}

void MovingCamera::UpdateClampArea() {
    const GameManager* gm = GameManager::instance.Get();
    auto* touch = gameObject().GetComponent<TouchCameraController>();
    if (touch != nullptr && gm != nullptr && gm->currentPD) {
        touch->isMainBoard = gm->currentPD->cBrd == "main";
    }
}

void MovingCamera::LateUpdate() {
    engine::GameObject* anchor = tokenCam.Get();
    if (!isFollowingTokenCamPos || anchor == nullptr) {
        return;
    }
    const engine::Vec3 target = anchor->transform().position();
    const engine::Vec3 here = transform().position();
    const float dx = target.x - here.x;
    const float dy = target.y - here.y;
    const float dz = target.z - here.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1e-6f) {
        transform().SetPosition(target);
    }
}
