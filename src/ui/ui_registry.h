#pragma once

namespace brawlnova {

class TemplateRegistry;

// The game's UI components for the templates: localization, counters, small components.
void RegisterGameUiComponents(TemplateRegistry& registry);

}  // namespace brawlnova
