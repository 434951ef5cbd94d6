#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/league_records.h"

namespace brawlnova {

class CharacterInfo;

// The league season: ten members, a schedule in which every pair meets once,
// standings with markers, and its progress file in the data folder.
class LeagueMode {
 public:
  using MatchStatus = league::MatchStatus;
  using LeagueModePlayer = league::LeagueModePlayer;
  using MatchHistory = league::MatchHistory;
  using LeagueModeProgress = league::LeagueModeProgress;

  bool finishLeague = false;
  bool startLeague = false;
  int totalPlayer = 9;
  int totalMatch = 9;
  int checkDuplicateCount = 0;
  league::Schedule historyList;
  league::PlayerList players;
  bool hasProgress = false;
  std::unique_ptr<LeagueModeProgress> progress;
  int matchNo = 0;
  std::string progressFileName = "/leagueModeProgress.prog";
  league::MatchPtr playerMatch;

  // Creates, generates and saves a new league, then runs the callback. False,
  // with a logged reason and nothing changed or stored, when there are too few
  // fighters to draw from.
  bool StartNewLeague(const std::function<void()>& startLeagueCallback);
  // Draws the members; false (nothing changed) with too few fighters.
  bool InitPlayers();
  // A schedule, or an empty one when the generator gave up.
  league::Schedule GenerateLeague();
  bool checkDuplicateFight(const league::Schedule& schedule, const MatchHistory& candidate);
  void PrintHistory(const league::Schedule& schedule) const;
  CharacterInfo* GetOpponetOfCurrentMatch() const;
  void GoToNextMatch(bool win);
  void OrderPlayers();
  void UpdatePlayerPosition();
  const league::PlayerList& GetPlayerList() const { return players; }
  bool IsLeagueFinished() const;
  CharacterInfo* GetPlayer() const;
  // The fighter that plays a member: the versus fighter of its name, or, for a
  // name no versus fighter carries (a file from another roster), a stand-in
  // drawn from the versus list by the name. Null only without versus fighters.
  CharacterInfo* FighterOf(const LeagueModePlayer& member) const;
  // Why the league cannot be played on from its current round (too few
  // members, none of them the player, no match of the player's in the round,
  // no fighter to play it), or "" when it can or is finished.
  std::string CannotGoOnReason() const;
  std::vector<CharacterInfo*> GetFirstThreeWinner() const;
  bool PlayerWon() const;

  // The progress file.
  void InitProgress();
  bool SaveProgressData();
  void LoadProgressData();
  void ResetProgressData();
  void PrintProgress() const;

  // The file's path: the data folder followed by progressFileName.
  std::string ProgressFilePath() const;
  // The file's name inside the data folder, under which its bytes are stored.
  std::string StoredFileName() const;
  // Why the last StartNewLeague or InitPlayers refused; empty when it did not.
  const std::string& refusal() const { return refusal_; }
  // How many versus fighters a league needs in all.
  int FightersNeeded() const { return totalPlayer + 1; }

 private:
  std::string refusal_;
};

}  // namespace brawlnova
