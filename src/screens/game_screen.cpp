/*
 * Gives screens their shared context when shown, and writes their texts in the selected language's
 * font.
 */
#include "screens/game_screen.h"

#include "framework/fight_hub.h"
#include "framework/global_info.h"
#include "ui/language_options.h"

namespace brawlnova {

void GameScreen::OnShow() {
  // A screen without a parent node simply has no canvas.
  Node* parent = node().parent();
  canvas = parent ? parent->GetComponent<Canvas>() : nullptr;
  GlobalInfo& config = FightHub::config();
  currentLanguage = config.selectedLanguage;
  // These point into the global config rather than at copies, so changes made there are seen at
  // once.
  playerVariable = &config.expAndCoinConfigs;
  playerExperience = &config.playerExperience;
}

void GameScreen::SetTextLanguage(Text* text, const std::string& str) {
  if (!text) return;
  const Font* font = currentLanguage ? currentLanguage->font : nullptr;
  // The font follows the language on each write; with no language it becomes null.
  if (text->font != font) text->font = font;
  text->text = ReplaceLineBreaks(str);
}

void GameScreen::SetTextLanguage(const std::vector<Text*>& texts, const std::string& str) {
  for (Text* text : texts) SetTextLanguage(text, str);
}

}  // namespace brawlnova
