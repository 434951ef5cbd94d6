#pragma once

namespace brawlnova {

class TemplateRegistry;

void RegisterMainMenuScreens(TemplateRegistry& registry);
// Selection, pre-battle, tutorial, options and more-games screens, their preview
// components and the top bar; registered after the stock screens they derive from.
void RegisterMenuAndSelectionScreens(TemplateRegistry& registry);
// Result, continue, league and championship screens and the components they use.
void RegisterFightFlowScreens(TemplateRegistry& registry);

}  // namespace brawlnova
