/*
 * Switches a category header between its earned title and its default line, both driven by one
 * answer from AchievementCheck; nothing here listens for changes, so UpdateTitleHeader must be
 * called again after a title is earned.
 */
#include "game/screens/MainDashTitleHeader.h"

#include "engine/ui/Text.h"
#include "game/core/AchievementCheck.h"

void MainDashTitleHeader::UpdateTitleHeader() {
    const Enumerations::AchievementTitle title =
        AchievementCheck::CategoryToAchievementTitle(category);
    titleShown_ = AchievementCheck::HasAchievedTitle(title);
    if (engine::GameObject* badge = icon.Get()) {
        badge->SetActive(titleShown_);
    }
    if (engine::ui::Text* text = titleText.Get()) {
        text->SetText(AchievementCheck::AchievementTitleToString(title));
        text->gameObject().SetActive(titleShown_);
    }
    if (engine::GameObject* line = defaultText.Get()) {
        line->SetActive(!titleShown_);
    }
}
