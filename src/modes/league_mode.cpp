/*
 * Runs a league over a fixed number of rounds. StartNewLeague draws the members, builds a schedule
 * in which no pair meets twice and saves it; after the player's fight, GoToNextMatch settles the
 * round at matchNo, moves on, sorts the standings and saves again. The players list and the
 * matches in historyList share the same member objects, so a win recorded through a match counts
 * in the standings at once. Saving copies the live fields into progress and encodes it, and
 * LoadProgressData goes the other way.
 */
#include "modes/league_mode.h"


#include <algorithm>
#include <filesystem>
#include <system_error>

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/framework_config.h"
#include "progression/progression_data.h"
#include "framework/services.h"
#include "modes/league_file.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "platform/saturating.h"
#include "platform/text_format.h"
#include "platform/ui/unicode_text.h"

namespace brawlnova {

namespace league {

// Takes over just the fighter's name, so a member is tied to its fighter by name and the fighter
// is looked up again when needed.
LeagueModePlayer::LeagueModePlayer(const CharacterInfo& fighter) : playerName(fighter.characterName) {}

// Position 0 is the top, so a smaller number is a rise: from 3 to 1 gives UP. The new position is
// then kept as the base for the next comparison.
void LeagueModePlayer::UpdateMatchPosition(int newPosition) {
  if (newPosition == previousPosition) {
    matchStatus = MatchStatus::SAME;
  } else if (newPosition < previousPosition) {
    matchStatus = MatchStatus::UP;
  } else {
    matchStatus = MatchStatus::DOWN;
  }
  previousPosition = newPosition;
}

// The opponent is the side that is not the player; a match without the player gives p2's fighter.
// The result is null when that side is missing or its name is not found.
CharacterInfo* MatchHistory::GetOpponent() const {
  if (p1 && p1->isPlayer) return p2 ? FightHub::GetCharacterByName(p2->playerName) : nullptr;
  if (p2 && p2->isPlayer) return p1 ? FightHub::GetCharacterByName(p1->playerName) : nullptr;
  return p2 ? FightHub::GetCharacterByName(p2->playerName) : nullptr;
}

// An even draw between the two sides, whatever their standing.
void MatchHistory::PickWinner() {
  if (RandomRange(2) != 0) {
    AssignWinToPlayers(p2, p1);
  } else {
    AssignWinToPlayers(p1, p2);
  }
}

// The result is seen from the player's side: with the player as p2, a loss makes p1 the winner.
// When neither side is the player, nothing is recorded and just the log lines are written.
void MatchHistory::AssignWinOrLoseToPlayer(bool win) {
  if (p1 && p1->isPlayer) {
    win ? AssignWinToPlayers(p1, p2) : AssignWinToPlayers(p2, p1);
  } else if (p2 && p2->isPlayer) {
    win ? AssignWinToPlayers(p2, p1) : AssignWinToPlayers(p1, p2);
  }
  WriteLog(std::string("assign win:") + FormatBool(win));
  WriteLog("P1: " + (p1 ? p1->playerName : std::string()));
  WriteLog("P2: " + (p2 ? p2->playerName : std::string()));
}

// Each call adds to both members' totals, so a match must be settled once.
void MatchHistory::AssignWinToPlayers(const PlayerPtr& won, const PlayerPtr& lost) {
  winner = won;
  loser = lost;
  // Counts read from a file may already stand at the limit.
  if (won) won->totalWin = SaturatedAdd(won->totalWin, 1);
  if (lost) lost->totalLose = SaturatedAdd(lost->totalLose, 1);
}

}  // namespace league

namespace {

using league::PlayerPtr;

// Name ties in the standings follow the root collation: a fixed,
// dictionary-like order ("Émile" sorts with "Emile", before "Fabio").
bool NameBefore(const std::string& a, const std::string& b) {
  if (const int order = CollationCompare(a, b)) return order < 0;
  return a < b;  // identical under collation: byte order keeps the order fixed
}

// Expects both members to be set unless they are the same pointer.
bool SameName(const PlayerPtr& a, const PlayerPtr& b) { return a == b || a->playerName == b->playerName; }

}  // namespace

bool LeagueMode::StartNewLeague(const std::function<void()>& startLeagueCallback) {
  // InitPlayers can refuse; these copies then put the running league's round and start flag back.
  const int savedMatchNo = matchNo;
  const bool savedStart = startLeague;
  matchNo = 0;
  startLeague = true;
  if (!InitPlayers()) {
    matchNo = savedMatchNo;
    startLeague = savedStart;
    return false;
  }
  // GenerateLeague returns an empty schedule when it gives up, so it is asked again. With no
  // rounds to play an empty schedule is the right answer, and the second condition keeps that from
  // looping forever.
  do {
    historyList = GenerateLeague();
  } while (historyList.empty() && totalMatch > 0);
  // Saved before the callback runs, so the callback already finds the new league stored.
  SaveProgressData();
  if (startLeagueCallback) startLeagueCallback();
  return true;
}

// Both refusals return before players is cleared, so a refused start leaves the old members in
// place and the reason in refusal_.
bool LeagueMode::InitPlayers() {
  refusal_.clear();
  CharacterInfo* mine = FightHub::GetPlayer1();
  if (!mine) {
    refusal_ = "league not started: no fighter chosen for player 1";
    WriteLog(refusal_);
    return false;
  }
  std::vector<CharacterInfo*> candidates = FightHub::GetVersusModeSelectableCharacters();
  // The player's fighter is taken out by name, so it cannot also be drawn as an opponent.
  std::erase_if(candidates, [mine](CharacterInfo* c) { return c->characterName == mine->characterName; });
  if (static_cast<int>(candidates.size()) < totalPlayer) {
    refusal_ = "league not started: it needs " + std::to_string(FightersNeeded()) + " versus fighters, there are " +
               std::to_string(candidates.size() + 1);
    WriteLog(refusal_);
    return false;
  }
  players.clear();
  auto me = std::make_shared<LeagueModePlayer>(*mine);
  me->previousPosition = 0;
  players.push_back(me);
  for (int i = 1; i <= totalPlayer; ++i) {
    // Drawn without replacement: the erase below stops a list entry from coming up twice, and the
    // size check above ensures there is one left for each draw.
    const int k = RandomRange(static_cast<int>(candidates.size()));
    auto member = std::make_shared<LeagueModePlayer>(*candidates[k]);
    member->previousPosition = i;
    players.push_back(std::move(member));
    candidates.erase(candidates.begin() + k);
  }
  // Must come before OrderPlayers, which moves the flagged member ahead of others with equal wins.
  players.front()->isPlayer = true;
  // One round fewer than there are members: 8 members play 7 rounds, enough for each to meet the 7
  // others once.
  totalMatch = static_cast<int>(players.size()) - 1;
  WriteLog("total match: " + std::to_string(totalMatch));
  OrderPlayers();
  return true;
}

// Fills each round by drawing random pairs from the members still free. A pair that has already
// met restarts the current round and counts as a duplicate; past 10000 duplicates the whole
// schedule is dropped and an empty one returned.
league::Schedule LeagueMode::GenerateLeague() {
  // Works on member indices with a table of the pairs met in completed rounds,
  // by name (members with equal names count as the same pair), which answers
  // exactly what checkDuplicateFight would and counts the same duplicates.
  Random& random = Game::Current().random;
  const int count = static_cast<int>(players.size());
  const size_t cells = static_cast<size_t>(count) * static_cast<size_t>(count);
  std::vector<char> met(cells, 0);
  auto markMet = [&](int first, int second) {
    for (int x = 0; x < count; ++x) {
      if (players[x]->playerName != players[first]->playerName) continue;
      for (int y = 0; y < count; ++y) {
        if (players[y]->playerName != players[second]->playerName) continue;
        // Both orders are marked so that a lookup needs one cell: with 8 members, the pair 2 and 5
        // sets cells 21 (2*8+5) and 42 (5*8+2).
        met[static_cast<size_t>(x) * count + y] = met[static_cast<size_t>(y) * count + x] = 1;
      }
    }
  };
  // Each member's opponents of this schedule only: pairings of abandoned
  // rounds are not kept, so the scratch lists stay small.
  for (const PlayerPtr& p : players) p->foughtOpponents.clear();

  league::Schedule schedule;
  schedule.reserve(static_cast<size_t>(std::max(totalMatch, 0)));
  // With an odd count one member sits out each round: 7 members give 3 matches.
  const int half = count / 2;
  // The members still free in the round, as indices, in list order.
  std::vector<int> pool(static_cast<size_t>(count));
  std::vector<std::pair<int, int>> round;
  round.reserve(static_cast<size_t>(half));
  int duplicates = checkDuplicateCount;  // kept in a register through the draws
  for (int i = 0; i < totalMatch; ++i) {
    round.clear();
    int size = count;
    for (int m = 0; m < count; ++m) pool[m] = m;
    int j = 0;
    while (j < half) {
      int a = 0, b = 0;
      // Ends because at least two members are free here: size is count minus two for each pair
      // already drawn, and j is below half.
      do {
        a = random.Range(size);
        b = random.Range(size);
      } while (a == b);
      const int first = pool[a], second = pool[b];
      // The whole round restarts, not just this draw, because the last two free members may have
      // met already and then no other pair is left to draw.
      if (met[static_cast<size_t>(first) * count + second]) {
        ++duplicates;
        size = count;
        for (int m = 0; m < count; ++m) pool[m] = m;
        round.clear();
        j = 0;
      } else {
        round.emplace_back(first, second);
        // Remove both, keeping the order of the others as a list removal does.
        const int high = std::max(a, b), low = std::min(a, b);
        // Example with pool 0 1 2 3 4 5, low 1 and high 3: entries 2, 4 and 5 move down, giving 0
        // 2 4 5. The two stale entries at the end lie beyond the reduced size.
        int write = low;
        for (int k = low + 1; k < size; ++k) {
          if (k != high) pool[write++] = pool[k];
        }
        size -= 2;
        ++j;
      }
      if (duplicates > 10000) {
        WriteLog("break random match\n");
        schedule.clear();
        // The next attempt starts counting from zero; otherwise it would give up at its first
        // duplicate.
        checkDuplicateCount = 0;
        return schedule;
      }
    }
    league::Round matches;
    matches.reserve(round.size());
    for (const auto& [first, second] : round) {
      // Pairs are recorded only once their round is complete, so a restarted round leaves no
      // trace. The opponents are kept as plain pointers, which do not own the members; players and
      // the matches do.
      markMet(first, second);
      players[first]->foughtOpponents.push_back(players[second].get());
      players[second]->foughtOpponents.push_back(players[first].get());
      matches.push_back(std::make_shared<MatchHistory>(i, players[first], players[second]));
    }
    schedule.push_back(std::move(matches));
  }
  // A finished schedule keeps its count, and the next call goes on from it.
  checkDuplicateCount = duplicates;
  return schedule;
}

// Sides do not matter: A against B equals B against A. A hit also raises checkDuplicateCount.
bool LeagueMode::checkDuplicateFight(const league::Schedule& schedule, const MatchHistory& candidate) {
  for (const league::Round& round : schedule) {
    for (const league::MatchPtr& m : round) {
      if ((SameName(m->p1, candidate.p1) && SameName(m->p2, candidate.p2)) ||
          (SameName(m->p1, candidate.p2) && SameName(m->p2, candidate.p1))) {
        checkDuplicateCount += 1;
        return true;
      }
    }
  }
  return false;
}

void LeagueMode::PrintHistory(const league::Schedule&) const {}

CharacterInfo* LeagueMode::GetOpponetOfCurrentMatch() const {
  // After the last round matchNo is past the end of the schedule, so there is no opponent to give.
  if (matchNo < 0 || matchNo >= static_cast<int>(historyList.size())) return nullptr;
  for (const league::MatchPtr& m : historyList[matchNo]) {
    if (!m->HasPlayer()) continue;
    const PlayerPtr& opponent = m->p1 && m->p1->isPlayer ? m->p2 : m->p1;
    return opponent ? FighterOf(*opponent) : nullptr;
  }
  return nullptr;
}

CharacterInfo* LeagueMode::FighterOf(const LeagueModePlayer& member) const {
  if (CharacterInfo* own = FightHub::GetCharacterByName(member.playerName)) return own;
  std::vector<CharacterInfo*> candidates = FightHub::GetVersusModeSelectableCharacters();
  if (candidates.empty()) return nullptr;
  // Not a fighter that plays under its own name in this league, when others are left.
  std::vector<CharacterInfo*> free = candidates;
  std::erase_if(free, [this](const CharacterInfo* c) {
    return std::any_of(players.begin(), players.end(),
                       [c](const PlayerPtr& p) { return p && p->playerName == c->characterName; });
  });
  if (!free.empty()) candidates = std::move(free);
  // FNV-1a of the name: the same member gets the same stand-in on every start.
  std::uint32_t hash = 2166136261u;
  for (const unsigned char byte : member.playerName) hash = (hash ^ byte) * 16777619u;
  CharacterInfo* standIn = candidates[hash % candidates.size()];
  WriteLog("league member " + member.playerName + " is not a versus fighter; " + standIn->characterName +
           " stands in");
  return standIn;
}

// An empty string means the league can go on; otherwise the text names the first obstacle found.
std::string LeagueMode::CannotGoOnReason() const {
  // A finished league needs no further round, so it passes before the checks that would find
  // matchNo outside the schedule.
  if (matchNo >= totalMatch) return "";
  if (players.size() < 2) return "it has fewer than two members";
  if (std::none_of(players.begin(), players.end(), [](const PlayerPtr& p) { return p && p->isPlayer; })) {
    return "none of its members is the player";
  }
  if (matchNo < 0 || matchNo >= static_cast<int>(historyList.size())) return "its round is not in its schedule";
  const league::Round& round = historyList[static_cast<size_t>(matchNo)];
  if (std::none_of(round.begin(), round.end(), [](const league::MatchPtr& m) { return m && m->HasPlayer(); })) {
    return "the player has no match in round " + std::to_string(matchNo + 1);
  }
  if (FightHub::GetVersusModeSelectableCharacters().empty()) return "no fighter can play it";
  return "";
}

void LeagueMode::GoToNextMatch(bool win) {
  // Once the last round is settled, further calls change nothing and save nothing.
  if (matchNo >= totalMatch || matchNo >= static_cast<int>(historyList.size())) return;
  // The whole round is settled together: the player's match by the fight's result, the others by
  // an even draw.
  for (const league::MatchPtr& m : historyList[matchNo]) {
    if (m->HasPlayer()) {
      m->AssignWinOrLoseToPlayer(win);
      playerMatch = m;
    } else {
      m->PickWinner();
    }
  }
  WriteLog("Go to next match.");
  // Raised before the save, because InitProgress compares matchNo with totalMatch to decide
  // whether the league is finished.
  matchNo += 1;
  UpdatePlayerPosition();
  SaveProgressData();
}

// Sorts by wins, with the player first among equals and the others by name. The second sort is
// stable, so it keeps the name order of the first: Anna, Ben and Carl on 3 wins each, with Ben the
// player, become Ben, Anna, Carl.
void LeagueMode::OrderPlayers() {
  league::PlayerList byName = players;
  std::stable_sort(byName.begin(), byName.end(), [](const PlayerPtr& a, const PlayerPtr& b) {
    if (a->totalWin != b->totalWin) return a->totalWin > b->totalWin;
    return NameBefore(a->playerName, b->playerName);
  });
  league::PlayerList ordered = byName;
  std::stable_sort(ordered.begin(), ordered.end(), [](const PlayerPtr& a, const PlayerPtr& b) {
    if (a->totalWin != b->totalWin) return a->totalWin > b->totalWin;
    return a->isPlayer && !b->isPlayer;
  });
  players = std::move(ordered);
}

// A position is the index in the sorted list, so the sorting has to come first.
void LeagueMode::UpdatePlayerPosition() {
  OrderPlayers();
  for (size_t p = 0; p < players.size(); ++p) players[p]->UpdateMatchPosition(static_cast<int>(p));
}

bool LeagueMode::IsLeagueFinished() const {
  WriteLog("match no: " + std::to_string(matchNo) + " total match: " + std::to_string(totalMatch));
  // An exact comparison is enough, since GoToNextMatch stops raising matchNo at totalMatch.
  return matchNo == totalMatch;
}

CharacterInfo* LeagueMode::GetPlayer() const {
  if (players.empty()) return nullptr;
  auto it = std::find_if(players.begin(), players.end(), [](const PlayerPtr& p) { return p->isPlayer; });
  // When no member is flagged as the player, the first in the list stands for it.
  const PlayerPtr& member = it == players.end() ? players.front() : *it;
  return FighterOf(*member);
}

std::vector<CharacterInfo*> LeagueMode::GetFirstThreeWinner() const {
  std::vector<CharacterInfo*> result(3, nullptr);
  for (size_t i = 0; i < 3 && i < players.size(); ++i) result[i] = FightHub::GetCharacterByName(players[i]->playerName);
  return result;
}

// Winning means a place among the first three, so index 2 still counts and index 3 does not. It
// relies on players being sorted.
bool LeagueMode::PlayerWon() const {
  for (size_t i = 0; i < 3 && i < players.size(); ++i) {
    if (players[i]->isPlayer) return true;
  }
  return false;
}

void LeagueMode::InitProgress() {
  // An existing record is reused, so a reward already noted for a finished league survives another
  // save.
  if (!progress) progress = std::make_unique<LeagueModeProgress>();
  progress->matchNo = matchNo;
  progress->startLeague = startLeague;
  progress->totalMatch = totalMatch;
  progress->players = players;
  progress->historyList = historyList;
  if (IsLeagueFinished()) {
    WriteLog("league is  finished........");
  } else {
    WriteLog("league is not finished");
    // Cleared while rounds remain, so the reward is open again when this league ends.
    progress->recievedReward = false;
  }
}

// The two strings are joined as they are, so a separator has to come from one of them.
std::string LeagueMode::ProgressFilePath() const { return Game::Current().dataFolder.string() + progressFileName; }

// The bare file name is the key in the stored files; it has to match the name BrawlnovaSetup
// registers for the league.
std::string LeagueMode::StoredFileName() const { return std::filesystem::path(ProgressFilePath()).filename().string(); }

bool LeagueMode::SaveProgressData() {
  // Encode below reads progress, which InitProgress has just created or brought up to date.
  InitProgress();
  // The bytes are committed with the frame's other stored changes and the file
  // is written from them right after (see Storage).
  StoredDataFiles().Write(StoredFileName(), league_file::Encode(*progress));
  hasProgress = true;
  WriteLog("save progress: " + ProgressFilePath());
  WriteLog(std::string("reward: ") + FormatBool(progress->recievedReward));
  return true;
}

void LeagueMode::LoadProgressData() {
  const std::string path = ProgressFilePath();
  std::string bytes, error;
  // A pending change takes precedence, since the file on disk may be older than the last save. A
  // pending entry without bytes is a removal and counts as no league.
  const StoredFiles::Pending* newer = StoredDataFiles().Newer(StoredFileName());
  if (newer) {
    // Saved in this run (or committed by an earlier one) but not on disk yet.
    if (!newer->bytes) {
      WriteLog("no league progress");
      hasProgress = false;
      return;
    }
    bytes = *newer->bytes;
  } else {
    std::error_code ec;
    // The link itself is examined, not its target, so a link to nowhere counts as present and ends
    // as a read failure instead of as a missing league.
    const auto kind = std::filesystem::symlink_status(path, ec).type();
    if (kind == std::filesystem::file_type::not_found) {
      WriteLog("no league progress");
      hasProgress = false;
      return;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // The limit is 4194304 bytes. A larger file is not read; the error set here sends it down the
    // same path as a damaged one.
    if (!ec && size > league_file::kMaxFileSize) {
      error = "file of " + std::to_string(size) + " bytes is too large for a league";
    } else if (!league_file::ReadFile(path, bytes, error)) {
      // Unreadable but not known to be damaged (permissions, I/O): leave it be.
      WriteLog("cannot read league progress: " + error);
      hasProgress = false;
      return;
    }
  }
  // Decoded into a separate object, so the league in memory stays untouched if decoding fails.
  auto loaded = std::make_unique<LeagueModeProgress>();
  if (!error.empty() || !league_file::Decode(bytes, *loaded, error)) {
    // Keep the player's file for support rather than overwriting it later;
    // an earlier damaged copy is kept too. Stored bytes not on disk yet stay stored.
    const std::filesystem::path aside = newer ? std::filesystem::path() : MoveAsideDamaged(path);
    WriteLog("league progress is damaged (" + error + "); " +
             (newer            ? std::string("not written to the file")
              : aside.empty() ? std::string("could not move it aside")
                              : "moved aside as " + aside.string()));
    hasProgress = false;
    return;
  }
  progress = std::move(loaded);
  WriteLog("load progress");
  WriteLog(std::string("reward: ") + FormatBool(progress->recievedReward));
  matchNo = progress->matchNo;
  players = progress->players;
  historyList = progress->historyList;
  totalMatch = progress->totalMatch;
  // GetPlayer reads the players just assigned. Its fighter becomes player 1, so the next fight is
  // played with the league's fighter.
  if (CharacterInfo* fighter = GetPlayer()) {
    Config().player1Character = fighter;
  } else {
    WriteLog("league player's fighter is not a versus fighter; player 1 unchanged");
  }
  hasProgress = true;
}

// Removes the stored progress; the members, schedule and round in memory stay as they are.
void LeagueMode::ResetProgressData() {
  hasProgress = false;
  const StoredFiles::Pending* newer = StoredDataFiles().Newer(StoredFileName());
  std::error_code ec;
  // A pending change decides here too: a save not yet on disk counts as existing, and a pending
  // removal as already gone.
  const bool exists = newer ? newer->bytes.has_value()
                            : std::filesystem::symlink_status(ProgressFilePath(), ec).type() !=
                                  std::filesystem::file_type::not_found;
  if (exists) {
    WriteLog("delete data");
    StoredDataFiles().Remove(StoredFileName());
  } else {
    WriteLog("no need to delete data");
  }
}

void LeagueMode::PrintProgress() const {
  WriteLog("progress");
  // Shows the round as of the last save or load, not the live matchNo.
  if (!progress) return;
  WriteLog(std::string("Start league: ") + FormatBool(progress->startLeague));
  WriteLog("Current match: " + std::to_string(progress->matchNo));
  for (const PlayerPtr& p : progress->players) {
    WriteLog("Player name: " + p->playerName);
    WriteLog(std::string("Is player: ") + FormatBool(p->isPlayer));
    WriteLog("Total win: " + std::to_string(p->totalWin));
    WriteLog("total lose: " + std::to_string(p->totalLose));
  }
}

}  // namespace brawlnova
