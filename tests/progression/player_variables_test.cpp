/*
 * Checks the player's progress outside a fight: unlocked fighters, one-time flags, paid continues,
 * difficulty, the sharing reward and the story bonus. Calls go through ExpAndCoinConfigs, and the
 * results are read back from its getters, from Prefs or from the coin balance. Unlocks and
 * difficulty live in Prefs and come back after Restart, while the continue and bonus counters are
 * plain fields that ResetStoryMoveVariables returns to their start. SetDifficulty also moves the
 * computer's level in aiOptions, which the last fixture follows across a restart.
 */
#include <gtest/gtest.h>

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

class PlayerVariablesTest : public testing::GameTest {
 protected:
  ExpAndCoinConfigs& variables() { return FightHub::config().expAndCoinConfigs; }
  // The list decides which fighters InitUnlockingCharacter creates keys for, so it has to be set
  // before that call.
  void UseVersusList(std::vector<int> list) { FightHub::config().storyMode.selectableCharactersInVersusMode = std::move(list); }
};

TEST_F(PlayerVariablesTest, FirstRunUnlocksFourFightersAndPurchasesSurviveRestarts) {
  UseVersusList({0, 1, 2, 3, 4, 5});
  variables().InitUnlockingCharacter();
  for (int i = 0; i <= 3; ++i) EXPECT_TRUE(variables().IsCharacterUnlocked(i)) << i;
  for (int i = 4; i <= 5; ++i) EXPECT_FALSE(variables().IsCharacterUnlocked(i)) << i;
  EXPECT_EQ(Prefs().GetString("4_unlockable"), "locked");
  EXPECT_FALSE(variables().IsCharacterInited(6));  // not in the list: no key at all

  variables().UnlockCharacter(5);
  Restart();
  // The list belongs to the reloaded config and is set again. The second initialization must keep
  // what is stored: 5 stays bought and 4 stays locked, although both began as locked.
  UseVersusList({0, 1, 2, 3, 4, 5});
  variables().InitUnlockingCharacter();
  EXPECT_TRUE(variables().IsCharacterUnlocked(5));
  EXPECT_FALSE(variables().IsCharacterUnlocked(4));
}

TEST_F(PlayerVariablesTest, ResetAllKeyClearsFlagsAndRelocksBoughtFighters) {
  variables().InitUnlockingCharacter();
  variables().UnlockCharacter(7);
  for (const auto& key : {variables().receivingSharingRewardKey, variables().selectLanguageForTheFirstTimeKey,
                          variables().selectDifficultyForTheFirstTimeKey}) {
    // Disabling the three flags first makes the later checks meaningful, because ResetAllKey has
    // to enable them again.
    variables().DisableKey(key);
  }
  variables().SetDifficulty(GameDifficulty::Hard);
  Prefs().SetInt("resetUnlock", 1);

  variables().ResetAllKey();
  EXPECT_FALSE(variables().IsCharacterInited(7));
  EXPECT_TRUE(variables().CheckEnableKey("hasRecievedSharingReward"));
  EXPECT_TRUE(variables().CheckEnableKey("selectLanguageForTheFirstTimeKey"));
  EXPECT_TRUE(variables().CheckEnableKey("selectDifficultyForTheFirstTime"));
  EXPECT_EQ(variables().GetDifficulty(), GameDifficulty::Hard);  // untouched
  EXPECT_EQ(Prefs().GetInt("resetUnlock"), 1);                    // untouched

  // With the unlock keys gone this behaves like a first run: the bought fighter 7 is locked again,
  // while 3 belongs to the four that start unlocked.
  variables().InitUnlockingCharacter();
  EXPECT_FALSE(variables().IsCharacterUnlocked(7));
  EXPECT_TRUE(variables().IsCharacterUnlocked(3));
}

TEST_F(PlayerVariablesTest, OneTimeUnlockResetKeepsOnlyTwoFightersAndRunsOnce) {
  UseVersusList({0, 1, 2, 3});
  variables().InitUnlockingCharacter();
  // The reset locks fighters from index 2 upward, so 2 loses the unlock that the first run gave it
  // while 0 and 1 keep theirs.
  variables().CheckResetUnlock();
  EXPECT_TRUE(variables().IsCharacterUnlocked(1));
  EXPECT_FALSE(variables().IsCharacterUnlocked(2));
  EXPECT_TRUE(Logged("Reset unlocking character: 2 locked"));
  EXPECT_TRUE(Logged("Reset unlocking character: 0 unlocked"));
  variables().UnlockCharacter(2);
  // A repeated reset must change nothing, or a fighter bought after the first one would be lost
  // again.
  variables().CheckResetUnlock();
  EXPECT_TRUE(variables().IsCharacterUnlocked(2));
}

TEST_F(PlayerVariablesTest, PaidContinuesCostMoreEachTimeUntilTheMainMenu) {
  Coins().SetCoins(100);
  EXPECT_EQ(variables().GetCoinForContinue(), 10);
  // The price rises by 10 each time: 10 + 20 + 30 = 60, which leaves 40 of the 100 coins.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(variables().SpendCoinToContinue());
  EXPECT_EQ(Coins().GetCoins(), 40);
  EXPECT_TRUE(Logged("spend coint to continue: 30"));
  variables().ResetStoryMoveVariables();
  EXPECT_EQ(variables().GetCoinForContinue(), 10);
}

TEST_F(PlayerVariablesTest, ContinueWithoutEnoughCoinsChangesNothing) {
  Coins().SetCoins(15);
  // At the starting price of 10 the 15 coins would be enough. The raised count lifts the price
  // above them, and a refused continue may change neither the balance nor the count.
  variables().continueByCoinCount = 2;
  EXPECT_FALSE(variables().SpendCoinToContinue());
  EXPECT_EQ(Coins().GetCoins(), 15);
  EXPECT_EQ(variables().continueByCoinCount, 2);
}

TEST_F(PlayerVariablesTest, DifficultyIsStoredAndSetsTheComputerLevel) {
  // Nothing has been chosen yet, so this is the default: Easy with no bonus.
  EXPECT_EQ(variables().GetDifficulty(), GameDifficulty::Easy);
  EXPECT_EQ(variables().GetExpBonusOfCurrentDifficulty(), 0);
  struct Case {
    GameDifficulty difficulty;
    AIDifficultyLevel level;
    int bonus;
  };
  // The order starts with Normal and ends with Easy, so every step really changes the level,
  // including the way back to the default.
  for (const Case& c : {Case{GameDifficulty::Normal, AIDifficultyLevel::Normal, 10},
                        Case{GameDifficulty::Hard, AIDifficultyLevel::Hard, 20},
                        Case{GameDifficulty::Easy, AIDifficultyLevel::Easy, 0}}) {
    variables().SetDifficulty(c.difficulty);
    EXPECT_EQ(Prefs().GetInt("difficulty"), static_cast<int>(c.difficulty));
    EXPECT_EQ(FightHub::config().aiOptions.selectedDifficultyLevel, c.level);
    // The pointer is checked first because the next line reads through it; a null one would end
    // the whole test program.
    ASSERT_NE(FightHub::config().aiOptions.selectedDifficulty, nullptr);
    EXPECT_EQ(FightHub::config().aiOptions.selectedDifficulty->difficultyLevel, c.level);
    EXPECT_EQ(variables().GetExpBonusOfCurrentDifficulty(), c.bonus);
    // The hub stores the record's position in the configured list.
    const auto& records = FightHub::config().aiOptions.difficultySettings;
    // Comparing addresses proves that selectedDifficulty points into the list itself. Since a
    // position is stored, reordering difficultySettings would change what an existing saved value
    // selects.
    EXPECT_EQ(&records[Prefs().GetInt("DifficultyLevel")], FightHub::config().aiOptions.selectedDifficulty);
  }
}

TEST_F(PlayerVariablesTest, DifficultyOutsideTheLevelsIsStoredButLeavesTheComputerLevel) {
  variables().SetDifficulty(GameDifficulty::Normal);
  // 7 matches no difficulty. The number is stored as it is, the bonus falls back to 0, and the
  // computer keeps the Normal set by the call before.
  variables().SetDifficulty(static_cast<GameDifficulty>(7));
  EXPECT_EQ(Prefs().GetInt("difficulty"), 7);
  EXPECT_EQ(FightHub::config().aiOptions.selectedDifficultyLevel, AIDifficultyLevel::Normal);
  EXPECT_EQ(variables().GetExpBonusOfCurrentDifficulty(), 0);
}

TEST_F(PlayerVariablesTest, SharingRewardPaysOnce) {
  variables().shareRewardCoin = 50;
  Coins().SetCoins(0);
  EXPECT_TRUE(variables().ReceiveSharingReward());
  // The first call used up the reward, so this one pays nothing and the balance stays at 50.
  EXPECT_FALSE(variables().ReceiveSharingReward());
  EXPECT_EQ(Coins().GetCoins(), 50);
  EXPECT_TRUE(Logged("free coin for this sharing: 50"));
  EXPECT_TRUE(Logged("no free coin for this sharing50"));
}

TEST_F(PlayerVariablesTest, KeyCountersAndTheShareDialogLimit) {
  const std::string& key = variables().showingShareDialogCountKey;
  for (int i = 0; i < 2; ++i) variables().IncreaseKeyCount(key);
  EXPECT_FALSE(variables().HasShowingShareDialogCountReachedMaxCount());
  // The limit is three showings: two increments stay below it and the third reaches it.
  variables().IncreaseKeyCount(key);
  EXPECT_TRUE(variables().HasShowingShareDialogCountReachedMaxCount());
  variables().ResetKeyCount(key);
  EXPECT_EQ(Prefs().GetInt(key), 0);
}

TEST_F(PlayerVariablesTest, StoryBonusGrowsWithTheCounter) {
  EXPECT_EQ(variables().GetBonusExp(), 10);
  // The bonus is 10 times the counter, so 3 gives 30; the fresh counter gives 10.
  variables().expBonusCount = 3;
  EXPECT_EQ(variables().GetBonusExp(), 30);
}

}  // namespace
}  // namespace brawlnova

namespace brawlnova {
namespace {

class ComputerDifficultyTest : public testing::GameTest {};

TEST_F(ComputerDifficultyTest, ChosenLevelComesBackAfterARestart) {
  // Before any choice the computer plays the level of the player's default difficulty.
  EXPECT_EQ(FightHub::config().aiOptions.selectedDifficultyLevel, AIDifficultyLevel::Easy);
  FightHub::config().expAndCoinConfigs.SetDifficulty(GameDifficulty::Hard);
  // The choice has to be restored from storage, both the level and the pointer to its record in
  // the newly loaded list.
  Restart();
  EXPECT_EQ(FightHub::config().aiOptions.selectedDifficultyLevel, AIDifficultyLevel::Hard);
  ASSERT_NE(FightHub::config().aiOptions.selectedDifficulty, nullptr);
  EXPECT_EQ(FightHub::config().aiOptions.selectedDifficulty->difficultyLevel, AIDifficultyLevel::Hard);
}

}  // namespace
}  // namespace brawlnova
