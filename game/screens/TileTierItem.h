#pragma once
// One step of the tile journey's ladder: a level tier (a level's content, with its picture
// behind a lock until the level is reached) or a sub-tier (a step between levels: acquire,
// quiz, upgrade, tapped to do it). Each has a marker on the journey line that shows whether
// it is completed, a caption, the level it belongs to, and possibly a step that must be
// completed first. It lives on its row of the journey view and owns nothing.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
struct GameVariables;

class TileTierItem : public engine::Component {
public:
    engine::Handle<engine::ui::Image> marker;
    engine::Handle<engine::ui::Text> mainText;
    engine::Handle<engine::ui::Button> button;
    std::int32_t level = 0;
    engine::SpriteRef doneSprite;
    engine::SpriteRef undoneSprite;
    engine::Handle<TileTierItem> prereq;
    bool isCompleted = false;
    // A level tier; else a sub-tier.
    bool isLevelTier = false;
    // Sub-tiers: the caption is the step's price.
    bool variableContent = false;
    // Level tiers: the level's picture and the lock over it.
    engine::Handle<engine::ui::Image> mainImage;
    engine::Handle<engine::ui::Image> lockImage;

    void SetTierDone();
    void SetTierUnDone();
    void SetTierDone(bool isDone) { isDone ? SetTierDone() : SetTierUnDone(); }
    void SetText(const std::string& s);
    // Sub-tiers with variable content: "ACQUIRE Q$" or "UPGRADE Q$" and the price.
    void SetContent(const GameVariables& gv);
    // A tap on a step not reached yet: the lock jumps and the caption says what opens the
    // step, then goes back to what it was.
    void ShowLockedHint(const std::string& hint);

    static constexpr double HINT_SECONDS = 2.5;
    // How much of its colour's strength the caption of a step that cannot be taken yet keeps.
    static constexpr float LOCKED_CAPTION_ALPHA = 0.4f;

protected:
    // A sub-tier that is neither done nor open to a tap draws its caption faded, so a step
    // that waits for another looks different from the one to take next.
    void LateUpdate() override;

private:
    engine::Routine RestoreCaption(std::string caption);

    engine::RoutineHandle hintRoutine_;
    float captionAlpha_ = -1;  // the caption's own alpha, read the first time it is drawn
    std::string captionBeforeHint_;
};
