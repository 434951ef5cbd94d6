#pragma once
#include "framework/framework_config.h"
#include "modes/championship_mode.h"
#include "modes/league_mode.h"
#include "modes/notification_settings.h"
#include "progression/progression_data.h"

namespace brawlnova {

// The game's configuration object: the framework's configuration and the game's
// data objects, all living for the whole run. Every field is reached by its own
// name (config.leagueMode, config.characters, config.fps, …).
class GlobalInfo : public FrameworkConfig, public ProgressionData {
 public:
  NotificationSettings notificationSettings;
  LeagueMode leagueMode;
  ChampionshipMode championshipMode;

  // Fighters are the game's records (CharacterInfo), owned in `characters`.
  FighterInfo& AddFighter() override;
  // Start-up of the game's data, run at every showing of the main menu.
  void InitData();
};

}  // namespace brawlnova
