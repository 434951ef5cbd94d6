/*
 * Plays a simulated player through the game's modes and notes after which fight, and after how
 * many minutes, each upgrade, combo and fighter becomes affordable. Run goes round story, league
 * and championship until everything is marked or the fight limit is reached. Each fight passes
 * through Fight, then ResultScreen where the mode shows one, then Tally, which passes the new
 * totals to Afford. Experience and coins live in the lab's shared configuration and the global
 * coin balance, not in the persona. The print and CSV functions only read the finished run.
 */
#include "lab/economy.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/services.h"
#include "lab/report.h"
#include "lab/samples.h"

namespace brawlnova::lab {

namespace {

// Pairs a member pointer with a label, so that ListMilestones can walk the stats of whichever
// fighter is played with one loop. A stat added to the table gets its milestones without further
// code.
struct StatLadder {
  UpgradingStat CharacterInfo::*stat;
  const char* name;
};
constexpr StatLadder kLadders[] = {{&CharacterInfo::upgradingStrength, "Strength"},
                                   {&CharacterInfo::upgradingSpeed, "Speed"},
                                   {&CharacterInfo::upgradingTechnique, "Technique"},
                                   {&CharacterInfo::upgradingPowerCombo1, "Combo 1 power"},
                                   {&CharacterInfo::upgradingPowerCombo2, "Combo 2 power"}};

// Good for one run: the fights, minutes and marks pile up in its fields, and Run doesn't clear
// them.
class Persona {
 public:
  // The fighter has to be chosen before ListMilestones, which reads that fighter's upgrade prices.
  Persona(Lab& lab, const PersonaOptions& options) : lab_(lab), options_(options), config_(lab.config()) {
    const StoryFight story = FirstStoryFight(lab);
    fighter_ = story.player;
    run_.options = options;
    run_.fighter = lab.FighterName(fighter_);
    ListMilestones();
  }

  // The pool and balance are cleared before the first Afford, so that only what costs nothing is
  // marked with fight 0. The story is tried up to storyRuns times a round, and a completed story
  // ends the tries early.
  PersonaRun Run() {
    // A fresh installation's pool and balance, the chosen difficulty.
    config_.playerExperience.ResetExp();
    Coins().ClearAll();
    config_.expAndCoinConfigs.SetDifficulty(options_.difficulty);
    config_.player1Character = config_.characters[static_cast<size_t>(fighter_)].get();
    Afford(0, config_.playerExperience.GetExp(), Coins().GetCoins());
    while (!Done()) {
      // Done changes only through fights played. If a whole round adds none, the next would go the
      // same way and the loop would never end.
      const size_t before = run_.fights.size();
      for (int i = 0; i < options_.storyRuns && !Done(); ++i) {
        if (Story()) break;
      }
      if (!Done()) League();
      if (!Done()) Championship();
      if (run_.fights.size() == before) break;  // no mode could start a fight
    }
    return run_;
  }

 private:
  // The fight limit comes first and ends the run whatever is still open. Otherwise every milestone
  // and the first upgrade must be marked. A fighter without any level 1 price never gets a first
  // upgrade, so its run goes on to the limit.
  bool Done() const {
    if (static_cast<int>(run_.fights.size()) >= options_.maxFights) return true;
    for (const Milestone& m : run_.milestones) {
      if (!m.fights) return false;
    }
    return run_.firstUpgrade.has_value();
  }

  // Lists what is still to be had when the persona is built; combos and fighters already unlocked
  // are left out. The cheapest level 1 price of all the stats is kept for the first upgrade.
  void ListMilestones() {
    const CharacterInfo& me = *config_.characters[static_cast<size_t>(fighter_)];
    cheapestUpgrade_ = -1;
    for (const StatLadder& ladder : kLadders) {
      const UpgradingStat& stat = me.*ladder.stat;
      int sum = 0;
      // Entry 0 is skipped, and the prices add up from level to level. With entries 0, 100 and
      // 250, level 1 is listed at 100 and level 2 at 350.
      for (size_t level = 1; level < stat.expForEachLevel.size(); ++level) {
        sum += stat.expForEachLevel[level];
        run_.milestones.push_back({std::string(ladder.name) + " level " + std::to_string(level), "upgrade", sum, 0, {}, 0});
        if (level == 1 && (cheapestUpgrade_ < 0 || sum < cheapestUpgrade_)) cheapestUpgrade_ = sum;
      }
    }
    const ComboShopManager& shop = config_.comboShopManager;
    for (const auto* list : {&shop.combos1, &shop.combos2}) {
      for (size_t i = 0; i < list->size(); ++i) {
        const Combo& combo = (*list)[i];
        if (combo.isUnlocked) continue;
        run_.milestones.push_back(
            {"combo " + combo.move.moveName, "combo", combo.experiencePrice, combo.coinPrice, {}, 0});
      }
    }
    for (size_t i = 0; i < config_.characters.size(); ++i) {
      const CharacterInfo& c = *config_.characters[i];
      if (config_.expAndCoinConfigs.IsCharacterUnlocked(static_cast<int>(i))) continue;
      run_.milestones.push_back({"fighter " + c.characterName, "fighter", c.expForUnlocking, c.coinForUnlocking, {}, 0});
    }
  }

  // One fight against `opponent`, credited as the game credits it; true when won.
  bool Fight(GameMode mode, const std::string& modeName, int opponent, std::optional<AIDifficultyLevel> skill,
             std::vector<int> stages) {
    FightHub::gameMode() = mode;
    Matchup matchup;
    matchup.name = "persona";
    // The persona is always side 0, which the record's winner calls 1. Its upgrade level comes
    // from the options and stays the same throughout, so what becomes affordable doesn't make it
    // stronger.
    matchup.sides[0] = {fighter_, Player::Mixed, GameDifficulty::Normal, options_.upgradeLevel, 0, std::nullopt};
    matchup.sides[1] = {opponent, Player::Computer, options_.difficulty, 0, 0, skill};
    matchup.fights = 1;
    // The seed is the same for each fight of the run; the number given to Play, counting from 1,
    // tells them apart.
    matchup.seed = options_.seed;
    matchup.stages = std::move(stages);
    const int number = static_cast<int>(run_.fights.size()) + 1;
    const FightRecord record = lab_.Play(matchup, number);
    const bool won = record.winner == 1;

    // What the game's fight hooks feed the experience: won rounds by life left, special combos, the final sum.
    PlayerExperience& exp = config_.playerExperience;
    // The last fight's counts must go before this one's are fed in, and the final sum comes last
    // because it builds on the specials and rounds.
    exp.ResetVariables();
    for (int i = 0; i < record.specials[0]; ++i) exp.IncreaseSpecialMoveCount();
    for (int r = 0; r < record.roundCount; ++r) {
      const RoundResult& round = record.rounds[static_cast<size_t>(r)];
      if (round.winner != 1) continue;
      // The share of life left in a won round: 45 of 60 points give 0.75. A round recorded with no
      // life points counts as 0 instead of dividing by zero.
      const float left = round.lifePoints[0] > 0 ? round.lifeLeft[0] / static_cast<float>(round.lifePoints[0]) : 0;
      exp.CalculateExperienceOfEachRound(static_cast<double>(left));
    }
    if (won) exp.CalculateFinalExperience();
    // Steps become seconds through the frame rate. At 60 steps a second, 1800 steps are 30 s, and
    // with 30 s between fights the clock moves on by 1 minute.
    minutes_ += (static_cast<double>(record.steps) / lab_.fps() + options_.secondsBetweenFights) / 60;

    // Experience, coins and minutes stay unset here, because the result screen may still change
    // them. Tally fills them in, so each call of Fight has to be followed by one.
    PersonaFight line;
    line.number = number;
    line.mode = modeName;
    line.opponent = lab_.FighterName(opponent);
    line.computer = ToString(skill ? *skill : config_.aiOptions.selectedDifficultyLevel);
    line.won = won;
    run_.fights.push_back(line);
    if (won) ++run_.wins;
    return won;
  }

  // The result screen: leaving it credits the fight; its video pays coins once.
  void ResultScreen() {
    // Has to run between Fight and Tally, or the fight's line and the milestones would miss what
    // it pays. The flag keeps experience that was already added from being added twice.
    PlayerExperience& exp = config_.playerExperience;
    if (!exp.alreadyUpdateExp) exp.IncreaseExp(exp.latestEarnedExperience);
    if (options_.watchesVideos) {
      Coins().Award(config_.expAndCoinConfigs.videoRewardCoin);
      Video();
    }
  }

  // Counts towards the next Tally: a result screen's video falls into the fight just played, a
  // retry's video into the fight that follows.
  void Video() { minutes_ += options_.videoSeconds / 60; }

  // After each fight: the pool and balance, and what they now afford.
  void Tally() {
    // Needs at least one fight played. It may run again for the same fight: after a league or
    // championship prize it overwrites the line, and what the prize pays for is dated to that last
    // fight.
    PersonaFight& line = run_.fights.back();
    line.exp = config_.playerExperience.GetExp();
    line.coins = Coins().GetCoins();
    line.minutes = minutes_;
    Afford(line.number, line.exp, line.coins);
  }

  // Marks what `exp` or `coins` pay for, as of fight `number` (0: before the first).
  void Afford(int number, int exp, int coins) {
    // A marked milestone keeps its first fight. Either currency is enough alone: an item at 300
    // experience or 50 coins is marked with 120 experience and 60 coins. A coin price of 0 means
    // it has none, and without that test any balance would pay for it. Nothing is deducted, so
    // each item is measured against the full totals.
    for (Milestone& m : run_.milestones) {
      if (m.fights) continue;
      if (exp >= m.exp || (m.coins > 0 && coins >= m.coins)) {
        m.fights = number;
        m.minutes = minutes_;
      }
    }
    if (!run_.firstUpgrade && cheapestUpgrade_ >= 0 && exp >= cheapestUpgrade_) run_.firstUpgrade = number;
  }

  // Each mode calls this on entry, which also covers the early returns that leave a mode without
  // it.
  void MainMenu() { config_.expAndCoinConfigs.ResetStoryMoveVariables(); }

  // One story run from Start; true when it reached the end of the story.
  bool Story() {
    MainMenu();
    // Declared outside the loops over groups and battles, so one retry has to do for the whole
    // story run, not for each battle.
    bool videoRetryUsed = false;
    int battleNumber = 0;
    for (const StoryModeGroup& group : config_.storyMode.groups) {
      for (const StoryModeBattle& battle : group.battles) {
        ++battleNumber;
        for (;;) {
          // Asked before every attempt, retries included, so that the run can't go past its fight
          // limit in the middle of a story.
          if (Done()) return false;
          const bool won = Fight(GameMode::StoryMode, "story " + std::to_string(battleNumber), battle.opponentCharacterIndex,
                                 std::nullopt, battle.possibleStagesIndexes);
          if (won) {
            ResultScreen();
            Tally();
            break;
          }
          // A lost story fight skips the result screen, so it adds time and a line to the run but
          // no experience or coins.
          Tally();
          // The story continue screen: a retry for a video once a run; coins stay for unlocks.
          if (options_.watchesVideos && !videoRetryUsed) {
            videoRetryUsed = true;
            Video();
            continue;
          }
          MainMenu();
          return false;
        }
      }
    }
    MainMenu();
    return true;
  }

  // A lost match doesn't end the league: the persona plays on, and the result screen follows wins
  // and losses alike.
  void League() {
    MainMenu();
    LeagueMode& league = config_.leagueMode;
    if (!league.StartNewLeague({})) return;
    while (!league.IsLeagueFinished() && !Done()) {
      const CharacterInfo* opponent = league.GetOpponetOfCurrentMatch();
      if (!opponent) return;
      const bool won = Fight(GameMode::LeagueMode, "league " + std::to_string(league.matchNo + 1),
                             IndexOf(opponent), std::nullopt, {});
      // Comes after the fight, whose label and opponent were still taken from the current match.
      league.GoToNextMatch(won);
      ResultScreen();
      Tally();
    }
    // A league broken off because the run is done pays no prize.
    if (!league.IsLeagueFinished()) return;
    // The congratulation screen pays the first three places.
    if (league.PlayerWon()) {
      const auto& players = league.GetPlayerList();
      // The player's position in the list is its place: at index 1 it gets the second reward. A
      // place beyond the end of the rewards pays nothing.
      for (size_t place = 0; place < players.size(); ++place) {
        if (!players[place]->isPlayer) continue;
        const std::vector<int>& rewards = config_.expAndCoinConfigs.coinForWinningLeagueMode;
        if (place < rewards.size()) Coins().Award(rewards[place]);
      }
      run_.fights.back().coins = Coins().GetCoins();
      Tally();
    }
    MainMenu();
  }

  void Championship() {
    MainMenu();
    ChampionshipMode& championship = config_.championshipMode;
    // Fight sets the mode too, but only once a fight starts, and InitPlayers runs before that.
    FightHub::gameMode() = GameMode::ChampionshipMode;
    if (!championship.InitPlayers()) return;
    while (!championship.isFinished() && !Done()) {
      const CharacterInfo* opponent = championship.GetOpponentOfPlayerInEachRound();
      if (!opponent) return;
      const auto& levels = config_.aiOptions.championshipAIDifficulties;
      // Rounds after the third keep the third one's difficulty and label. Where the list has no
      // entry for a round, the skill stays empty and the fight's line shows the selected level
      // instead.
      const size_t round = static_cast<size_t>(std::min(championship.roundNo, 2));
      const std::optional<AIDifficultyLevel> skill =
          round < levels.size() && levels[round] ? std::optional(levels[round]->difficultyLevel) : std::nullopt;
      // Starts again at 0 in each round. With videoRetries at 2, the first two losses lead to
      // another try and the third gives up, so a round takes at most three fights.
      int retries = 0;
      for (;;) {
        const bool won = Fight(GameMode::ChampionshipMode, "championship " + std::to_string(round + 1),
                               IndexOf(opponent), skill, {});
        if (won) {
          // Only a win finishes the round; after a loss the same opponent is fought again.
          championship.FinishRound(true);
          ResultScreen();
          Tally();
          break;
        }
        Tally();
        // The championship continue screen: a retry for a video; coins stay for unlocks.
        if (!options_.watchesVideos || ++retries > options_.videoRetries || Done()) {
          MainMenu();
          return;
        }
        Video();
      }
    }
    // Asks for the finished championship, not for Done, so the prize is paid even when the final
    // was the run's last fight.
    if (championship.isFinished()) {
      Coins().Award(config_.expAndCoinConfigs.coinForWinningChampionshipMode);
      run_.fights.back().coins = Coins().GetCoins();
      Tally();
    }
    MainMenu();
  }

  // Compares addresses, so the pointer must come from the configuration's own list and not from a
  // copy. One that isn't found gives 0, the first fighter.
  int IndexOf(const CharacterInfo* fighter) const {
    for (size_t i = 0; i < config_.characters.size(); ++i) {
      if (config_.characters[i].get() == fighter) return static_cast<int>(i);
    }
    return 0;
  }

  Lab& lab_;
  PersonaOptions options_;
  // Refers to the lab's own configuration, so what a run changes in it is seen by the lab's
  // fights.
  GlobalInfo& config_;
  int fighter_ = 0;
  // Stays -1 while no stat has a level 1 price; Afford then never marks a first upgrade.
  int cheapestUpgrade_ = -1;
  double minutes_ = 0;
  PersonaRun run_;
};

}  // namespace

// The configuration, coin balance and game mode keep what the run leaves in them; a new run resets
// the pool and balance for itself.
PersonaRun RunPersona(Lab& lab, const PersonaOptions& options) { return Persona(lab, options).Run(); }

// The last argument limits only how many fights are listed; the heading and the milestones cover
// the whole run.
void PrintPersona(std::ostream& out, const PersonaRun& run, size_t fights) {
  const PersonaOptions& o = run.options;
  const double minutes = run.fights.empty() ? 0 : run.fights.back().minutes;
  out << "Persona with " << run.fighter << " on " << ToString(o.difficulty) << ", "
      << (o.watchesVideos ? "watches videos" : "watches no videos") << ": " << run.fights.size() << " fights, "
      << run.wins << " won, " << Fixed(minutes, 0) << " min of play\n";
  for (size_t i = 0; i < run.fights.size() && i < fights; ++i) {
    const PersonaFight& f = run.fights[i];
    out << "  fight " << std::setw(3) << f.number << "  " << PadRight(f.mode, 15) << PadRight(f.opponent, 20)
        << PadRight(f.computer, 7) << (f.won ? " won " : " lost") << std::setw(7)
        << f.exp << " exp" << std::setw(6) << f.coins << " coins" << std::setw(7) << Fixed(f.minutes, 1) << " min\n";
  }
  out << "  first upgrade affordable after "
      << (run.firstUpgrade ? "fight " + std::to_string(*run.firstUpgrade) : std::string("no fight of the run")) << "\n";
  // The line break counts towards the width, so 9 here leaves 8 visible columns, the same as the
  // minutes below.
  out << "  " << PadRight("affordable", 34) << std::setw(7) << "exp" << std::setw(7)
      << "coins" << std::setw(8) << "fights" << std::setw(9) << "minutes\n";
  for (const Milestone& m : run.milestones) {
    out << "  " << PadRight(m.item, 34) << std::setw(7) << m.exp << std::setw(7)
        << (m.coins ? std::to_string(m.coins) : std::string("-")) << std::setw(8)
        << (m.fights ? std::to_string(*m.fights) : std::string("never")) << std::setw(8)
        << (m.fights ? Fixed(m.minutes, 0) : std::string("-")) << "\n";
  }
}

// Both files are opened before anything is written, so a failure of either leaves no half of the
// report with content.
bool WritePersonaCsv(const std::filesystem::path& folder, const std::string& prefix, const PersonaRun& run,
                     std::string& error) {
  std::ofstream milestones(folder / (prefix + "economy.csv"));
  std::ofstream fights(folder / (prefix + "economy_fights.csv"));
  if (!milestones || !fights) {
    error = "cannot write the economy files in " + folder.string();
    return false;
  }
  milestones << "item,kind,exp_price,coin_price,fights,minutes\n";
  for (const Milestone& m : run.milestones) {
    // An item never afforded leaves fights and minutes empty, which keeps it apart from one
    // affordable at fight 0. The kind goes without quoting, as it is one of three plain words set
    // in ListMilestones.
    milestones << Csv(m.item) << "," << m.kind << "," << m.exp << "," << m.coins << ","
               << (m.fights ? std::to_string(*m.fights) : "") << "," << (m.fights ? Fixed(m.minutes, 1) : "")
               << "\n";
  }
  fights << "fight,mode,opponent,computer,won,exp,coins,minutes\n";
  for (const PersonaFight& f : run.fights) {
    fights << f.number << "," << Csv(f.mode) << "," << Csv(f.opponent) << "," << f.computer << "," << (f.won ? 1 : 0)
           << "," << f.exp << "," << f.coins << "," << Fixed(f.minutes, 2) << "\n";
  }
  return true;
}

}  // namespace brawlnova::lab
