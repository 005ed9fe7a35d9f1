#pragma once
// The minimap in the HUD's corner: a tap enlarges it to 80 % of the screen's width and
// another brings it back; while a run is playing a reminder under it ("Tap to expand map",
// "Tap to shrink map") shows for 2.5 seconds in every 10. The first one made is `instance`
// (a second destroys itself). Holds handles to the map's rectangle and the reminder.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace delivery {

class MiniMapSetting : public engine::Component {
public:
    static engine::Handle<MiniMapSetting> instance;

    float canvasWidth = 540;
    engine::Handle<engine::ui::RectTransform> MiniMap;
    bool Enlarge = false;
    float timer = 0;
    engine::Handle<engine::ui::Text> Remind;

    void BackToNormal();
    void EnlargeMap();
    void EnlargeMinimize();
    // The map's scale now (1 at normal size).
    float mapScale() const { return scale_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyScale(float scale);
    engine::Vec2 normalSize_{-1, -1};
    float scale_ = 1;
};

}  // namespace delivery
