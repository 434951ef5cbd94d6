#pragma once
#include "platform/ui/templates.h"

namespace brawlnova {

// Every component type and screen class the game's templates may name. Built once;
// each family of screens adds its classes in its own Register… function, listed in
// screen_registry.cpp. (Tests may add classes of their own before loading templates.)
TemplateRegistry& GameTemplateRegistry();

void RegisterStockScreens(TemplateRegistry& registry);   // base, intro, credits, loading battle
void RegisterMainMenuScreens(TemplateRegistry& registry);
void RegisterGameUiComponents(TemplateRegistry& registry);  // localization, counters, small components
// Selection, pre-battle, tutorial, options and more-games screens, their preview
// components and the top bar; registered after the stock screens they derive from.
void RegisterMenuAndSelectionScreens(TemplateRegistry& registry);
// Result, continue, league and championship screens and the components they use.
void RegisterFightFlowScreens(TemplateRegistry& registry);

}  // namespace brawlnova
