#include "framework/fight_hub.h"

#include <algorithm>

#include "framework/game.h"
#include "platform/preferences_store.h"

namespace brawlnova {

namespace {
HubState& Hub() { return Game::Current().hub; }

std::vector<CharacterInfo*> CharactersAt(const std::vector<int>& positions) {
  std::vector<CharacterInfo*> result;
  const auto& characters = FightHub::config().characters;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (!characters[i]) continue;
    if (std::find(positions.begin(), positions.end(), static_cast<int>(i)) != positions.end()) {
      result.push_back(characters[i].get());
    }
  }
  return result;
}
}  // namespace

GlobalInfo& FightHub::config() { return Game::Current().config; }
GameMode& FightHub::gameMode() { return Hub().gameMode; }
int& FightHub::totalWinsEver() { return Hub().totalWinsEver; }
bool& FightHub::player1WonLastBattle() { return Hub().player1WonLastBattle; }
int& FightHub::lastStageIndex() { return Hub().lastStageIndex; }
bool& FightHub::alreadyGetCoin() { return Hub().alreadyGetCoin; }
bool& FightHub::lockedShopScreen() { return Hub().lockedShopScreen; }
int& FightHub::wonPlayer() { return Hub().wonPlayer; }
int& FightHub::p1CharacterIndex() { return Hub().p1CharacterIndex; }
int& FightHub::p2CharacterIndex() { return Hub().p2CharacterIndex; }

void FightHub::SetAIDifficulty(AIDifficultyLevel level) {
  AIOptions& options = config().aiOptions;
  const auto& records = options.difficultySettings;
  auto it = std::find_if(records.begin(), records.end(),
                         [level](const AIDifficultySettings& record) { return record.difficultyLevel == level; });
  if (it == records.end()) return;
  options.selectedDifficulty = &*it;
  options.selectedDifficultyLevel = level;
  Game::Current().storage->prefs().SetInt(kDifficultyLevelKey, static_cast<int>(it - records.begin()));
}

const AIDifficultySettings* FightHub::GetAIDifficulty(AIDifficultyLevel level) {
  for (const AIDifficultySettings& record : config().aiOptions.difficultySettings) {
    if (record.difficultyLevel == level) return &record;
  }
  return nullptr;
}

void FightHub::SetCPU(int player, bool cpu) { (player == 1 ? Hub().cpuPlayer1 : Hub().cpuPlayer2) = cpu; }
bool FightHub::GetCPU(int player) { return player == 1 ? Hub().cpuPlayer1 : Hub().cpuPlayer2; }
CharacterInfo* FightHub::GetPlayer1() { return config().player1Character; }
CharacterInfo* FightHub::GetPlayer2() { return config().player2Character; }
void FightHub::SetPlayer2(CharacterInfo* character) { config().player2Character = character; }

void FightHub::SetStage(const StageOptions* stage) {
  Game::Current().log.Write("set stage: " + (stage ? stage->stageName : std::string()));
  config().selectedStage = stage;
}

std::vector<CharacterInfo*> FightHub::GetVersusModeSelectableCharacters() {
  return CharactersAt(config().storyMode.selectableCharactersInVersusMode);
}

std::vector<CharacterInfo*> FightHub::GetStoryModeSelectableCharacters() {
  return CharactersAt(config().storyMode.selectableCharactersInStoryMode);
}

std::vector<CharacterInfo*> FightHub::GetTrainingRoomSelectableCharacters() {
  std::vector<int> positions = config().storyMode.selectableCharactersInStoryMode;
  const auto& versus = config().storyMode.selectableCharactersInVersusMode;
  positions.insert(positions.end(), versus.begin(), versus.end());
  return CharactersAt(positions);
}

std::vector<CharacterInfo*> FightHub::GetSelectableCharacters() {
  switch (gameMode()) {
    case GameMode::StoryMode: return GetStoryModeSelectableCharacters();
    case GameMode::TrainingRoom: return GetTrainingRoomSelectableCharacters();
    default: return GetVersusModeSelectableCharacters();
  }
}

CharacterInfo* FightHub::GetCharacterByName(const std::string& name) {
  for (CharacterInfo* character : GetVersusModeSelectableCharacters()) {
    if (character->characterName == name) return character;
  }
  return nullptr;
}

int FightHub::GetCoin() { return Game::Current().storage->coins().GetCoins(); }

}  // namespace brawlnova
