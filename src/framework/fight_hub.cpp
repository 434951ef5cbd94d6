/*
 * Serves the hub's static calls from the running Game: plain fields are references into its
 * HubState, while difficulty and stage live in the configuration. Each difficulty setter first
 * finds a record inside the configured list, then passes it to SelectDifficulty, so the record in
 * force, its level and the stored position change together. A lookup that fails leaves the earlier
 * selection standing. These calls need a Game that has already become current.
 */
#include "framework/fight_hub.h"

#include <algorithm>

#include "framework/game.h"
#include "framework/services.h"
#include "platform/preferences_store.h"

namespace brawlnova {

namespace {
HubState& Hub() { return Game::Current().hub; }

// The one place the computer's difficulty is chosen and stored: the record in
// force and its position under "DifficultyLevel", committed with the frame.
void SelectDifficulty(AIOptions& options, const AIDifficultySettings& record) {
  const auto& records = options.difficultySettings;
  options.selectedDifficulty = &record;
  options.selectedDifficultyLevel = record.difficultyLevel;
  // Subtracting the list's start gives the position, so the record must be an element of the list
  // itself: the third one stores 2, a copy would give a meaningless number.
  Prefs().SetInt(FightHub::kDifficultyLevelKey, static_cast<int>(&record - records.data()));
}

// The configured record at this address, or null for one that is not in the list.
const AIDifficultySettings* Configured(const AIOptions& options, const AIDifficultySettings* record) {
  const auto& records = options.difficultySettings;
  // Compares addresses, not contents: a copy with equal values counts as not configured.
  const auto it = std::find_if(records.begin(), records.end(),
                               [record](const AIDifficultySettings& r) { return &r == record; });
  return it == records.end() ? nullptr : &*it;
}

}  // namespace

GameMode& FightHub::gameMode() { return Hub().gameMode; }
int& FightHub::totalWinsEver() { return Hub().totalWinsEver; }
bool& FightHub::player1WonLastBattle() { return Hub().player1WonLastBattle; }
int& FightHub::player1RoundsWonLastBattle() { return Hub().player1RoundsWonLastBattle; }
int& FightHub::lastStageIndex() { return Hub().lastStageIndex; }
bool& FightHub::alreadyGetCoin() { return Hub().alreadyGetCoin; }
bool& FightHub::lockedShopScreen() { return Hub().lockedShopScreen; }
int& FightHub::wonPlayer() { return Hub().wonPlayer; }
int& FightHub::p1CharacterIndex() { return Hub().p1CharacterIndex; }
int& FightHub::p2CharacterIndex() { return Hub().p2CharacterIndex; }

void FightHub::SetAIDifficulty(AIDifficultyLevel level) {
  AIOptions& options = Config().aiOptions;
  const auto& records = options.difficultySettings;
  auto it = std::find_if(records.begin(), records.end(),
                         [level](const AIDifficultySettings& record) { return record.difficultyLevel == level; });
  // With several records of one level the first wins; with none, nothing changes.
  if (it != records.end()) SelectDifficulty(options, *it);
}

const AIDifficultySettings* FightHub::GetAIDifficulty(AIDifficultyLevel level) {
  // Iterating by reference matters, since the address returned must be that of the list's element;
  // it holds until the list is resized.
  for (const AIDifficultySettings& record : Config().aiOptions.difficultySettings) {
    if (record.difficultyLevel == level) return &record;
  }
  return nullptr;
}

void FightHub::SetAIDifficultyForVersusMode(AIDifficultyLevel level) {
  const AIDifficultySettings* record = GetAIDifficulty(level);
  if (!record) return;
  SetAIDifficultyForVersusMode(*record);
  WriteLog(std::string("SET DIFFICULTY: ") + ToString(level));
}

void FightHub::SetAIDifficultyForVersusMode(const AIDifficultySettings& settings) {
  AIOptions& options = Config().aiOptions;
  // Only a configured record can stay selected: the options keep pointers into the list.
  const AIDifficultySettings* record = Configured(options, &settings);
  if (!record) {
    WriteLog("SetAIDifficultyForVersusMode: the settings are not one of the configured records");
    return;
  }
  options.versusModeAIDifficulty = record;
  SelectDifficulty(options, *record);
}

void FightHub::SetAIDifficultyForChampionshipMode(int roundNo) {
  AIOptions& options = Config().aiOptions;
  // Clamping before the cast keeps a negative round from wrapping to a huge index: -1 gives 0, 5
  // gives 2.
  const size_t i = static_cast<size_t>(std::clamp(roundNo, 0, 2));
  // Both a list shorter than three and an entry pointing outside the records end as null here.
  const AIDifficultySettings* record =
      i < options.championshipAIDifficulties.size() ? Configured(options, options.championshipAIDifficulties[i]) : nullptr;
  if (!record) {
    WriteLog("set ai: no difficulty record for championship round " + std::to_string(roundNo));
    return;
  }
  WriteLog(std::string("set ai: ") + ToString(record->difficultyLevel));
  // Overwrites the same stored position as versus mode, but leaves versusModeAIDifficulty alone.
  SelectDifficulty(options, *record);
}

// Every number other than 1 means the second player.
void FightHub::SetCPU(int player, bool cpu) { (player == 1 ? Hub().cpuPlayer1 : Hub().cpuPlayer2) = cpu; }
bool FightHub::GetCPU(int player) { return player == 1 ? Hub().cpuPlayer1 : Hub().cpuPlayer2; }
void FightHub::SetStage(const StageOptions* stage) {
  Game::Current().log.Write("set stage: " + (stage ? stage->stageName : std::string()));
  // Only the pointer is kept, so the stage must outlive its selection; null clears it.
  Config().selectedStage = stage;
}

int FightHub::GetCoin() { return Game::Current().storage->coins().GetCoins(); }

}  // namespace brawlnova
