// The hub's fighter operations, typed as the game's fighter records: every
// fighter of a running game is a CharacterInfo (GlobalInfo makes them).
#include "framework/fight_hub.h"
#include "framework/framework_config.h"
#include "framework/services.h"
#include "progression/character_info.h"

namespace brawlnova {

namespace {
// Keeps order and length, with null entries staying null. The vector is a fresh copy, but its
// pointers refer to the configuration's own fighters, so changes made through them are seen
// everywhere. The cast is unchecked and relies on each fighter having been made as a
// CharacterInfo.
std::vector<CharacterInfo*> Characters(const std::vector<FighterInfo*>& fighters) {
  std::vector<CharacterInfo*> result;
  result.reserve(fighters.size());
  for (FighterInfo* fighter : fighters) result.push_back(AsCharacter(fighter));
  return result;
}
}  // namespace

CharacterInfo* FightHub::GetPlayer1() { return AsCharacter(Config().player1Character); }
CharacterInfo* FightHub::GetPlayer2() { return AsCharacter(Config().player2Character); }
// Stores the pointer itself, so the fighter must outlive its use as player 2.
void FightHub::SetPlayer2(CharacterInfo* character) { Config().player2Character = character; }

std::vector<CharacterInfo*> FightHub::GetVersusModeSelectableCharacters() {
  return Characters(Config().VersusModeFighters());
}

std::vector<CharacterInfo*> FightHub::GetStoryModeSelectableCharacters() {
  return Characters(Config().StoryModeFighters());
}

std::vector<CharacterInfo*> FightHub::GetTrainingRoomSelectableCharacters() {
  return Characters(Config().TrainingRoomFighters());
}

std::vector<CharacterInfo*> FightHub::GetSelectableCharacters() {
  // The mode is read at the call, so a list fetched earlier does not follow a later mode change.
  return Characters(Config().SelectableFighters(gameMode()));
}

// Searches the versus list alone, by exact and case-sensitive name. The first match wins when
// names repeat, and a fighter outside that list gives null.
CharacterInfo* FightHub::GetCharacterByName(const std::string& name) {
  for (CharacterInfo* character : GetVersusModeSelectableCharacters()) {
    if (character->characterName == name) return character;
  }
  return nullptr;
}

}  // namespace brawlnova
