#pragma once
#include <memory>
#include <vector>

#include "framework/ai_options.h"
#include "framework/character_info.h"
#include "framework/stage_options.h"
#include "framework/story_mode_info.h"
#include "progression/ads_and_sharing_config.h"
#include "progression/combo_shop_manager.h"
#include "progression/exp_and_coin_configs.h"
#include "progression/player_experience.h"
#include "screens/game_gui.h"
#include "screens/selection_options.h"
#include "ui/language_options.h"
#include "modes/championship_mode.h"
#include "modes/league_mode.h"
#include "services/notification_settings.h"

namespace brawlnova {

// The configuration object: the asset's data and the game's data objects, all
// living for the whole run.
class GlobalInfo {
 public:
  // Framework settings.
  float fps = 60;
  float gameSpeed = 1;
  int roundsToWin = 2;
  float roundTime = 60;
  int selectedLanguageIndex = 0;
  int startingCoins = 0;  // the coin balance of a fresh installation
  std::vector<std::unique_ptr<CharacterInfo>> characters;
  std::vector<StageOptions> stages;
  CharacterInfo* player1Character = nullptr;
  CharacterInfo* player2Character = nullptr;
  const StageOptions* selectedStage = nullptr;
  StoryModeInfo storyMode;
  // Languages in picker order (at least one), and the one in force.
  std::vector<LanguageOptions> languages;
  LanguageOptions* selectedLanguage = nullptr;
  GameGUI gameGUI;
  AIOptions aiOptions;

  // The game's data objects.
  ExpAndCoinConfigs expAndCoinConfigs;
  PlayerExperience playerExperience;
  AdsAndSharingConfig adsAndSharingConfig;
  ComboShopManager comboShopManager;
  ClothShopManager clothShopManager;
  NotificationSettings notificationSettings;
  CharacterSelectionAnimationOptions characterSelectionAnimationOptions;
  MaxStatValue maxStatValue;  // what the selection's stat bars measure against
  LeagueMode leagueMode;
  ChampionshipMode championshipMode;

  // Start-up of the game's data, run at every showing of the main menu.
  void InitData();
  // A stage drawn uniformly; null when there are none.
  const StageOptions* GetRandomStage();
};

}  // namespace brawlnova
