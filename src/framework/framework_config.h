#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ai_options.h"
#include "framework/fighter_info.h"
#include "framework/game_mode.h"
#include "framework/languages/language_options.h"
#include "framework/move_info.h"
#include "framework/screens/game_gui.h"
#include "framework/stage_options.h"
#include "framework/story_mode_info.h"
#include "platform/service_settings.h"

namespace brawlnova {

// The framework's own configuration: the asset's fight settings, fighters, moves,
// stages, story, computer records, screen slots and languages. The game's
// configuration (FrameworkConfig) derives from it and adds the game's data; the
// framework only ever sees this part.
class FrameworkConfig {
 public:
  float fps = 60;
  std::uint64_t assetHash = 0;  // digest of the asset files this configuration was read from
  float gameSpeed = 1;
  int roundsToWin = 2;
  float roundTime = 60;
  int selectedLanguageIndex = 0;
  int startingCoins = 0;  // the coin balance of a fresh installation
  // The configured fighters in asset order; the records are owned by the
  // derived configuration, which makes them (AddFighter).
  std::vector<FighterInfo*> fighters;
  std::map<std::string, MoveInfo, std::less<>> moves;  // every configured move by name
  std::vector<StageOptions> stages;
  FighterInfo* player1Character = nullptr;
  FighterInfo* player2Character = nullptr;
  const StageOptions* selectedStage = nullptr;
  StoryModeInfo storyMode;
  // Languages in picker order (at least one), and the one in force.
  std::vector<LanguageOptions> languages;
  LanguageOptions* selectedLanguage = nullptr;
  GameGUI gameGUI;
  AIOptions aiOptions;
  // The platform services' settings: advert network, game service, display.
  ServiceSettings services;

  FrameworkConfig() = default;
  FrameworkConfig(const FrameworkConfig&) = delete;
  FrameworkConfig& operator=(const FrameworkConfig&) = delete;
  virtual ~FrameworkConfig() = default;

  // Makes one more fighter record (the game's kind), appended to `fighters`.
  virtual FighterInfo& AddFighter();
  // The fighters at these positions, in `fighters` order, empty entries skipped.
  std::vector<FighterInfo*> FightersAt(const std::vector<int>& positions) const;
  // The fighters each mode's selection offers (training: the story's, then the versus ones).
  std::vector<FighterInfo*> VersusModeFighters() const;
  std::vector<FighterInfo*> StoryModeFighters() const;
  std::vector<FighterInfo*> TrainingRoomFighters() const;
  std::vector<FighterInfo*> SelectableFighters(GameMode mode) const;
  // A stage drawn uniformly; null when there are none.
  const StageOptions* GetRandomStage();

 private:
  std::vector<std::unique_ptr<FighterInfo>> ownFighters_;  // the framework's own records, without a game
};

}  // namespace brawlnova
