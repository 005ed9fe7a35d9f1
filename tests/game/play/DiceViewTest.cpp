// The dice as drawn: each built-in throw comes to rest with its face up, and the drawn die
// shows that face on its upper side.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/BuiltinClips.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "game/play/DiceView.h"

namespace {

TEST(DiceViewTest, EveryThrowRestsOnItsFaceAndTumblesOnTheWay) {
    engine::ManualClock clock;
    engine::Engine engine(clock);
    engine::Scene& scene = engine.CreateScene("Dice");
    engine::GameObject& die = scene.CreateObject("Die1");
    engine::GameObject& cube = die.CreateChild("Cube");
    auto& animator = die.AddComponent<engine::Animator>();
    for (int face = 1; face <= 6; ++face) {
        const std::string state = "Dice_00" + std::to_string(face);
        SCOPED_TRACE(state);
        ASSERT_NE(engine::BuiltinClips().Find(state), nullptr);
        animator.AddState(state, engine::BuiltinClips().Get(state));
        ASSERT_TRUE(animator.Play(state));
        int faceChanges = 0;
        int shown = play::FaceUp(cube.transform().localRotation());
        for (int frame = 0; frame < 60 * 4; ++frame) {
            engine.StepFrames(clock, 1);
            const int now = play::FaceUp(cube.transform().localRotation());
            faceChanges += now != shown ? 1 : 0;
            shown = now;
        }
        EXPECT_GE(faceChanges, 4) << "the die tumbles through several faces";
        engine.StepFrames(clock, 40);
        EXPECT_FALSE(animator.isPlaying());
        EXPECT_EQ(play::FaceUp(cube.transform().localRotation()), face);
        EXPECT_NEAR(cube.transform().localPosition().y, play::DIE_HALF, 1e-4)
            << "it rests on the tray";

        // The side drawn nearest the top of the screen's die is the face up: the drawn die's
        // sides include that face's picture.
        engine::DrawList list;
        play::DrawDie(list, die, play::DiceCamera());
        bool drawsFace = false;
        for (const engine::DrawMesh& mesh : list.meshes()) {
            drawsFace |= mesh.sprite.name == "face_" + std::to_string(face);
        }
        EXPECT_TRUE(drawsFace);
    }
}

}  // namespace
