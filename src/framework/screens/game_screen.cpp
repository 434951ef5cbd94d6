/*
 * Prepares a screen as it is shown and writes localized labels, using the language picked up in
 * OnShow.
 */
#include "framework/screens/game_screen.h"

#include "framework/game.h"
#include "framework/framework_config.h"
#include "framework/services.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

void GameScreen::OnShow() {
  Node* parent = node().parent();
  // Without a parent node the canvas stays null, so attach the screen before showing it.
  canvas = parent ? parent->GetComponent<Canvas>() : nullptr;
  currentLanguage = Config().selectedLanguage;
  Raise(Game::Current().hooks.screenShowing, *this);  // the game fills its own fields
}

void GameScreen::SetTextLanguage(Text* text, const std::string& str) {
  if (!text) return;
  // With no language the font becomes null, replacing whatever font the label had.
  const Font* font = currentLanguage ? currentLanguage->font : nullptr;
  if (text->font != font) text->font = font;
  text->text = ReplaceLineBreaks(str);
}

void GameScreen::SetTextLanguage(const std::vector<Text*>& texts, const std::string& str) {
  for (Text* text : texts) SetTextLanguage(text, str);
}

}  // namespace brawlnova
