#pragma once
#include <string>
#include <vector>

#include "framework/screens/game_screen.h"
#include "platform/ui/templates.h"

namespace brawlnova {

// Both fighters' lines before a league or championship fight. A page that has a
// round label (the championship's) names the round the player is on.
class BeforeFightConversationScreen : public GameScreen {
 public:
  std::vector<std::string> roundStr;
  Text* roundText = nullptr;
  Text* P1ConversationText = nullptr;
  Text* P2ConversationText = nullptr;
  Image* p1Avatar = nullptr;
  Image* p2Avatar = nullptr;
  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void ContinnueButtonCallback();

 private:
  bool leaving_ = false;
};
using LeagueModeBeforeConversationScreen = BeforeFightConversationScreen;
using ChampionshipConversationBeforeBattleScreen = BeforeFightConversationScreen;

// The loser's line after a league or championship fight. The two pages differ only
// in whose fight it was: the league reads the loser from the player's match and
// goes on to the result; the championship reads it from the fight's winner and
// offers a retry after a loss.
class AfterFightConversationScreen : public GameScreen {
 public:
  enum class Mode { League, Championship };
  Mode mode = Mode::League;
  Text* loserConversationText = nullptr;
  Image* loserAvatar = nullptr;
  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void ContinueButtonCallback();

 private:
  bool leaving_ = false;
};
using LeagueModeAfterConversationScreen = AfterFightConversationScreen;
using ChampionshipConversationAfterBattleScreen = AfterFightConversationScreen;

// Registers both pages under the league's and the championship's names.
void RegisterConversationScreens(TemplateRegistry& registry);

}  // namespace brawlnova
