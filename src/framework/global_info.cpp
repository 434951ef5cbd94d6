/*
 * Sets up the game's data objects in a fixed order and draws a random stage from the configured
 * list.
 */
#include "framework/global_info.h"

#include "framework/services.h"

namespace brawlnova {

void GlobalInfo::InitData() {
  expAndCoinConfigs.InitUnlockingCharacter();
  playerExperience.ResetVariables();
  // Empty slots are skipped, and the index passed on is the slot's own position.
  for (size_t i = 0; i < characters.size(); ++i) {
    if (characters[i]) characters[i]->InitStat(static_cast<int>(i));
  }
  comboShopManager.Init();
  aiOptions.Init();
  if (!languages.empty()) languages[0].GetAllTexts();
  leagueMode.LoadProgressData();
}

const StageOptions* GlobalInfo::GetRandomStage() {
  if (stages.empty()) return nullptr;
  return &stages[RandomRange(static_cast<int>(stages.size()))];
}

}  // namespace brawlnova
