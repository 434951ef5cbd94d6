/*
 * Turns difficulties into text and back, and labels a panel's three buttons with the name and
 * experience bonus of each. One index from 0 to 2 selects the button name, the language text and
 * the GameDifficulty value, so all three must keep the same order.
 */
#include "screens/difficulty_buttons.h"

#include "framework/services.h"
#include "progression/exp_and_coin_configs.h"
#include "framework/screens/game_screen.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

// The match is case-sensitive: "hard" gives Hard, but "Hard" falls through to Easy.
GameDifficulty ParseDifficulty(const std::string& difficulty) {
  if (difficulty == "normal") return GameDifficulty::Normal;
  if (difficulty == "hard") return GameDifficulty::Hard;
  return GameDifficulty::Easy;
}

std::string DifficultyName(const LanguageOptions& language, int difficulty) {
  switch (difficulty) {
    case 0: return language.easy;
    case 1: return language.normal;
    case 2: return language.hard;
    default: return "";
  }
}

std::string DifficultyBonusText(int bonus) { return "(+" + std::to_string(bonus) + "% EXP)"; }

void FillDifficultyButtons(GameScreen& screen, Node* panel) {
  // The screen's language and playerVariable are set in GameScreen::OnShow, so a call before that
  // fills nothing.
  if (!panel || !screen.currentLanguage || !screen.playerVariable) return;
  for (int d = 0; d < 3; ++d) {
    Node* button = panel->Find(kDifficultyButtonNames[d]);
    // A panel may leave out a difficulty; the remaining buttons are still filled.
    if (!button) continue;
    const std::string name = DifficultyName(*screen.currentLanguage, d);
    const std::string bonus =
        DifficultyBonusText(screen.playerVariable->GetExpBonusOfDifficulty(static_cast<GameDifficulty>(d)));
    Node* nameNode = button->Find("difficultyText");
    Node* bonusNode = button->Find("bonusText");
    // A missing label is passed on as null, which SetTextLanguage ignores, so the other label is
    // still written.
    screen.SetTextLanguage(nameNode ? nameNode->GetComponent<Text>() : nullptr, name);
    screen.SetTextLanguage(bonusNode ? bonusNode->GetComponent<Text>() : nullptr, bonus);
    WriteLog("difficult: " + name + " bonus: " + bonus);
  }
}

}  // namespace brawlnova
