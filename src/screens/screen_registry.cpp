#include "screens/screen_registry.h"

namespace brawlnova {

TemplateRegistry& GameTemplateRegistry() {
  static TemplateRegistry registry = [] {
    TemplateRegistry r;
    RegisterUiComponents(r);
    RegisterGameUiComponents(r);
    RegisterStockScreens(r);
    RegisterMainMenuScreens(r);
    return r;
  }();
  return registry;
}

}  // namespace brawlnova
