#pragma once
#include <string>
#include <vector>

namespace brawlnova {

class CharacterInfo;

// The eight-fighter knockout (the playoff): quarter-finals, semi-finals and a
// final, the computer getting harder each round. Held in memory only.
class ChampionshipMode {
 public:
  class ChampionshipBattle {
   public:
    ChampionshipBattle(CharacterInfo* first, CharacterInfo* second) : p1(first), p2(second) {}

    CharacterInfo* p1 = nullptr;
    CharacterInfo* p2 = nullptr;
    CharacterInfo* winner = nullptr;
    CharacterInfo* loser = nullptr;
    bool finish = false;

    bool HasPlayer() const;
    CharacterInfo* GetOpponentOfPlayer() const;
    CharacterInfo* PickWinner();
    CharacterInfo* SetPlayerWin(bool win);
  };

  class ChampionshipRound {
   public:
    ChampionshipRound(std::vector<CharacterInfo*> roundPlayers, bool last);

    std::vector<ChampionshipBattle> battles;
    std::vector<CharacterInfo*> players;
    std::vector<CharacterInfo*> winners;
    bool lastRound = false;

    void GenerateBattles();
    void PickWinner(bool playerWin);
  };

  int roundNo = 0;
  std::vector<CharacterInfo*> players;
  std::vector<ChampionshipRound> rounds;
  CharacterInfo* winner = nullptr;

  // Draws a new bracket and opens round 0. False, with a logged reason and the
  // old bracket kept, when fewer than 8 versus fighters can be drawn.
  bool InitPlayers();
  void GenerateRound();
  void FinishRound(bool playerWin);
  CharacterInfo* GetOpponentOfPlayerInEachRound() const;
  bool isFinished() const { return roundNo == 3; }
  void Reset() {}

  const std::string& refusal() const { return refusal_; }
  static constexpr int kBracketSize = 8;

 private:
  std::string refusal_;
};

}  // namespace brawlnova
