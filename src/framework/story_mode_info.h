#pragma once
#include <string>
#include <vector>

namespace brawlnova {

// One fight of the story: the opponent, the stages it may be fought on, and the
// screens around it (template slot names; empty for none).
struct StoryModeBattle {
  int opponentCharacterIndex = 0;          // position in the configuration's fighters
  std::vector<int> possibleStagesIndexes;  // positions in the configuration's stages
  std::string conversationBeforeBattle;
  std::string conversationAfterBattle = "resultScreen";
};

// Battles fought one after the other.
struct StoryModeGroup {
  std::vector<StoryModeBattle> battles;
};

// The story settings (which fighter positions the story and versus selections
// offer, the battles) and the progress of the story run under way.
struct StoryModeInfo {
  std::vector<int> selectableCharactersInStoryMode;
  std::vector<int> selectableCharactersInVersusMode;
  std::vector<StoryModeGroup> groups;
  bool canFightAgainstHimself = false;  // whether the player's own fighter may come up as an opponent

  // Progress, reset by StartStoryMode.
  bool continueByWatchingVideo = false;
  bool hasStory = false;
  int currentGroup = -1;
  int currentBattle = -1;
  const StoryModeBattle* currentBattleInformation = nullptr;
  std::vector<int> defeatedOpponents;
  bool fightAgainstHimself = false;
};

}  // namespace brawlnova
