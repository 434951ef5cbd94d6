/*
 * Gathers the registration of the selection control and five families of menu screens into one
 * call on the template registry. The functions declared here have no header, so a changed
 * signature shows up only when the program is linked.
 */
#include "screens/screens_registry.h"
#include "framework/screens/screen_registry.h"
#include "shops/character_selection_control.h"

namespace brawlnova {

void RegisterTutorialScreen(TemplateRegistry& registry);
void RegisterMoreGamesScreen(TemplateRegistry& registry);
void RegisterLoadingBattleScreens(TemplateRegistry& registry);
void RegisterOptionsScreen(TemplateRegistry& registry);
void RegisterCharacterSelectionScreen(TemplateRegistry& registry);

void RegisterMenuAndSelectionScreens(TemplateRegistry& registry) {
  RegisterCharacterSelectionControl(registry);
  RegisterTutorialScreen(registry);
  RegisterMoreGamesScreen(registry);
  RegisterLoadingBattleScreens(registry);
  RegisterOptionsScreen(registry);
  RegisterCharacterSelectionScreen(registry);
}

}  // namespace brawlnova
