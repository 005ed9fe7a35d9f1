#pragma once
// The delivery game's panels: the start panel, the pause panel and the end panel with its
// text, and the HUD's clock and score lines. Its operations are what the panels' buttons do.
// Holds handles to the panels only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace delivery {

class CityDelivery_UIManager : public engine::Component {
public:
    static engine::Handle<CityDelivery_UIManager> instance;

    engine::Handle<engine::GameObject> Starting;
    engine::Handle<engine::GameObject> OptionPanel;
    engine::Handle<engine::GameObject> EndGamePanel;
    engine::Handle<engine::GameObject> GoodJobText;
    engine::Handle<engine::ui::Text> EndGameTxt;
    // The HUD's clock (or the practice run's progress) and the score.
    engine::Handle<engine::ui::Text> clockText;
    engine::Handle<engine::ui::Text> scoreText;

    void StartButton();
    void PauseTime();
    void ResumeTime();
    void Restart();
    void EndGame();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace delivery
