/*
 * Builds the lists of series to be played, without playing them. Three small makers fill in a
 * side, and each list builder combines sides into matchups and seeds every matchup from its
 * position in the list. Inserting or reordering series therefore changes the seed input of those
 * that move. TargetMatchups also records the positions of its series, so the indexes it returns
 * are valid only while its list keeps its order.
 */
#include "lab/samples.h"

#include "bridge/global_info.h"

namespace brawlnova::lab {

namespace {

// The bot sides carry an upgrade level and a fixed Normal difficulty, while the computer side
// carries a difficulty and upgrade level 0. These fixed values also appear in the columns of
// winrates.csv.
SideSpec Mixed(int fighter, int level) { return {fighter, Player::Mixed, GameDifficulty::Normal, level, 0, std::nullopt}; }
SideSpec Single(int fighter, int level, int move) { return {fighter, Player::SingleMove, GameDifficulty::Normal, level, move, std::nullopt}; }
SideSpec Computer(int fighter, GameDifficulty level) { return {fighter, Player::Computer, level, 0, 0, std::nullopt}; }

// The shift puts series indexes at 1000003 and above, away from small indexes used with the same
// seed: series 2 asks for index 1000005.
std::uint64_t SeriesSeed(std::uint64_t seed, size_t index) { return Lab::FightSeed(seed, static_cast<int>(index) + 1000003); }

}  // namespace

StoryFight FirstStoryFight(const Lab& lab) {
  const StoryModeInfo& story = lab.config().storyMode;
  StoryFight fight;
  // An empty list in the configuration leaves the defaults of StoryFight, fighter 0 against
  // fighter 1 with no stages listed.
  if (!story.selectableCharactersInStoryMode.empty()) fight.player = story.selectableCharactersInStoryMode[0];
  if (!story.groups.empty() && !story.groups[0].battles.empty()) {
    fight.opponent = story.groups[0].battles[0].opponentCharacterIndex;
    fight.stages = story.groups[0].battles[0].possibleStagesIndexes;
  }
  const int count = lab.FighterCount();
  // Checked last, so it covers both configured indexes and defaults. With 12 fighters an opponent
  // of 15 becomes 1; with a single fighter the opponent becomes 0, the same as the player.
  if (fight.player < 0 || fight.player >= count) fight.player = 0;
  if (fight.opponent < 0 || fight.opponent >= count) fight.opponent = count > 1 ? 1 : 0;
  return fight;
}

TargetSeries TargetMatchups(Lab& lab, int fights, std::uint64_t seed) {
  TargetSeries series;
  auto add = [&](std::string name, SideSpec first, SideSpec second, std::vector<int> stages = {}) {
    // Taken before the push, so it is the position of the new series, which seeds it and is
    // returned to the caller.
    const size_t index = series.matchups.size();
    series.matchups.push_back({std::move(name), {first, second}, fights, SeriesSeed(seed, index), std::move(stages)});
    return index;
  };
  const StoryFight story = FirstStoryFight(lab);
  const int me = story.player;
  const std::string name = lab.FighterName(me);

  // Equal stats: the same fighter on both sides, the bot at the level the Normal lookup gives the computer.
  const int equal = lab.EqualLevel(me, GameDifficulty::Normal);
  // Prepared with move 0 only to read the fighter's move list; the loop below then makes one
  // series for each move.
  const PreparedFighter& bot = lab.Prepare(Single(me, equal, 0));
  for (size_t m = 0; m < bot.moves.size(); ++m) {
    series.singles.push_back(add("only " + bot.moves[m].name + " vs Normal, equal stats",
                                 Single(me, equal, static_cast<int>(m)), Computer(me, GameDifficulty::Normal)));
  }
  series.storyEasy = add("mixed L0 vs first story fight, Easy", Mixed(me, 0),
                         Computer(story.opponent, GameDifficulty::Easy), story.stages);
  series.storyNormal = add("mixed L0 vs first story fight, Normal", Mixed(me, 0),
                           Computer(story.opponent, GameDifficulty::Normal), story.stages);
  const size_t mixedEqual =
      add("mixed vs Normal, equal stats", Mixed(me, equal), Computer(me, GameDifficulty::Normal));
  series.hardVsEasy = add("Hard computer vs Easy computer (" + name + ")", Computer(me, GameDifficulty::Hard),
                          Computer(me, GameDifficulty::Easy));
  // With three moves the singles sit at 0 to 2, the story fights at 3 and 4, the equal-stats
  // series at 5 and Hard against Easy at 6, so this holds 3, 4 and 5.
  series.mixed = {series.storyEasy, series.storyNormal, mixedEqual};
  return series;
}

// Goes row by row and includes each fighter against itself: fighters 4 and 7 give 4 vs 4, 4 vs 7,
// 7 vs 4 and 7 vs 7. An empty list gives no matchups here; it doesn't stand for all fighters as in
// FullMatchups.
std::vector<Matchup> MatrixMatchups(const std::vector<int>& fighters, int fights, std::uint64_t seed) {
  std::vector<Matchup> matchups;
  for (int row : fighters) {
    for (int column : fighters) {
      const size_t index = matchups.size();
      matchups.push_back({"matrix " + std::to_string(row) + " vs " + std::to_string(column),
                          {Mixed(row, 0), Computer(column, GameDifficulty::Normal)},
                          fights,
                          SeriesSeed(seed ^ 0x6d6174726978ULL, index),
                          {}});
    }
  }
  return matchups;
}

// The size grows quickly with the options. With the default levels and difficulties, one fighter
// with four moves gives 9 story series, 3 times 5 equal-stats series and 6 between computers, 30
// in all.
std::vector<Matchup> FullMatchups(Lab& lab, const FullOptions& options) {
  std::vector<int> fighters = options.fighters;
  if (fighters.empty()) {
    for (int i = 0; i < lab.FighterCount(); ++i) fighters.push_back(i);
  }
  std::vector<Matchup> matchups;
  auto add = [&](std::string name, SideSpec first, SideSpec second, std::vector<int> stages = {}) {
    matchups.push_back({std::move(name), {first, second}, options.fights,
                        SeriesSeed(options.seed ^ 0x66756c6cULL, matchups.size()), std::move(stages)});
  };
  const StoryFight story = FirstStoryFight(lab);
  for (int level : options.levels) {
    for (GameDifficulty d : options.difficulties) {
      add("mixed L" + std::to_string(level) + " vs first story fight, " + ToString(d), Mixed(story.player, level),
          Computer(story.opponent, d), story.stages);
    }
  }
  for (int f : fighters) {
    const std::string name = lab.FighterName(f);
    for (GameDifficulty d : options.difficulties) {
      // Looked up again for each difficulty, because the level that equals the computer's stats is
      // asked for per fighter and difficulty.
      const int equal = lab.EqualLevel(f, d);
      const PreparedFighter& bot = lab.Prepare(Single(f, equal, 0));
      for (size_t m = 0; m < bot.moves.size(); ++m) {
        add("only " + bot.moves[m].name + " vs " + ToString(d) + ", equal stats (" + name + ")",
            Single(f, equal, static_cast<int>(m)), Computer(f, d));
      }
      add(std::string("mixed vs ") + ToString(d) + ", equal stats (" + name + ")", Mixed(f, equal), Computer(f, d));
    }
    for (GameDifficulty a : options.difficulties) {
      for (GameDifficulty b : options.difficulties) {
        // Both orders of a pair are kept, so each difficulty plays once as player 1 and once as
        // player 2 against each other one.
        if (a == b) continue;
        add(std::string(ToString(a)) + " computer vs " + ToString(b) + " computer (" + name + ")", Computer(f, a),
            Computer(f, b));
      }
    }
  }
  return matchups;
}

}  // namespace brawlnova::lab
