/*
 * Sets up a fight between two computer players from a seed and runs it, either once through or
 * under the rollback sync test. AutoplaySetup fills a FightSetup from the game's configuration;
 * both runners then create the fight with listeners that apply the computer stats and print the
 * round lines, and turn the outcome into an exit code. The round listener reads the fight through
 * a pointer captured by reference, which works because Create raises no events: the first ones
 * come out of Step.
 */
#include "bridge/autoplay_fight.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "framework/fight/fight.h"
#include "framework/fight/sync_test.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "framework/game.h"

namespace brawlnova {

namespace {

// One decimal is kept: 90 steps at 60 steps per second give "1.5 s".
std::string Seconds(int steps, float fps) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(steps) / static_cast<double>(fps));
  return text;
}

std::string RoundLine(const RoundResult& round, const Fight& fight) {
  const auto& players = fight.Setup().players;
  std::string line = "Round " + std::to_string(round.round) + ": ";
  const char* how = round.ending == RoundEnding::KnockOut ? "by knock-out" : "on time";
  if (round.winner == 0) {
    line += std::string("draw ") + how;
  } else {
    // The winner is 1 or 2 here, so w is its index and 1 - w the loser's. Life is cut to a whole
    // number, so 0.6 life left prints as 0.
    const int w = round.winner - 1;
    line += players[w].character->characterName + " beats " + players[1 - w].character->characterName + " " + how +
            " with " + std::to_string(static_cast<int>(round.lifeLeft[w])) + " of " +
            std::to_string(round.lifePoints[w]) + " life left";
  }
  return line + " after " + Seconds(round.steps, fight.Setup().fps);
}

// The autoplay's fight: two versus fighters and a stage picked by the seed, both sides the computer.
bool AutoplaySetup(std::uint64_t seed, FightSetup& setup, AIDifficultySettings& difficulty, std::ostream& out) {
  GlobalInfo& config = FightHub::config();
  config.InitData();
  const std::vector<CharacterInfo*> fighters = FightHub::GetVersusModeSelectableCharacters();
  if (fighters.size() < 2) {
    out << "autoplay: the versus list needs at least two fighters\n";
    return false;
  }
  // The fight's own generator, so nothing else the game draws changes the outcome.
  Random picker(seed);
  const int count = static_cast<int>(fighters.size());
  const int first = picker.Range(count);
  // Drawn from one fewer and stepped past the first, so the two differ: of 3 fighters with first =
  // 1, a draw of 0 stays 0 and a draw of 1 becomes 2. The order of the draws, first, second, then
  // stage, is part of what a seed means; changing it changes the fight.
  int second = picker.Range(count - 1);
  if (second >= first) ++second;

  setup.players[0].character = fighters[first];
  setup.players[1].character = fighters[second];
  // With no record selected, the defaults of AIDifficultySettings apply. The caller gets the
  // record as well, for its result line.
  difficulty = config.aiOptions.selectedDifficulty ? *config.aiOptions.selectedDifficulty : AIDifficultySettings{};
  for (FighterSetup& player : setup.players) {
    player.isCpu = true;
    player.difficulty = difficulty;
  }
  if (!config.stages.empty()) {
    // A pointer into the configuration's list, which must not grow or shrink while the setup is in
    // use.
    setup.stage = &config.stages[picker.Range(static_cast<int>(config.stages.size()))];
    setup.stageWidth = setup.stage->width;
  }
  setup.fps = config.fps;
  setup.roundsToWin = config.roundsToWin;
  setup.roundTime = config.roundTime;
  setup.seed = seed;
  return true;
}

}  // namespace

int RunFightAutoplay(Game& game, std::uint64_t seed, std::ostream& out, std::int64_t maxSteps) {
  FightSetup setup;
  AIDifficultySettings difficulty;
  if (!AutoplaySetup(seed, setup, difficulty, out)) return 1;

  std::unique_ptr<Fight> fight;
  FightEvents events;
  events.onGameBegin = [](FighterInfo& player1, FighterInfo& player2, const StageOptions*) {
    AsCharacter(&player1)->ApplyStats(true);
    AsCharacter(&player2)->ApplyStats(true);
  };
  // EndRound stores the result before its event goes out, so back() is the round that has just
  // ended.
  events.onRoundEnd = [&](FighterInfo*, FighterInfo*) { out << RoundLine(fight->Rounds().back(), *fight) << "\n"; };
  std::string error;
  fight = Fight::Create(setup, std::move(events), error);
  if (!fight) {
    out << "autoplay: " << error << "\n";
    return 1;
  }
  std::int64_t steps = 0;
  // Counts calls to Step, so intros, pauses between rounds and hit freezes use up maxSteps too.
  while (!fight->IsOver() && steps < maxSteps) {
    fight->Step();
    ++steps;
  }
  if (!fight->IsOver()) {
    out << "autoplay: stopped after " << steps << " steps, the fight had not ended\n";
    game.EndFrame();
    return 1;
  }

  const FightState state = fight->State();
  const std::string score =
      std::to_string(state.fighters[0].roundsWon) + "-" + std::to_string(state.fighters[1].roundsWon);
  const std::string& name1 = setup.players[0].character->characterName;
  const std::string& name2 = setup.players[1].character->characterName;
  if (fight->Winner() == 0) {
    out << "Result: " << name1 << " and " << name2 << " draw " << score << "\n";
  } else {
    const int w = fight->Winner() - 1;
    const std::string& loser = w == 0 ? name2 : name1;
    // The winner's rounds come first: 1-2 won by the second player prints as 2-1.
    const std::string ordered = w == 0 ? score
                                       : std::to_string(state.fighters[1].roundsWon) + "-" +
                                             std::to_string(state.fighters[0].roundsWon);
    out << "Result: " << setup.players[w].character->characterName << " beats " << loser << " " << ordered
        << " (" << ToString(difficulty.difficultyLevel) << " computers, seed " << seed << ")\n";
  }
  game.EndFrame();
  return 0;
}

int RunFightSyncTest(Game& game, std::uint64_t seed, std::ostream& out, std::int64_t maxSteps) {
  FightSetup setup;
  AIDifficultySettings difficulty;
  if (!AutoplaySetup(seed, setup, difficulty, out)) return 1;
  std::unique_ptr<Fight> fight;
  // While this is set the round listener stays quiet, so a round end reached again in a replay
  // does not print its line twice.
  bool resimulating = false;
  FightEvents events;
  events.onGameBegin = [](FighterInfo& player1, FighterInfo& player2, const StageOptions*) {
    AsCharacter(&player1)->ApplyStats(true);
    AsCharacter(&player2)->ApplyStats(true);
  };
  events.onRoundEnd = [&](FighterInfo*, FighterInfo*) {
    if (!resimulating) out << RoundLine(fight->Rounds().back(), *fight) << "\n";
  };
  std::string error;
  fight = Fight::Create(setup, std::move(events), error);
  if (!fight) {
    out << "autoplay: " << error << "\n";
    return 1;
  }
  const SyncReport report = RunRollbackSyncTest(*fight, {}, resimulating, maxSteps);
  game.EndFrame();
  // Agreement up to the step limit is still a failure when the fight has not ended; a mismatch
  // takes the message below instead.
  if (report.ok && !fight->IsOver()) {
    out << "sync test: stopped after " << report.steps << " steps, the fight had not ended\n";
    return 1;
  }
  out << "sync test, seed " << seed << ": " << report.message << "\n";
  return report.ok ? 0 : 1;
}

}  // namespace brawlnova
