#pragma once
// A headless engine on a manual clock with the UI platform installed and one full-screen
// canvas (540x960) in an empty scene: what the UI and views tests build on.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/views/UiPlatform.h"
#include "tests/engine/ui/FixedFonts.h"

namespace testing_ui {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : engine_(clock_), platform_(engine_, fonts_) {
        scene_ = &engine_.CreateScene("Test");
        canvasObject_ = &scene_->CreateObject("Canvas");
        engine::ui::CreateCanvas(*canvasObject_, 0);
    }

    engine::GameObject& Element(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                                engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject& o = parent.CreateChild(std::move(name));
        o.AddComponent<engine::ui::RectTransform>().Place(anchor, position, size);
        return o;
    }

    void Frames(int n) { engine_.StepFrames(clock_, n); }
    void Advance(double seconds) { engine_.Advance(clock_, seconds); }
    // A press and a release at `p`, one frame each.
    void Tap(engine::Vec2 p) {
        platform_.input.PushTouch(0, engine::TouchPhase::Began, p);
        Frames(1);
        platform_.input.PushTouch(0, engine::TouchPhase::Ended, p);
        Frames(1);
    }

    testing_fonts::FixedFonts fonts_;
    engine::ManualClock clock_;
    engine::Engine engine_;
    engine::views::UiPlatform platform_;
    engine::Scene* scene_ = nullptr;
    engine::GameObject* canvasObject_ = nullptr;
};

}  // namespace testing_ui
