#include "screens/screens_registry.h"
#include "screens/championship_screens.h"
#include "screens/continue_screens.h"
#include "screens/conversation_screens.h"
#include "screens/flow_support.h"
#include "screens/league_screens.h"
#include "screens/result_screen.h"
#include "shops/shop_top_bar.h"

namespace brawlnova {

// The screens from the end of a fight to the next one: result, continue, league
// and championship, with the components their templates use.
void RegisterFightFlowScreens(TemplateRegistry& registry) {
  RegisterShopTopBar(registry);
  RegisterFlowSupport(registry);
  RegisterResultScreen(registry);
  RegisterContinueScreens(registry);
  RegisterLeagueScreens(registry);
  RegisterChampionshipScreens(registry);
  RegisterConversationScreens(registry);
}

}  // namespace brawlnova
