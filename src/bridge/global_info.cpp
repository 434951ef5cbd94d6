/*
 * Hands the framework's configuration out as the game's own type, owns the fighter records and
 * prepares the game's data for the main menu.
 */
#include "bridge/global_info.h"

#include "framework/fight_hub.h"
#include "framework/game.h"

namespace brawlnova {

// The cast is unchecked, so the current game's config must really be a GlobalInfo.
GlobalInfo& FightHub::config() { return static_cast<GlobalInfo&>(*Game::Current().config); }

FighterInfo& GlobalInfo::AddFighter() {
  characters.push_back(std::make_unique<CharacterInfo>());
  // The framework's list holds a plain pointer to a heap record owned by characters, so it stays
  // valid when either list grows.
  fighters.push_back(characters.back().get());
  return *characters.back();
}

void GlobalInfo::InitData() {
  expAndCoinConfigs.InitUnlockingCharacter();
  playerExperience.ResetVariables();
  for (size_t i = 0; i < characters.size(); ++i) {
    if (characters[i]) characters[i]->InitStat(static_cast<int>(i));
  }
  comboShopManager.Init();
  aiOptions.Init();
  if (!languages.empty()) languages[0].GetAllTexts();
  leagueMode.LoadProgressData();
}

}  // namespace brawlnova
