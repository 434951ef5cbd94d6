#pragma once
#include <string>

namespace brawlnova {

class TemplateRegistry;
struct PropertyRead;

// The game's UI components for the templates: localization, counters, small components.
void RegisterGameUiComponents(TemplateRegistry& registry);

// A link setting's check: the message when the address is not a web or store address.
std::string CheckWebOrStoreAddress(const std::string& url, const PropertyRead& read);

}  // namespace brawlnova
