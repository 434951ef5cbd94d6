// The balance lab's own logic: its statistics, the limits its human-like bot
// keeps, and fights that do not depend on how many threads play them.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "bridge/global_info.h"
#include "lab/bots.h"
#include "lab/checks.h"
#include "lab/economy.h"
#include "lab/lab.h"
#include "lab/samples.h"
#include "lab/stats.h"

namespace brawlnova::lab {
namespace {

TEST(LabStats, WilsonIntervalOnKnownValues) {
  constexpr double z2 = 1.959963984540054 * 1.959963984540054;
  struct Case {
    int successes, trials;
    double low, high;
  };
  // None and all of n have the closed forms z²/(n+z²) and n/(n+z²); the others are textbook values.
  const Case cases[] = {
      {0, 10, 0.0, z2 / (10 + z2)},
      {10, 10, 10 / (10 + z2), 1.0},
      {5, 10, 0.2365931, 0.7634069},
      {81, 263, 0.2552885, 0.3662096},
      {1, 40, 0.0044268, 0.1288137},
  };
  for (const Case& c : cases) {
    const Band band = WilsonInterval(c.successes, c.trials);
    EXPECT_NEAR(band.low, c.low, 1e-6) << c.successes << " of " << c.trials;
    EXPECT_NEAR(band.high, c.high, 1e-6) << c.successes << " of " << c.trials;
  }
  const Band none = WilsonInterval(0, 0);
  EXPECT_EQ(none.low, 0);
  EXPECT_EQ(none.high, 1);
}

TEST(LabStats, MedianAndItsBand) {
  EXPECT_EQ(Median({}), 0);
  EXPECT_EQ(Median({7}), 7);
  EXPECT_EQ(Median({9, 1, 5}), 5);
  EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
  // 100 values 1..100: ranks 50 ± 9.8 give the 41st and the 60th value.
  std::vector<double> values;
  for (int i = 100; i >= 1; --i) values.push_back(i);
  const Band band = MedianBand(values);
  EXPECT_EQ(band.low, 41);
  EXPECT_EQ(band.high, 60);
}

// A fighter with a jab, a cross, a long kick and a special, as the bots see it.
struct BotFixture : ::testing::Test {
  std::deque<MoveInfo> infos;
  PreparedFighter self;
  MoveInfo opponentAttack;

  void SetUp() override {
    auto add = [&](const char* name, ButtonPress button, int startUp, float range, int gauge) {
      MoveInfo& info = infos.emplace_back();
      info.moveName = name;
      info.startUpFrames = startUp;
      info.activeFrames = 3;
      info.recoveryFrames = 8;
      info.range = range;
      info.gaugeUsage = gauge;
      self.moves.push_back({name, button, &info, gauge > 0});
    };
    add("Jab", ButtonPress::Button1, 4, 1.1f, 0);
    add("Cross", ButtonPress::Button2, 7, 1.2f, 0);
    add("Kick", ButtonPress::Button3, 9, 1.8f, 0);
    add("Special", ButtonPress::Button6, 9, 1.5f, 50);
    opponentAttack.moveName = "Hook";
    opponentAttack.startUpFrames = 30;
    opponentAttack.activeFrames = 4;
    opponentAttack.recoveryFrames = 10;
    opponentAttack.range = 1.2f;
  }

  static FightState Fighting(std::int64_t step, float distance) {
    FightState state;
    state.phase = FightPhase::Fighting;
    state.step = step;
    state.fighters[0].x = 5;
    state.fighters[1].x = 5 + distance;
    return state;
  }
  static bool IsPress(const FightInput& input) {
    return input.kind == FightInput::Kind::Press || input.direction != FightDirection::Neutral;
  }
};

TEST_F(BotFixture, MixedBotGuardsTwelveStepsAfterAnAttackStarts) {
  for (int attackAt : {20, 37}) {
    MixedBot bot;
    bot.Begin(self, 0, 7, 60);
    ASSERT_EQ(bot.ReactionSteps(), 12);
    std::optional<int> guardAt;
    for (int step = 0; step < 80 && !guardAt; ++step) {
      // Out of reach of its own moves, so walking in is all it does until the attack.
      FightState state = Fighting(step, 3.0f);
      if (step >= attackAt) {
        state.fighters[1].action = FighterAction::Attacking;
        state.fighters[1].move = &opponentAttack;
        state.fighters[1].movePhase = MovePhase::StartUp;
        state.fighters[1].moveFrame = step - attackAt + 1;
        state.fighters[1].x = 5 + 1.2f;
      }
      BotInputs inputs;
      bot.Act(state, inputs);
      for (int i = 0; i < inputs.count; ++i) {
        const FightInput& input = inputs.items[static_cast<size_t>(i)];
        if (input.kind == FightInput::Kind::Direction && input.direction == FightDirection::Guard) guardAt = step;
      }
    }
    ASSERT_TRUE(guardAt) << "attack at " << attackAt;
    EXPECT_EQ(*guardAt, attackAt + 12) << "attack at " << attackAt;
  }
}

TEST_F(BotFixture, MixedBotPressesAtMostSixButtonsASecond) {
  MixedBot bot;
  bot.Begin(self, 0, 11, 60);
  std::vector<int> pressSteps;
  for (int step = 0; step < 900; ++step) {
    // Up close, the opponent starting an attack every eight steps: a guard to press
    // each time and a jab to throw in between, more than six a second.
    FightState state = Fighting(step, 1.0f);
    state.fighters[0].gauge = 100;
    if (step % 8 < 4) {
      state.fighters[1].action = FighterAction::Attacking;
      state.fighters[1].move = &opponentAttack;
      state.fighters[1].movePhase = MovePhase::StartUp;
      state.fighters[1].moveFrame = 1 + step % 8;
    }
    BotInputs inputs;
    bot.Act(state, inputs);
    for (int i = 0; i < inputs.count; ++i) {
      if (IsPress(inputs.items[static_cast<size_t>(i)])) pressSteps.push_back(step);
    }
  }
  ASSERT_GT(pressSteps.size(), 60u) << "the bot should keep pressing up close";
  for (size_t i = 6; i < pressSteps.size(); ++i) {
    EXPECT_GE(pressSteps[i] - pressSteps[i - 6], 60) << "seven presses within a second, the last at step "
                                                     << pressSteps[i];
  }
}

TEST_F(BotFixture, SingleMoveBotWalksInAndPlaysOnlyItsMove) {
  SingleMoveBot bot(2);
  bot.Begin(self, 1, 3, 60);
  int presses = 0;
  for (int step = 0; step < 200; ++step) {
    // It is player 2 here; the fighters close in from 3 apart to 1, 0.3 between their bodies.
    FightState state = Fighting(step, 3.0f - step * 0.01f);
    BotInputs inputs;
    bot.Act(state, inputs);
    for (int i = 0; i < inputs.count; ++i) {
      const FightInput& input = inputs.items[static_cast<size_t>(i)];
      if (input.kind == FightInput::Kind::Press) {
        EXPECT_EQ(input.button, ButtonPress::Button3);
        EXPECT_LE(3.0f - step * 0.01f - Fight::kBodyWidth, 1.8f + 1e-4f) << "pressed out of reach";
        ++presses;
      } else {
        EXPECT_EQ(input.direction, FightDirection::Forward);
      }
    }
  }
  EXPECT_GT(presses, 0);
}

// Series of ten fights with `wins` won by player 1, each `seconds` long, and
// player 1's hits split between two moves.
MatchupResult Series(int wins, double seconds, int firstHits = 0, int secondHits = 0) {
  MatchupResult r;
  r.matchup.sides[0].player = Player::Mixed;
  r.moveNames = {"Jab", "Slide"};
  r.fights.resize(10);
  for (int i = 0; i < 10; ++i) {
    FightRecord& f = r.fights[static_cast<size_t>(i)];
    f.winner = i < wins ? 1 : 2;
    f.finished = true;
    f.steps = static_cast<std::int64_t>(seconds * 60);
  }
  r.fights[0].moves[0][0].hits = firstHits;
  r.fights[0].moves[0][1].hits = secondHits;
  return r;
}

TEST(LabChecks, EachTargetHoldsAtItsThresholdAndFailsJustPastIt) {
  TargetSeries series;
  series.singles = {0};
  series.storyEasy = 1;
  series.storyNormal = 2;
  series.hardVsEasy = 3;
  series.mixed = {1, 2};
  struct Case {
    const char* what;
    int single, easy, normal, hardOverEasy;  // wins of ten
    double seconds;
    int jabHits, slideHits;
    std::vector<bool> holds;  // single, easy, normal, hard, Jab share, Slide share, median
  };
  const Case cases[] = {
      {"at the thresholds", 2, 6, 4, 8, 25, 5, 95, {true, true, true, true, true, true, true}},
      {"just past them", 3, 5, 3, 7, 24.9, 4, 96, {false, false, false, false, false, true, false}},
      {"the longest median", 0, 10, 10, 10, 60, 50, 50, {true, true, true, true, true, true, true}},
      {"too long", 0, 10, 10, 10, 60.5, 50, 50, {true, true, true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    // The mixed series carry the hits once, so each move's share is what the case gives.
    const std::vector<MatchupResult> results = {Series(c.single, 40), Series(c.easy, c.seconds, c.jabHits, c.slideHits),
                                                Series(c.normal, c.seconds), Series(c.hardOverEasy, 40)};
    const std::vector<Check> checks = JudgeFights(series, results, 60);
    ASSERT_EQ(checks.size(), c.holds.size()) << c.what;
    for (size_t i = 0; i < checks.size(); ++i) {
      EXPECT_EQ(checks[i].holds, c.holds[i]) << c.what << ": " << checks[i].target << " measured " << checks[i].measured;
    }
  }
  EXPECT_TRUE(JudgeFirstUpgrade(5).holds);
  EXPECT_FALSE(JudgeFirstUpgrade(6).holds);
  EXPECT_FALSE(JudgeFirstUpgrade(std::nullopt).holds);
}

TEST(LabRun, ResultsDoNotDependOnTheThreadCount) {
  std::string error;
  auto lab = Lab::Create({}, error);
  ASSERT_TRUE(lab) << error;
  const std::vector<Matchup> matchups = {
      {"mixed", {SideSpec{.fighter = 0, .player = Player::Mixed},
                 SideSpec{.fighter = 1, .player = Player::Computer, .level = GameDifficulty::Easy}}, 5, 42, {}},
      {"single", {SideSpec{.fighter = 1, .player = Player::SingleMove, .move = 1},
                  SideSpec{.fighter = 0, .player = Player::Computer}}, 4, 43, {}},
      {"computers", {SideSpec{.fighter = 2, .player = Player::Computer, .level = GameDifficulty::Hard},
                     SideSpec{.fighter = 3, .player = Player::Computer}}, 3, 44, {}},
  };
  const auto one = lab->Run(matchups, 1);
  const auto four = lab->Run(matchups, 4);
  ASSERT_EQ(one.size(), four.size());
  std::set<std::int64_t> lengths;
  for (size_t m = 0; m < one.size(); ++m) {
    ASSERT_EQ(one[m].fights.size(), four[m].fights.size());
    for (size_t i = 0; i < one[m].fights.size(); ++i) {
      const FightRecord& a = one[m].fights[i];
      const FightRecord& b = four[m].fights[i];
      EXPECT_TRUE(a.finished) << matchups[m].name << " fight " << i;
      EXPECT_EQ(a.winner, b.winner) << matchups[m].name << " fight " << i;
      EXPECT_EQ(a.steps, b.steps) << matchups[m].name << " fight " << i;
      EXPECT_EQ(a.damage, b.damage) << matchups[m].name << " fight " << i;
      for (size_t s = 0; s < 2; ++s) {
        for (size_t k = 0; k < kMaxMoves; ++k) {
          EXPECT_EQ(a.moves[s][k].starts, b.moves[s][k].starts);
          EXPECT_EQ(a.moves[s][k].hits, b.moves[s][k].hits);
        }
      }
      lengths.insert(a.steps);
    }
  }
  // Different seeds give different fights, so the comparison above means something.
  EXPECT_GT(lengths.size(), 3u);
  // One fight played alone is the same fight again.
  const FightRecord again = lab->Play(matchups[0], 2);
  EXPECT_EQ(again.steps, one[0].fights[2].steps);
  EXPECT_EQ(again.damage, one[0].fights[2].damage);
}

TEST(LabEconomy, EachMilestoneIsTheFirstFightWhoseEarningsPayForIt) {
  std::string error;
  auto lab = Lab::Create({}, error);
  ASSERT_TRUE(lab) << error;
  PersonaOptions options;
  options.difficulty = GameDifficulty::Easy;  // a persona that wins some fights
  options.maxFights = 25;
  options.seed = 5;
  const PersonaRun run = RunPersona(*lab, options);
  ASSERT_LE(run.fights.size(), 25u);
  ASSERT_GT(run.wins, 0);
  // What the persona held after each fight; entry 0 is the fresh installation.
  std::vector<std::pair<int, int>> held = {{0, lab->config().startingCoins}};
  for (const PersonaFight& f : run.fights) {
    EXPECT_GE(f.exp, held.back().first) << "the persona spends nothing, fight " << f.number;
    held.emplace_back(f.exp, f.coins);
  }
  auto pays = [](const Milestone& m, std::pair<int, int> h) {
    return h.first >= m.exp || (m.coins > 0 && h.second >= m.coins);
  };
  int affordable = 0;
  for (const Milestone& m : run.milestones) {
    if (!m.fights) {
      EXPECT_FALSE(pays(m, held.back())) << m.item << " was affordable but not marked";
      continue;
    }
    ++affordable;
    const size_t n = static_cast<size_t>(*m.fights);
    ASSERT_LT(n, held.size()) << m.item;
    EXPECT_TRUE(pays(m, held[n])) << m.item << " marked at fight " << n;
    if (n > 0) {
      EXPECT_FALSE(pays(m, held[n - 1])) << m.item << " was affordable before fight " << n;
    }
  }
  EXPECT_GT(affordable, 0);
  // The first upgrade: the cheapest first level of the persona's fighter's five stats.
  const CharacterInfo& fighter = *lab->config().characters[static_cast<size_t>(FirstStoryFight(*lab).player)];
  int cheapest = INT32_MAX;
  for (const UpgradingStat* stat : {&fighter.upgradingStrength, &fighter.upgradingSpeed, &fighter.upgradingTechnique,
                                    &fighter.upgradingPowerCombo1, &fighter.upgradingPowerCombo2}) {
    cheapest = std::min(cheapest, stat->expForEachLevel.at(1));
  }
  ASSERT_TRUE(run.firstUpgrade);
  EXPECT_GE(held[static_cast<size_t>(*run.firstUpgrade)].first, cheapest);
  EXPECT_LT(held[static_cast<size_t>(*run.firstUpgrade) - 1].first, cheapest);
}

}  // namespace
}  // namespace brawlnova::lab
