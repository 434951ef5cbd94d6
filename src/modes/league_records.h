#pragma once
#include <memory>
#include <string>
#include <vector>

namespace brawlnova {

class CharacterInfo;

// The league's records, also the classes of its progress file. The league
// object reaches them as LeagueMode::LeagueModePlayer and so on.
namespace league {

// The standings marker.
enum class MatchStatus { UP = 0, DOWN = 1, SAME = 2 };

// One league member, identified everywhere by its fighter's name.
class LeagueModePlayer {
 public:
  LeagueModePlayer() = default;
  explicit LeagueModePlayer(std::string name) : playerName(std::move(name)) {}
  explicit LeagueModePlayer(const CharacterInfo& fighter);

  std::string playerName;
  bool isPlayer = false;
  int previousPosition = 0;
  int totalWin = 0;
  int totalLose = 0;
  MatchStatus matchStatus = MatchStatus::SAME;
  // Scratch list of the schedule generator: the opponents met in the schedule
  // last generated. Never stored, never decides anything. Not owning.
  std::vector<LeagueModePlayer*> foughtOpponents;

  // The marker rule for one member; the league applies it to all at once.
  void UpdateMatchPosition(int newPosition);
};

using PlayerPtr = std::shared_ptr<LeagueModePlayer>;

// One scheduled match; the members are the very objects of the standings.
class MatchHistory {
 public:
  MatchHistory() = default;
  MatchHistory(int round, PlayerPtr first, PlayerPtr second)
      : number(round), p1(std::move(first)), p2(std::move(second)) {}

  int number = 0;
  PlayerPtr p1;
  PlayerPtr p2;
  PlayerPtr winner;  // empty until decided
  PlayerPtr loser;

  bool HasPlayer() const { return (p1 && p1->isPlayer) || (p2 && p2->isPlayer); }
  // The player's opponent (p2's fighter when neither is the player), by name.
  CharacterInfo* GetOpponent() const;
  // A fair coin flip from the global random generator.
  void PickWinner();
  void AssignWinOrLoseToPlayer(bool win);
  void AssignWinToPlayers(const PlayerPtr& won, const PlayerPtr& lost);
};

using MatchPtr = std::shared_ptr<MatchHistory>;
using Round = std::vector<MatchPtr>;
using Schedule = std::vector<Round>;
using PlayerList = std::vector<PlayerPtr>;

// What the league file holds.
class LeagueModeProgress {
 public:
  int matchNo = 0;
  int totalMatch = 0;
  bool startLeague = false;
  bool recievedReward = false;
  Schedule historyList;
  PlayerList players;
};

}  // namespace league
}  // namespace brawlnova
