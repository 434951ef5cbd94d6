/*
 * Runs a knockout bracket around player 1. InitPlayers draws the entrants and builds the first
 * round; after each fight FinishRound settles all battles of the current round, the player's by
 * the real result and the others at random, and makes the next round from the winners. roundNo
 * indexes rounds and also sets the computer's difficulty.
 */
#include "modes/championship_mode.h"

#include <algorithm>

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/framework_config.h"
#include "progression/progression_data.h"
#include "framework/services.h"

namespace brawlnova {

namespace {
// Compares names, not pointers, and is false when either side is null.
bool IsMine(const CharacterInfo* fighter) {
  const CharacterInfo* me = FightHub::GetPlayer1();
  return fighter && me && fighter->characterName == me->characterName;
}
const std::string& NameOf(const CharacterInfo* fighter) {
  static const std::string none;
  return fighter ? fighter->characterName : none;
}
}  // namespace

bool ChampionshipMode::ChampionshipBattle::HasPlayer() const { return IsMine(p1) || IsMine(p2); }

// Meaningful only when HasPlayer is true; otherwise it simply returns p1.
CharacterInfo* ChampionshipMode::ChampionshipBattle::GetOpponentOfPlayer() const { return IsMine(p1) ? p2 : p1; }

CharacterInfo* ChampionshipMode::ChampionshipBattle::PickWinner() {
  const int r = RandomRange(2);
  WriteLog("random winner: " + std::to_string(r));
  winner = r != 0 ? p2 : p1;
  loser = NameOf(winner) == NameOf(p1) ? p2 : p1;
  finish = true;
  return winner;
}

CharacterInfo* ChampionshipMode::ChampionshipBattle::SetPlayerWin(bool win) {
  CharacterInfo* mine = IsMine(p1) ? p1 : p2;
  CharacterInfo* other = mine == p1 ? p2 : p1;
  winner = win ? mine : other;
  loser = win ? other : mine;
  WriteLog("winner: " + NameOf(winner));
  WriteLog("loser: " + NameOf(loser));
  finish = true;
  return winner;
}

ChampionshipMode::ChampionshipRound::ChampionshipRound(std::vector<CharacterInfo*> roundPlayers, bool last)
    : players(std::move(roundPlayers)), lastRound(last) {
  if (lastRound) {
    // The last round holds the champion and no battles, so its players are its winners.
    winners = players;
  } else {
    GenerateBattles();
  }
}

void ChampionshipMode::ChampionshipRound::GenerateBattles() {
  // Neighbours meet: four players give 0 against 1 and 2 against 3. An odd player at the end gets
  // no battle.
  for (size_t k = 0; k + 1 < players.size(); k += 2) battles.emplace_back(players[k], players[k + 1]);
}

void ChampionshipMode::ChampionshipRound::PickWinner(bool playerWin) {
  for (size_t i = 0; i < battles.size(); ++i) {
    ChampionshipBattle& battle = battles[i];
    if (battle.HasPlayer()) {
      WriteLog("battle: " + std::to_string(i) + " has player");
      winners.push_back(battle.SetPlayerWin(playerWin));
    } else {
      WriteLog("battle: " + std::to_string(i) + " doesn't have player");
      // Winners are stored in battle order, which decides who are neighbours in the next round.
      winners.push_back(battle.PickWinner());
    }
  }
}

bool ChampionshipMode::InitPlayers() {
  refusal_.clear();
  CharacterInfo* me = FightHub::GetPlayer1();
  std::vector<CharacterInfo*> candidates = FightHub::GetVersusModeSelectableCharacters();
  // The player gets a slot of their own below, so they must not be drawn as an opponent too.
  std::erase(candidates, me);
  if (!me || static_cast<int>(candidates.size()) < kBracketSize - 1) {
    refusal_ = me ? "championship not started: it needs " + std::to_string(kBracketSize) +
                        " versus fighters, there are " + std::to_string(candidates.size() + 1)
                  : "championship not started: no fighter chosen for player 1";
    WriteLog(refusal_);
    return false;
  }
  // Nothing is reset before this point, so a refusal leaves an earlier bracket intact.
  roundNo = 0;
  const int mySlot = RandomRange(kBracketSize);
  players.clear();
  rounds.clear();
  for (int slot = 0; slot < kBracketSize; ++slot) {
    if (slot == mySlot) {
      players.push_back(me);
    } else {
      const int k = RandomRange(static_cast<int>(candidates.size()));
      players.push_back(candidates[k]);
      // Removing the drawn fighter prevents repeats; the size check above ensures enough remain.
      candidates.erase(candidates.begin() + k);
    }
  }
  GenerateRound();
  return true;
}

void ChampionshipMode::GenerateRound() {
  rounds.emplace_back(players, false);
  FightHub::SetAIDifficultyForChampionshipMode(roundNo);
}

void ChampionshipMode::FinishRound(bool playerWin) {
  // Rounds 0, 1 and 2 are fought; at 3 the bracket is over and further calls do nothing.
  if (roundNo > 2 || roundNo >= static_cast<int>(rounds.size())) return;
  WriteLog("round: " + std::to_string(roundNo));
  rounds[roundNo].PickWinner(playerWin);
  // A copy, so the finished round keeps its winners.
  std::vector<CharacterInfo*> next = rounds[roundNo].winners;
  // Uses roundNo before the increment: finishing round 2 creates the last round.
  rounds.emplace_back(std::move(next), roundNo > 1);
  roundNo += 1;
  FightHub::SetAIDifficultyForChampionshipMode(roundNo);
}

CharacterInfo* ChampionshipMode::GetOpponentOfPlayerInEachRound() const {
  if (roundNo < 0 || roundNo >= static_cast<int>(rounds.size())) return nullptr;
  CharacterInfo* opponent = nullptr;
  // The last round has no battles, so the result there is null.
  for (const ChampionshipBattle& battle : rounds[roundNo].battles) {
    if (battle.HasPlayer()) opponent = battle.GetOpponentOfPlayer();
  }
  return opponent;
}

}  // namespace brawlnova
