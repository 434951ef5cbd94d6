/*
 * Builds the one shared template registry on first use. The order of calls matters: parent screen
 * classes must be registered before those derived from them.
 */
#include "screens/screen_registry.h"

#include "framework/stock/stock_flows.h"

namespace brawlnova {

TemplateRegistry& GameTemplateRegistry() {
  static TemplateRegistry registry = [] {
    TemplateRegistry r;
    RegisterUiComponents(r);
    RegisterGameUiComponents(r);
    RegisterStockScreens(r);
    RegisterMainMenuScreens(r);
    RegisterStockFlowScreens(r);
    RegisterMenuAndSelectionScreens(r);
    RegisterFightFlowScreens(r);
    return r;
  }();
  return registry;
}

}  // namespace brawlnova
