/*
 * Checks how stored upgrade levels, difficulty and combo choices turn into a fighter's life,
 * speed, gauge and move list. The fixture runs InitData before each test, which gives the stats
 * their storage keys and stores the default combo choice. A test then changes Prefs or the
 * profile, calls ApplyStats with false for a human or true for the computer, and reads the
 * profile's fields. After Restart a test has to call InitData again and fetch the fighter anew
 * before it looks at reloaded values.
 */
#include <gtest/gtest.h>

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

class CharacterProfileTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    FightHub::config().InitData();
  }
  // Hands out the profile held by the global config itself, so what a test writes through it is
  // what ApplyStats and InitData see.
  CharacterInfo& fighter(int i) { return *FightHub::config().characters[i]; }
  std::vector<std::string> AttackMoveNames(const CharacterInfo& c) {
    std::vector<std::string> names;
    for (const MoveInfo& move : c.moves[0].attackMoves) names.push_back(move.moveName);
    return names;
  }
};

TEST_F(CharacterProfileTest, InitStatAssignsKeysByNameAndCombosByIndex) {
  CharacterInfo& c = fighter(3);
  EXPECT_EQ(c.characterIndex, 3);
  EXPECT_EQ(c.upgradingStrength.key, "upgradingStrength_" + c.characterName);
  EXPECT_EQ(c.upgradingPowerCombo2.key, "upgradingPowerCombo2_" + c.characterName);
  EXPECT_EQ(c.upgradingTechnique.name, "technique");
  EXPECT_EQ(Prefs().GetInt("FIRST_INIT_COMBO_KEY_3"), 1);
  EXPECT_TRUE(Prefs().HasKey("FIRST_COMBO_3"));
  EXPECT_TRUE(Prefs().HasKey("SECOND_COMBO_3"));
}

TEST_F(CharacterProfileTest, HumanFighterGetsLevelValuesAndBothCombos) {
  CharacterInfo& c = fighter(0);
  // No technique level is stored, so the first value applies. 99.9 shows the cut to a whole
  // number: the gauge holds 99, the second combo costs all of it and the first costs half, 49.
  c.upgradingTechnique.statValues = {99.9f, 100, 110, 120, 130};
  // The level goes straight into Prefs after InitData, so the life check passes only if ApplyStats
  // reads the stored level.
  Prefs().SetInt(c.upgradingStrength.key, 2);
  c.ApplyStats(false);
  EXPECT_EQ(c.lifePoints, static_cast<int>(c.upgradingStrength.statValues[2]));
  EXPECT_EQ(c.currentLifePoints, c.upgradingStrength.statValues[2]);
  EXPECT_EQ(c.physics.moveForwardSpeed, c.upgradingSpeed.statValues[0]);
  EXPECT_EQ(c.physics.moveBackSpeed, c.upgradingSpeed.statValues[0]);
  EXPECT_EQ(c.maxGaugePoints, 99);
  EXPECT_EQ(c.currentGaugePoints, 0);
  ASSERT_TRUE(c.firstCombo && c.secondCombo);
  EXPECT_EQ(c.firstCombo->gaugeUsage, 49);
  EXPECT_EQ(c.secondCombo->gaugeUsage, 99);
  EXPECT_EQ(c.firstCombo->buttonExecution[0], ButtonPress::Button6);
  EXPECT_EQ(c.secondCombo->buttonExecution[0], ButtonPress::Button7);
  const auto& moves = c.moves[0].attackMoves;
  // The chosen combos are appended behind the configured moves, first combo before second. The
  // assertion also protects the indexing from the end below.
  ASSERT_EQ(moves.size(), c.moves[0].configuredAttackMoves.size() + 2);
  EXPECT_EQ(moves[moves.size() - 2].gaugeUsage, 49);
  EXPECT_EQ(moves.back().buttonExecution[0], ButtonPress::Button7);
  EXPECT_TRUE(Logged("gauge: 99"));
  EXPECT_TRUE(Logged("combo 1 index: 0 : " + FightHub::config().comboShopManager.combos1[0].move.moveName));
  EXPECT_TRUE(Logged("control script != null"));
}

TEST_F(CharacterProfileTest, ComputerOnHardGetsTheMaximumAndNoCombos) {
  FightHub::config().expAndCoinConfigs.SetDifficulty(GameDifficulty::Hard);
  CharacterInfo& c = fighter(1);
  Prefs().SetInt(c.upgradingStrength.key, 1);  // stored levels are ignored
  c.ApplyStats(true);
  EXPECT_EQ(c.lifePoints, static_cast<int>(c.upgradingStrength.GetMaxStatValue()));
  EXPECT_EQ(c.physics.moveForwardSpeed, c.upgradingSpeed.GetMaxStatValue());
  EXPECT_EQ(c.maxGaugePoints, static_cast<int>(c.upgradingTechnique.GetMaxStatValue()));
  EXPECT_FALSE(c.firstCombo);
  EXPECT_EQ(c.moves[0].attackMoves.size(), c.moves[0].configuredAttackMoves.size());
  EXPECT_TRUE(Logged("cpu difficulty: Hard"));
}

TEST_F(CharacterProfileTest, ComboChoiceSurvivesARestartAndFightsNeverPileUpCombos) {
  const auto& shop = FightHub::config().comboShopManager;
  // The names are copied as strings so that they can still be compared once Restart has reloaded
  // the config.
  const std::string first0 = shop.combos1[0].move.moveName, first2 = shop.combos1[2].move.moveName;
  const std::string second0 = shop.combos2[0].move.moveName;
  fighter(4).ApplyStats(false);
  EXPECT_EQ(fighter(4).firstCombo->moveName, first0);

  fighter(4).SetFirstCombo(2);
  Restart();
  FightHub::config().InitData();
  CharacterInfo& c = fighter(4);
  EXPECT_EQ(c.GetFirstComboIndex(), 2);
  c.ApplyStats(false);
  // Applying again must rebuild the list from configuredAttackMoves. Appending to the previous
  // result would leave four combos after two calls instead of two.
  c.ApplyStats(false);
  c.SetSecondCombo(0);
  c.ApplyStats(false);
  std::vector<std::string> expected;
  for (const MoveInfo& move : c.moves[0].configuredAttackMoves) expected.push_back(move.moveName);
  expected.push_back(first2);
  expected.push_back(second0);
  EXPECT_EQ(AttackMoveNames(c), expected);
}

TEST_F(CharacterProfileTest, LevelsAreSharedByNameAndResetStatsClearsThem) {
  CharacterInfo& a = fighter(5);
  a.upgradingSpeed.currentLevel = 2;
  a.upgradingSpeed.SaveLevel();
  Restart();
  // Keys are built from characterName, so the shared name has to be in place before InitData runs.
  // Both fighters then read the same stored level 2.
  FightHub::config().characters[6]->characterName = FightHub::config().characters[5]->characterName;
  FightHub::config().InitData();
  EXPECT_EQ(fighter(5).upgradingSpeed.currentLevel, 2);
  EXPECT_EQ(fighter(6).upgradingSpeed.currentLevel, 2);
  fighter(5).resetStats();
  EXPECT_EQ(Prefs().GetInt(fighter(5).upgradingSpeed.key), 0);
}

TEST_F(CharacterProfileTest, LogAttackMovesListsEverySet) {
  CharacterInfo& c = fighter(0);
  c.ApplyStats(false);
  // ApplyStats writes log lines of its own. Without clearing them, the positions checked below
  // would be wrong: two heading lines, then one line per attack move.
  ClearLog();
  c.LogAttackMoves();
  ASSERT_EQ(LogLines().size(), 2 + c.moves[0].attackMoves.size());
  EXPECT_EQ(LogLines()[0], "moves: 1");
  EXPECT_EQ(LogLines()[1], "attack moves: " + std::to_string(c.moves[0].attackMoves.size()));
  EXPECT_EQ(LogLines().back(), "attack move: " + c.secondCombo->moveName + " gauge usage: " +
                                   std::to_string(c.secondCombo->gaugeUsage));
}

}  // namespace
}  // namespace brawlnova
