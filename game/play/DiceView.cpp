/*
 * Draws the rolling dice from their transforms and tells which number a rotation leaves on top.
 * DrawDice orders the dice by depth and passes each to DrawDie, which adds the shadow, drops the
 * sides turned away from the camera and adds the rest. The order of the list.Add calls decides
 * what covers what. FaceUp and DrawDie share the SIDES table, so the number read and the picture
 * drawn agree.
 */
#include "game/play/DiceView.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

using engine::Vec3;

namespace play {
namespace {

struct Side {
    Vec3 normal;
    Vec3 u;  // the picture's right
    Vec3 v;  // the picture's down
    int number;
};

// In each row u cross v equals the normal; a row that broke this would show its picture mirrored.
// For number 1, (1, 0, 0) cross (0, 0, -1) is (0, 1, 0).
constexpr std::array<Side, 6> SIDES = {{
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 1},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 6},
    {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, 2},
    {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, 5},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 3},
    {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}, 4},
}};

// Light from above, a little from the camera's side.
const Vec3 LIGHT = Vec3{0.25f, 1.0f, -0.45f}.Normalized();

Vec3 Scaled(Vec3 v, Vec3 s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}

// The cube's centre in tray space: the die's lane plus the cube's place in it.
Vec3 CubeCentre(const engine::GameObject& die, const engine::Transform& cube) {
    // Only the positions are added, so a rotation or scale on the die object itself has no effect
    // on the drawing.
    return die.transform().localPosition() + cube.localPosition();
}

}  // namespace

engine::PerspectiveCamera DiceCamera() {
    engine::PerspectiveCamera camera;
    camera.position = {0, 7.0f, -5.6f};
    camera.rotationDegrees = {51.34f, 0, 0};
    camera.fieldOfViewDegrees = 42;
    return camera;
}

int FaceUp(engine::Quat rotation) {
    int best = 1;
    // Below -1, the least y a rotated unit normal can have, so the first side is always taken. On
    // a tie the earlier row stays. Unrotated, the +y side scores 1 and the result is 1.
    float highest = -2;
    for (const Side& side : SIDES) {
        const float up = rotation.Rotate(side.normal).y;
        if (up > highest) {
            highest = up;
            best = side.number;
        }
    }
    return best;
}

void DrawDie(engine::DrawList& list, const engine::GameObject& die,
             const engine::PerspectiveCamera& camera, float alpha) {
    const engine::Transform* cubeTransform = die.transform().Find("Cube");
    if (!die.activeInHierarchy() || cubeTransform == nullptr) {
        return;
    }
    const engine::Transform& cube = *cubeTransform;
    const Vec3 centre = CubeCentre(die, cube);
    const engine::Quat rotation = cube.localRotation();
    const Vec3 scale = cube.localScale() * DIE_HALF;

    // The shadow on the tray's floor: smaller and fainter the higher the die.
    const float height = std::max(0.0f, centre.y - DIE_HALF);
    if (const auto floor = camera.Project({centre.x, 0, centre.z})) {
        const float ppu = camera.FocalLength() / std::max(floor->depth, 0.01f);
        // With the centre at 0.4 height is 0 and the shadow is 0.4 * 2.6 = 1.04 tray units wide.
        // One unit higher it is 1.04 / 1.35, about 0.77, and at full alpha its tint drops from
        // 0.55 to 0.55 / 1.6, about 0.34.
        const float spread = (DIE_HALF * 2.6f) * ppu / (1.0f + 0.35f * height);
        engine::DrawImage shadow;
        shadow.rect = {floor->screen.x - spread / 2, floor->screen.y - spread * 0.22f, spread,
                       spread * 0.44f};
        shadow.sprite = {"ui", "shadow"};
        shadow.tint = {0, 0, 0, alpha * 0.55f / (1.0f + 0.6f * height)};
        list.Add(std::move(shadow));
    }

    struct Visible {
        const Side* side;
        float depth;
        float light;
    };
    std::array<Visible, 6> visible{};
    std::size_t count = 0;
    for (const Side& side : SIDES) {
        const Vec3 normal = rotation.Rotate(side.normal);
        const Vec3 faceCentre = centre + rotation.Rotate(Scaled(side.normal, scale));
        // Zero or less means the side is edge-on or faces away. The test uses the line from the
        // face's own centre to the camera, not the view direction, because in perspective the two
        // differ.
        if (Vec3::Dot(normal, camera.position - faceCentre) <= 0) {
            continue;
        }
        // Ranges from 0.62 for a side turned away from the light to 1 for one facing it squarely.
        const float light = 0.62f + 0.38f * std::max(0.0f, Vec3::Dot(normal, LIGHT));
        visible[count++] = {&side, camera.ToCameraSpace(faceCentre).z, light};
    }
    // Farthest first. An insertion sort over the few faces (std::sort here trips GCC 12's
    // array-bounds warning in optimised builds).
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && visible[j - 1].depth < visible[j].depth; --j) {
            std::swap(visible[j - 1], visible[j]);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Side& side = *visible[i].side;
        // Scaled before rotating, so the scale stretches the die along its own axes. The corners
        // passed below run clockwise from the picture's top left, c - u - v.
        const Vec3 c = centre + rotation.Rotate(Scaled(side.normal, scale));
        const Vec3 u = rotation.Rotate(Scaled(side.u, scale));
        const Vec3 v = rotation.Rotate(Scaled(side.v, scale));
        engine::DrawMesh mesh;
        mesh.sprite = {"dice", "face_" + std::to_string(side.number)};
        const float l = visible[i].light;
        engine::AddWorldQuad(mesh, camera, {c - u - v, c + u - v, c + u + v, c - u + v},
                             {0, 0, 1, 1}, {l, l, l, alpha}, 2);
        if (!mesh.vertices.empty()) {
            list.Add(std::move(mesh));
        }
    }
}

void DrawDice(engine::DrawList& list, const engine::GameObject* die1,
              const engine::GameObject* die2, bool twoDice, float alpha) {
    const engine::PerspectiveCamera camera = DiceCamera();
    std::array<const engine::GameObject*, 2> dice{die1, twoDice ? die2 : nullptr};
    // The farther die first, so the nearer one covers it where they meet.
    const auto depth = [&camera](const engine::GameObject* die) {
        // A die without a Cube gets depth 0 here, which does no harm to the order, as DrawDie
        // skips it.
        const engine::Transform* cube = die->transform().Find("Cube");
        return cube != nullptr ? camera.ToCameraSpace(CubeCentre(*die, *cube)).z : 0.0f;
    };
    if (dice[0] != nullptr && dice[1] != nullptr && depth(dice[1]) > depth(dice[0])) {
        std::swap(dice[0], dice[1]);
    }
    for (const engine::GameObject* die : dice) {
        if (die != nullptr) {
            DrawDie(list, *die, camera, alpha);
        }
    }
}

}  // namespace play
