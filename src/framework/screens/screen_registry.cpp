/*
 * Builds the template registry on first use; later calls return the same object, including
 * whatever callers have added.
 */
#include "framework/screens/screen_registry.h"

#include "framework/stock/stock_flows.h"

namespace brawlnova {

TemplateRegistry& GameTemplateRegistry() {
  static TemplateRegistry registry = [] {
    TemplateRegistry r;
    RegisterUiComponents(r);
    RegisterStockScreens(r);
    RegisterStockFlowScreens(r);
    return r;
  }();
  return registry;
}

}  // namespace brawlnova
