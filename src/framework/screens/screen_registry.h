#pragma once
#include "platform/ui/templates.h"

namespace brawlnova {

// Every component type and screen class the templates may name: the toolkit's
// and the framework's stock ones, then every family the game registers at boot
// (GameSetup::registerTemplates). Tests may add classes of their own before
// loading templates.
TemplateRegistry& GameTemplateRegistry();

void RegisterStockScreens(TemplateRegistry& registry);  // base, intro, credits, loading battle

}  // namespace brawlnova
