/*
 * Checks fights that run on the game's own configuration. The first fixture captures the text of a
 * fight played from a seed and checks its lines, its return code and its step limit. The second
 * loads the configuration in SetUp, writes upgrades, combos or hub settings into it, and then
 * creates a Fight to see that they arrive. Both work on the shared FightHub::config(), so the
 * order matters: settings are written first and the run or setup is made from them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "fight/fight_support.h"
#include "bridge/autoplay_fight.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using namespace testing;

// A closing newline adds no empty entry, so back() is the last printed line: "a\nb\n" gives two
// lines. Empty text gives an empty vector, on which back() must not be called.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FightAutoplayTest : public GameTest {
 protected:
  // The return code is checked with EXPECT, so the text still comes back for further checks when
  // the code is wrong.
  std::string Run(std::uint64_t seed, int expectedCode = 0) {
    std::ostringstream out;
    EXPECT_EQ(RunFightAutoplay(game(), seed, out), expectedCode);
    return out.str();
  }
};

TEST_F(FightAutoplayTest, TheSameSeedPrintsTheSameLinesWhateverElseWasDrawn) {
  const std::string first = Run(7);
  const std::vector<std::string> lines = Lines(first);
  ASSERT_GE(lines.size(), 3u);
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("Round " + std::to_string(i + 1) + ": ", 0), 0u) << lines[i];
  }
  EXPECT_EQ(lines.back().rfind("Result: ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("seed 7"), std::string::npos) << lines.back();

  // These draws move the shared generator on. A fight that took its numbers from it would print
  // something else on the next run.
  for (int i = 0; i < 17; ++i) RandomRange(100);  // the game's own draws do not matter
  EXPECT_EQ(Run(7), first);
  Restart();
  EXPECT_EQ(Run(7), first);

  // A set folds equal texts into one entry, so a size above 1 proves that at least two of the four
  // seeds gave different fights.
  std::set<std::string> others;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) others.insert(Run(seed));
  EXPECT_GT(others.size(), 1u) << "seeds pick other fighters and fights";
}

TEST_F(FightAutoplayTest, EveryRoundLineNamesTheRoundsWinnerAndTheResultTheFightsWinner) {
  const std::vector<std::string> lines = Lines(Run(11));
  std::map<std::string, int> wins;
  const auto& versus = FightHub::GetVersusModeSelectableCharacters();
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    for (const CharacterInfo* c : versus) {
      // The ": " before the name and the " beats " after it pin the winner's place in the line.
      // The loser's name is not counted, nor is a name that merely ends in another fighter's name.
      if (lines[i].find(": " + c->characterName + " beats ") != std::string::npos) ++wins[c->characterName];
    }
  }
  // Has to come before max_element, whose result is dereferenced below and would be end() for an
  // empty map.
  ASSERT_FALSE(wins.empty());
  auto best = std::max_element(wins.begin(), wins.end(), [](auto& a, auto& b) { return a.second < b.second; });
  // The fight stops as soon as one fighter has the rounds it needs, so the highest count equals
  // roundsToWin exactly, not just at least.
  EXPECT_EQ(best->second, FightHub::config().roundsToWin);
  EXPECT_EQ(lines.back().rfind("Result: " + best->first + " beats ", 0), 0u) << lines.back();
}

TEST_F(FightAutoplayTest, AFightThatOutlastsTheStepLimitIsStoppedWithAMessage) {
  std::ostringstream out;
  // The last argument is the step limit; running into it returns 1, the same code as a refused
  // run.
  EXPECT_EQ(RunFightAutoplay(game(), 7, out, 500), 1);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "autoplay: stopped after 500 steps, the fight had not ended");
}

TEST_F(FightAutoplayTest, AVersusListOfOneFighterIsRefused) {
  // A list holding just index 0 leaves nobody to fight. The comparison below takes the whole
  // output, newline included, so no round line may come before the message.
  FightHub::config().storyMode.selectableCharactersInVersusMode = {0};
  EXPECT_EQ(Run(3, 1), "autoplay: the versus list needs at least two fighters\n");
}

// A human player's fight with the values the profile writes at game begin.
class FightWithProfileTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    FightHub::config().InitData();
  }
};

TEST_F(FightWithProfileTest, UpgradesAndChosenCombosChangeTheFight) {
  CharacterInfo& player = *FightHub::config().characters[0];
  CharacterInfo& opponent = *FightHub::config().characters[1];
  // The stored number is a level that indexes statValues: the checks below expect strength entry 3
  // and speed entry 2. Technique is not written here and is expected at entry 0.
  Prefs().SetInt(player.upgradingStrength.key, 3);
  Prefs().SetInt(player.upgradingSpeed.key, 2);
  player.SetFirstCombo(1);
  FightEvents events;
  std::vector<std::string> moves;
  // The fight raises this on its first step, before it takes over the fighters' values, so stats
  // applied here are the ones it plays with.
  events.onGameBegin = [](FighterInfo& p1, FighterInfo& p2, const StageOptions*) {
    AsCharacter(&p1)->ApplyStats(false);
    AsCharacter(&p2)->ApplyStats(true);
  };
  // Players are numbered from 1 in events, while State().fighters is indexed from 0. The
  // opponent's moves are left out.
  events.onMoveStart = [&](int who, const MoveInfo& move) {
    if (who == 1) moves.push_back(move.moveName);
  };
  std::string error;
  auto fight = Fight::Create(HumanSetup(player, opponent), events, error);
  ASSERT_TRUE(fight) << error;
  StepUntilFighting(*fight);

  const FighterState p1 = fight->State().fighters[0];
  EXPECT_EQ(p1.lifePoints, static_cast<int>(player.upgradingStrength.statValues[3]));
  EXPECT_EQ(p1.life, p1.lifePoints);
  const int technique = static_cast<int>(player.upgradingTechnique.statValues[0]);
  EXPECT_EQ(p1.maxGauge, technique);
  const float start = p1.x;
  fight->PushInput(1, FightInput::Hold(FightDirection::Forward));
  StepTimes(*fight, 12);
  // Twelve steps at 60 per second are 0.2 seconds, so the distance is a fifth of the level 2
  // speed.
  EXPECT_NEAR(fight->State().fighters[0].x - start, player.upgradingSpeed.statValues[2] * 12 / 60, 1e-3);
  // A held direction lasts until another replaces it; without this the player would keep walking
  // during the combo checks.
  fight->PushInput(1, FightInput::Hold(FightDirection::Neutral));

  // Half a gauge pays for the first combo, a full one for the second.
  const std::string& firstCombo = FightHub::config().comboShopManager.combos1[1].move.moveName;
  const std::string& secondCombo = FightHub::config().comboShopManager.combos2[0].move.moveName;
  // Integer division: a gauge of 101 would give 50. The check for exactly 0 afterwards relies on
  // the combo's cost being rounded the same way.
  player.currentGaugePoints = static_cast<float>(technique / 2);
  fight->PushInput(1, FightInput::Press(ButtonPress::Button6));
  fight->Step();
  ASSERT_EQ(moves, std::vector<std::string>{firstCombo});
  EXPECT_EQ(player.currentGaugePoints, 0);
  while (fight->State().fighters[0].action == FighterAction::Attacking) fight->Step();
  player.currentGaugePoints = static_cast<float>(technique - 1);
  fight->PushInput(1, FightInput::Press(ButtonPress::Button7));
  StepTimes(*fight, 2);
  EXPECT_EQ(moves.size(), 1u) << "a gauge one point short pays for nothing";
  player.currentGaugePoints = static_cast<float>(technique);
  fight->PushInput(1, FightInput::Press(ButtonPress::Button7));
  fight->Step();
  EXPECT_EQ(moves, (std::vector<std::string>{firstCombo, secondCombo}));
  EXPECT_EQ(player.currentGaugePoints, 0);
}

TEST_F(FightWithProfileTest, TheHubSetupCarriesFightersFlagsDifficultyAndRules) {
  GlobalInfo& config = FightHub::config();
  config.player1Character = config.characters[2].get();
  config.player2Character = config.characters[5].get();
  FightHub::SetCPU(1, false);
  FightHub::SetCPU(2, true);
  FightHub::SetAIDifficulty(AIDifficultyLevel::Hard);
  StageOptions stage;
  stage.stageName = "Harbour";
  stage.width = 9.5f;
  // The setup ends up with this same pointer, as checked below, so the local stage must outlive
  // both the setup and the fight made from it.
  FightHub::SetStage(&stage);
  config.roundsToWin = 3;
  config.roundTime = 45;
  config.fps = 30;
  // Taken after all the hub and config writes above, since it gathers their current values. The
  // seed is the one value passed in directly.
  const FightSetup setup = FightSetupFromHub(99);
  EXPECT_EQ(setup.players[0].character, config.characters[2].get());
  EXPECT_EQ(setup.players[1].character, config.characters[5].get());
  EXPECT_FALSE(setup.players[0].isCpu);
  EXPECT_TRUE(setup.players[1].isCpu);
  EXPECT_EQ(setup.players[1].difficulty.difficultyLevel, AIDifficultyLevel::Hard);
  EXPECT_EQ(setup.players[1].difficulty.attackChance, FightHub::GetAIDifficulty(AIDifficultyLevel::Hard)->attackChance);
  EXPECT_EQ(setup.stage, &stage);
  EXPECT_EQ(setup.stageWidth, 9.5f);
  EXPECT_EQ(setup.roundsToWin, 3);
  EXPECT_EQ(setup.roundTime, 45);
  EXPECT_EQ(setup.fps, 30);
  EXPECT_EQ(setup.seed, 99u);
  std::string error;
  auto fight = Fight::Create(setup, {}, error);
  ASSERT_TRUE(fight) << error;
  // 45 seconds at 30 steps per second make 1350 steps, which shows that the configured rate is
  // used and not the usual 60.
  EXPECT_EQ(fight->RoundSteps(), 45 * 30);
}

}  // namespace
}  // namespace brawlnova
