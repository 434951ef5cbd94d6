/*
 * Plays seeded fights without screens and turns them into win rates and move tallies. Create boots
 * the game on a throwaway data folder, and Prepare builds each side once: it applies stats through
 * the shared configuration, then finds the fighter's moves by pressing buttons in trial fights.
 * PlayFight copies two prepared sides, feeds the bots' inputs step by step and credits lost life
 * to moves. Run prepares the sides on the calling thread before it starts workers, because Prepare
 * changes the configuration and the cache while the workers read what it left. Workers then take
 * job numbers from one atomic counter and write to separate result slots.
 */
#include "lab/lab.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "game/boot.h"

namespace brawlnova::lab {

namespace {

// The SplitMix64 mixing step. It is one-to-one on 64 bits, so two different inputs cannot give the
// same output, and neighbouring inputs end up far apart.
std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Member pointers let Prepare set and restore the five stats in a loop. Its array of saved levels
// has five places too, so a stat added here needs a place there.
UpgradingStat CharacterInfo::*const kStats[] = {&CharacterInfo::upgradingStrength, &CharacterInfo::upgradingSpeed,
                                                &CharacterInfo::upgradingTechnique, &CharacterInfo::upgradingPowerCombo1,
                                                &CharacterInfo::upgradingPowerCombo2};

// Which move each button plays, found by pressing it in a short fight with a
// full gauge: the fight's own binding, whatever rule it follows.
std::vector<LabMove> ProbeMoves(const CharacterInfo& fighter, float fps) {
  if (fighter.moves.empty()) return {};
  const std::vector<MoveInfo>& attacks = fighter.moves[0].attackMoves;
  // -1 marks an attack that no button has started yet.
  std::vector<int> buttonOf(attacks.size(), -1);
  // Each button gets a new fight, so a move started by an earlier press cannot hide the next one.
  for (int button = 0; button < kMaxMoves; ++button) {
    CharacterInfo self(fighter), other(fighter);
    // Moves that cost gauge could not start on an empty one and would be missing from the list.
    self.currentGaugePoints = static_cast<float>(self.maxGaugePoints);
    FightSetup setup;
    setup.players[0] = {&self, false, {}};
    setup.players[1] = {&other, false, {}};
    setup.fps = fps;
    std::string error;
    auto fight = Fight::Create(setup, {}, error);
    if (!fight) break;
    // Steps through the intro for at most ten seconds of fight time, 600 steps at 60 fps, so a
    // fight that never reaches the fighting phase cannot hang the probe.
    for (int i = 0; i < 10 * static_cast<int>(fps) && fight->State().phase != FightPhase::Fighting; ++i) fight->Step();
    fight->PushInput(1, FightInput::Press(static_cast<ButtonPress>(button)));
    const MoveInfo* played = nullptr;
    // A press may need a step or two to show up as a move, so it gets three.
    for (int i = 0; i < 3 && !played; ++i) {
      fight->Step();
      played = fight->State().fighters[0].move;
    }
    if (!played) continue;
    for (size_t m = 0; m < attacks.size(); ++m) {
      // Names are compared because the fight plays its own copies of the moves. The first button
      // found for an attack keeps it; if two attacks share a name, a second button goes to the
      // second of them.
      if (attacks[m].moveName == played->moveName && buttonOf[m] < 0) {
        buttonOf[m] = button;
        break;
      }
    }
  }
  std::vector<LabMove> moves;
  // The result follows the attack list, not the buttons, and leaves out attacks without a button.
  // If attack 1 of 0, 1, 2 has none, attack 2 becomes move 1. Tallies and bots use these shortened
  // numbers.
  for (size_t m = 0; m < attacks.size(); ++m) {
    if (buttonOf[m] < 0) continue;
    // The address points into the fighter passed in, so that character must stay alive and its
    // attack list unchanged as long as the moves are used.
    moves.push_back({attacks[m].moveName, static_cast<ButtonPress>(buttonOf[m]), &attacks[m], attacks[m].gaugeUsage > 0});
  }
  return moves;
}

// Maps the fight's moves (its own copies) to the lab's move numbers of a side.
struct MoveIndex {
  const PreparedFighter* side = nullptr;
  std::array<const MoveInfo*, kMaxMoves> seen{};
  std::array<int, kMaxMoves> index{};
  int count = 0;

  // Finds a move by name the first time and by address afterwards, which spares string comparisons
  // during the fight. Unknown moves are remembered as -1 too. Addresses belong to one fight, so
  // each fight needs a new MoveIndex.
  int Of(const MoveInfo* move) {
    if (!move) return -1;
    for (int i = 0; i < count; ++i) {
      if (seen[static_cast<size_t>(i)] == move) return index[static_cast<size_t>(i)];
    }
    int found = -1;
    for (size_t m = 0; m < side->moves.size(); ++m) {
      if (side->moves[m].name == move->moveName) {
        found = static_cast<int>(m);
        break;
      }
    }
    // With the table full, a further move is still found by name, just not remembered.
    if (count < kMaxMoves) {
      seen[static_cast<size_t>(count)] = move;
      index[static_cast<size_t>(count++)] = found;
    }
    return found < kMaxMoves ? found : -1;
  }
};

}  // namespace

// Owns a temporary data folder for the lifetime of a lab. The process id and a counter keep labs
// apart, both across processes and within one.
struct Lab::Folder {
  std::filesystem::path path;
  Folder() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("brawlnova-lab-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier process is cleared first.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    // Takes the error code because an exception must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

int MatchupResult::Wins(int side) const {
  return static_cast<int>(std::count_if(fights.begin(), fights.end(), [side](const FightRecord& f) { return f.winner == side; }));
}

// Everything without a winner counts here, including fights stopped at the step limit.
int MatchupResult::Draws() const { return static_cast<int>(fights.size()) - Wins(1) - Wins(2); }

Band MatchupResult::WinBand(int side) const { return WilsonInterval(Wins(side), static_cast<int>(fights.size())); }

// Draws stay in the divisor: 50 wins, 30 losses and 20 draws give 0.5. No fights give 0 instead of
// a division by zero.
double MatchupResult::WinRate(int side) const {
  return fights.empty() ? 0 : static_cast<double>(Wins(side)) / static_cast<double>(fights.size());
}

std::vector<double> MatchupResult::Seconds(float fps) const {
  std::vector<double> seconds;
  seconds.reserve(fights.size());
  for (const FightRecord& f : fights) seconds.push_back(static_cast<double>(f.steps) / fps);
  return seconds;
}

// The move is a position in moveNames and is not range-checked; it must lie from 0 to below
// kMaxMoves.
MoveTally MatchupResult::MoveTotal(int move) const {
  MoveTally total;
  for (const FightRecord& f : fights) {
    const MoveTally& t = f.moves[0][static_cast<size_t>(move)];
    total.starts += t.starts;
    total.hits += t.hits;
    total.blocked += t.blocked;
    total.damage += t.damage;
  }
  return total;
}

int MatchupResult::Hits() const {
  int hits = 0;
  for (const FightRecord& f : fights) {
    for (const MoveTally& t : f.moves[0]) hits += t.hits;
  }
  return hits;
}

std::unique_ptr<Lab> Lab::Create(const Options& options, std::string& error) {
  std::unique_ptr<Lab> lab(new Lab());
  // The folder must exist before booting, since the game receives its path.
  lab->folder_ = std::make_unique<Folder>();
  GameOptions game;
  game.dataFolder = lab->folder_->path;
  game.configFolder = options.configFolder;
  game.seed = 1;
  game.screens = false;
  lab->game_ = BootGame(game, error);
  if (!lab->game_) return nullptr;
  lab->config().InitData();
  // Fighter positions index this list directly, so a lab without fighters is refused.
  if (lab->config().characters.empty()) {
    error = "the configuration has no fighters";
    return nullptr;
  }
  return lab;
}

// Defined here, where Folder and Game are complete types. Members go in reverse order of
// declaration, so the game is destroyed before its data folder is removed.
Lab::~Lab() = default;

GlobalInfo& Lab::config() const { return FightHub::config(); }
float Lab::fps() const { return config().fps; }
int Lab::FighterCount() const { return static_cast<int>(config().characters.size()); }
const std::string& Lab::FighterName(int fighter) const {
  return config().characters[static_cast<size_t>(fighter)]->characterName;
}

int Lab::EqualLevel(int fighter, GameDifficulty level) const {
  // The difficulty lookup reads the last three entries of the ladder.
  const int n = static_cast<int>(config().characters[static_cast<size_t>(fighter)]->upgradingStrength.statValues.size());
  // With 7 values, a difficulty numbered 1 gives level 7 - 3 + 1 = 5. Ladders too short for this
  // stop at 0. The length is taken from strength alone.
  return std::max(0, n - 3 + static_cast<int>(level));
}

const PreparedFighter& Lab::Prepare(const SideSpec& side) {
  const bool cpu = side.player == Player::Computer;
  // 0 means that no separate skill was asked for, so real skills are shifted up by one.
  const int skill = cpu && side.skill ? static_cast<int>(*side.skill) + 1 : 0;
  // Both kinds of bot share an entry for the same fighter and level, because stats and moves do
  // not depend on which bot plays. Anything new that changes the prepared fighter must join this
  // key.
  const auto key = std::make_tuple(side.fighter, cpu ? 0 : 1, cpu ? static_cast<int>(side.level) : side.upgradeLevel, skill);
  auto found = prepared_.find(key);
  if (found != prepared_.end()) return *found->second;

  GlobalInfo& cfg = config();
  // A reference to the shared configuration, not a copy: the bot branch changes its stored levels
  // for a moment.
  CharacterInfo& fighter = *cfg.characters[static_cast<size_t>(side.fighter)];
  auto prepared = std::make_unique<PreparedFighter>();
  prepared->character = std::make_unique<CharacterInfo>(fighter);
  prepared->isCpu = cpu;
  if (cpu) {
    // The computer's stats and skill through the game's own difficulty lookup.
    const GameDifficulty before = cfg.expAndCoinConfigs.GetDifficulty();
    cfg.expAndCoinConfigs.SetDifficulty(side.level);
    prepared->character->ApplyStats(true);
    if (cfg.aiOptions.selectedDifficulty) prepared->difficulty = *cfg.aiOptions.selectedDifficulty;
    // A skill of its own replaces the one that came with the difficulty; if the lookup finds
    // nothing, the difficulty's settings stay.
    if (side.skill) {
      if (const AIDifficultySettings* settings = FightHub::GetAIDifficulty(*side.skill)) prepared->difficulty = *settings;
    }
    // The difficulty is shared by the whole game, so it is put back before anything else is
    // prepared.
    cfg.expAndCoinConfigs.SetDifficulty(before);
    prepared->label = std::string("Computer ") + ToString(side.level);
  } else {
    // A player's stats from the stored levels, as at game begin.
    std::array<int, 5> before{};
    for (size_t i = 0; i < std::size(kStats); ++i) {
      UpgradingStat& stat = fighter.*kStats[i];
      before[i] = stat.currentLevel;
      // Levels beyond the ladder stop at its ends: with 5 entries, level 9 becomes 4, and an empty
      // ladder gives 0.
      stat.currentLevel = std::clamp(side.upgradeLevel, 0, std::max(0, static_cast<int>(stat.expForEachLevel.size()) - 1));
      stat.SaveLevel();
    }
    prepared->character->ApplyStats(false);
    // Puts the levels back both in memory and in the store, so the next side prepared does not
    // inherit them.
    for (size_t i = 0; i < std::size(kStats); ++i) {
      UpgradingStat& stat = fighter.*kStats[i];
      stat.currentLevel = before[i];
      stat.SaveLevel();
    }
    prepared->label = "level " + std::to_string(side.upgradeLevel);
  }
  // Probing comes after the stats are applied. The moves point into the character on the heap,
  // which stays in place when the owner moves into the cache.
  prepared->moves = ProbeMoves(*prepared->character, fps());
  return *prepared_.emplace(key, std::move(prepared)).first->second;
}

std::uint64_t Lab::FightSeed(std::uint64_t seed, int index) {
  // Mixing the series seed first keeps series apart: with a plain xor, seed 1 with index 0 and
  // seed 0 with index 1 would both give 1.
  return SplitMix(SplitMix(seed) ^ static_cast<std::uint64_t>(index));
}

namespace {

// The fight every series plays: the configured rounds, timer and rate, on a stage drawn by the seed.
FightSetup BaseSetup(const GlobalInfo& config, const Matchup& matchup, std::uint64_t seed) {
  FightSetup setup;
  setup.fps = config.fps;
  setup.roundsToWin = config.roundsToWin;
  setup.roundTime = config.roundTime;
  std::vector<int> all;
  const std::vector<int>* stages = &matchup.stages;
  if (stages->empty()) {
    for (size_t i = 0; i < config.stages.size(); ++i) all.push_back(static_cast<int>(i));
    stages = &all;
  }
  if (!stages->empty()) {
    // The upper half of the seed picks the stage: if it is 10 and there are 4 stages, 10 % 4 = 2
    // takes the third entry.
    const int stage = (*stages)[static_cast<size_t>((seed >> 32) % stages->size())];
    // A stage number outside the configuration leaves the setup's own stage and width.
    if (stage >= 0 && stage < static_cast<int>(config.stages.size())) {
      setup.stage = &config.stages[static_cast<size_t>(stage)];
      setup.stageWidth = setup.stage->width;
    }
  }
  return setup;
}

// The bots of one thread, reused fight after fight.
struct Bots {
  // Two of each kind, one per side, so that both sides can use the same kind without sharing its
  // state.
  std::array<SingleMoveBot, 2> single;
  std::array<MixedBot, 2> mixed;

  Bot* For(const SideSpec& side, int index) {
    switch (side.player) {
      // No bot for the computer: the fight drives that side itself.
      case Player::Computer: return nullptr;
      case Player::SingleMove:
        // Set for every fight, as the previous job may have used another move.
        single[static_cast<size_t>(index)].SetMove(side.move);
        return &single[static_cast<size_t>(index)];
      case Player::Mixed: return &mixed[static_cast<size_t>(index)];
    }
    return nullptr;
  }
};

}  // namespace

FightRecord PlayFight(const PreparedFighter& first, const PreparedFighter& second, Bot* firstBot, Bot* secondBot,
                      const FightSetup& base, std::uint64_t seed) {
  FightRecord record;
  // The fight gets pointers to these copies, so prepared fighters shared by several threads are
  // not handed to it.
  CharacterInfo one(*first.character), two(*second.character);
  FightSetup setup = base;
  setup.players[0] = {&one, first.isCpu, first.difficulty};
  setup.players[1] = {&two, second.isCpu, second.difficulty};
  setup.seed = seed;
  std::array<MoveIndex, 2> index;
  index[0].side = &first;
  index[1].side = &second;
  std::array<const PreparedFighter*, 2> sides{&first, &second};

  FightEvents events;
  // The callback refers to locals above; they are declared before the fight and so outlive it.
  events.onMoveStart = [&](int player, const MoveInfo& move) {
    const size_t s = static_cast<size_t>(player - 1);
    const int m = index[s].Of(&move);
    if (m < 0) return;
    ++record.moves[s][static_cast<size_t>(m)].starts;
    if (sides[s]->moves[static_cast<size_t>(m)].special) ++record.specials[s];
  };
  std::string error;
  auto fight = Fight::Create(setup, std::move(events), error);
  // A fight that cannot be created gives an empty record, winner 0 and not finished, which the
  // totals count as a draw.
  if (!fight) return record;

  std::array<Bot*, 2> bots{firstBot, secondBot};
  for (size_t s = 0; s < 2; ++s) {
    // Adding the side number gives the two bots different seeds, so identical bots do not start
    // from the same one.
    if (bots[s] && !sides[s]->isCpu) bots[s]->Begin(*sides[s], static_cast<int>(s), seed + s, setup.fps);
    if (sides[s]->isCpu) bots[s] = nullptr;
  }
  // A bound for fights that do not end: 3 rounds of 60 seconds at 60 fps give 3 * 4200 * 2 + 1000
  // = 26200 steps.
  const std::int64_t limit =
      static_cast<std::int64_t>(fight->MaxRounds()) *
          static_cast<std::int64_t>((setup.roundTime + 10) * setup.fps) * 2 + 1000;
  FightState before = fight->State();
  BotInputs inputs;
  while (!fight->IsOver() && before.step < limit) {
    // Both bots decide on the same state from before the step, so the side asked first gains no
    // newer view.
    for (size_t s = 0; s < 2; ++s) {
      if (!bots[s]) continue;
      inputs.count = 0;
      bots[s]->Act(before, inputs);
      for (int i = 0; i < inputs.count; ++i) fight->PushInput(static_cast<int>(s) + 1, inputs.items[static_cast<size_t>(i)]);
    }
    fight->Step();
    const FightState after = fight->State();
    for (size_t d = 0; d < 2; ++d) {
      const float taken = before.fighters[d].life - after.fighters[d].life;
      // Life gained is no damage, and across a change of round the two life values cannot be
      // compared.
      if (taken <= 0 || after.round != before.round) continue;
      const size_t a = 1 - d;
      record.damage[a] += taken;
      // The fight reports the last hit; of two landing in one step, the other is the attacker's current move.
      const FightHit& hit = after.lastHit;
      const bool reported = hit.step == after.step && hit.attacker == static_cast<int>(a) + 1 && hit.move;
      // Without a report, a move that ended in this very step is still found in the state before
      // it.
      const MoveInfo* move =
          reported ? hit.move : after.fighters[a].move ? after.fighters[a].move : before.fighters[a].move;
      const int m = index[a].Of(move);
      // The damage total above keeps hits from unknown moves; just the tally per move leaves them
      // out.
      if (m < 0) continue;
      MoveTally& tally = record.moves[a][static_cast<size_t>(m)];
      const FighterAction hurt = after.fighters[d].action;
      // The hit itself says whether it was blocked; without one, the victim's stance decides.
      if (reported ? hit.blocked : hurt == FighterAction::BlockStun || hurt == FighterAction::Guarding) {
        ++tally.blocked;
      } else {
        ++tally.hits;
      }
      tally.damage += taken;
    }
    before = after;
  }
  record.finished = fight->IsOver();
  record.winner = record.finished ? fight->Winner() : 0;
  record.steps = before.step;
  const std::vector<RoundResult>& rounds = fight->Rounds();
  // Rounds beyond the five stored places are dropped, and the count matches what was copied.
  record.roundCount = static_cast<int>(std::min<size_t>(rounds.size(), FightRecord::kStoredRounds));
  std::copy_n(rounds.begin(), record.roundCount, record.rounds.begin());
  return record;
}

FightRecord Lab::Play(const Matchup& matchup, int index) {
  const PreparedFighter& first = Prepare(matchup.sides[0]);
  const PreparedFighter& second = Prepare(matchup.sides[1]);
  Bots bots;
  // Same seed and setup as fight `index` of this matchup in Run, so one fight of a series can be
  // looked at alone.
  const std::uint64_t seed = FightSeed(matchup.seed, index);
  return PlayFight(first, second, bots.For(matchup.sides[0], 0), bots.For(matchup.sides[1], 1),
                   BaseSetup(config(), matchup, seed), seed);
}

std::vector<MatchupResult> Lab::Run(const std::vector<Matchup>& matchups, int threads) {
  std::vector<MatchupResult> results(matchups.size());
  std::vector<std::array<const PreparedFighter*, 2>> sides(matchups.size());
  std::vector<std::int64_t> ends(matchups.size());
  std::int64_t total = 0;
  for (size_t m = 0; m < matchups.size(); ++m) {
    results[m].matchup = matchups[m];
    // Sized before the threads start: each job writes its own element, so no lock is needed and
    // nothing reallocates. A negative count becomes 0.
    results[m].fights.resize(static_cast<size_t>(std::max(0, matchups[m].fights)));
    for (size_t s = 0; s < 2; ++s) sides[m][s] = &Prepare(matchups[m].sides[s]);
    for (const LabMove& move : sides[m][0]->moves) results[m].moveNames.push_back(move.name);
    total += static_cast<std::int64_t>(results[m].fights.size());
    ends[m] = total;
  }
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of one.
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads = static_cast<int>(std::min<std::int64_t>(threads, std::max<std::int64_t>(1, total)));
  const GlobalInfo& cfg = config();
  std::atomic<std::int64_t> next{0};
  auto work = [&] {
    Bots bots;
    for (std::int64_t job = next++; job < total; job = next++) {
      // The first running total above the job number names the matchup. With totals 40 and 100,
      // job 39 is fight 39 of matchup 0 and job 40 is fight 0 of matchup 1. Matchups without
      // fights repeat a total and are skipped.
      const size_t m = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), job) - ends.begin());
      const int i = static_cast<int>(job - (m == 0 ? 0 : ends[m - 1]));
      const Matchup& matchup = matchups[m];
      const std::uint64_t seed = FightSeed(matchup.seed, i);
      results[m].fights[static_cast<size_t>(i)] =
          PlayFight(*sides[m][0], *sides[m][1], bots.For(matchup.sides[0], 0), bots.For(matchup.sides[1], 1),
                    BaseSetup(cfg, matchup, seed), seed);
    }
  };
  {
    // The calling thread works as well, so the pool holds one thread fewer. Each jthread joins
    // when this block ends, which completes the results before they are returned.
    std::vector<std::jthread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
  }
  return results;
}

}  // namespace brawlnova::lab
