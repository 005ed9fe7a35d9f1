#pragma once
// The chance wheel (the view "Chance/Wheel" of the group "UIDump"): it turns to the prize the
// chance tile has already drawn, three full turns and an ease-out, while the pointer text names
// each segment passing under the pointer; a second after it stops it hands back to the tile's
// rules. WheelGraphic draws the seven segments with their names, turned by its transform.
//
// Both live on the wheel view's objects; neither owns anything.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "game/screens/ViewNames.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class WheelGraphic : public engine::ui::Graphic {
public:
    std::vector<std::string> names;
    void Draw(engine::ui::DrawContext& context) override;
};

class ChanceUIController : public engine::Component {
public:
    static constexpr const char* VIEW_GROUP = view_names::DUMP;
    static constexpr const char* VIEW_NAME = view_names::CHANCE_WHEEL;

    engine::Handle<engine::ui::Text> PrizeText;
    // Display names of the segments in wheel order: roll1, booster, go, roll2, real, ride, money.
    std::vector<std::string> PrizeNames;
    engine::Handle<WheelGraphic> PrizeWheel;
    float segment = 0;
    float deltaAngle = 0;
    float prevRot = 0;
    int prizeIndex = 0;
    bool isSpinning = false;

    // The prize-less spin: the wheel stops on a segment of its own choosing and the result line
    // names it ("You've got(?) this reward 3"), then `ToNext` is pressed.
    engine::Handle<engine::ui::Text> NextScreenPrizeText;
    std::string baseRewardText = "You've got(?) this reward";
    engine::Handle<engine::ui::Button> ToNext;

    float GetEndRotationFromPrize(const std::string& prize) const;
    // The middle of a segment drawn uniformly.
    float GetEndRotation() const;
    // Turns the wheel without a prize, without the sound and without the pointer text; a
    // second after it stops, the result line names the segment it stopped on and `ToNext` is
    // pressed.
    void Spin(float duration, float endRotation);
    // Turns the wheel for `duration` seconds to `endRotation`; `onPrize` runs a second after
    // it has stopped.
    void Spin(float duration, float endRotation, std::string prize, std::function<void()> onPrize);
    void ChangeText();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetAngle(float degrees);
    float Angle() const;

    float duration_ = 0;
    float elapsed_ = 0;
    float endRotation_ = 0;
    float prizeDelay_ = -1;
    bool turning_ = false;
    bool withPrize_ = true;
    std::function<void()> onPrize_;
};
