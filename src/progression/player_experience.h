#pragma once
#include <array>
#include <string>

namespace brawlnova {

// The player's one experience pool (stored under "total_exp") and the
// experience a won fight earns from its rounds, special combos and bonuses.
class PlayerExperience {
 public:
  static constexpr int kMaxRounds = 3;

  int latestEarnedExperience = 0;
  int latestEarnedExperienceBonus = 0;
  double maxEarningExp = 100;
  int experienceForFirstSpecialMove = 20;
  int experienceForNextSpecialMove = 10;
  std::array<int, kMaxRounds> expOfEachRound{};
  int roundCount = 0;
  int specialMoveCount = 0;
  const std::string expKey = "total_exp";
  bool alreadyUpdateExp = false;

  int GetExp() const;
  void IncreaseExp(int exp);
  void DecreaseExp(int exp);
  void ResetExp();
  void ResetVariables();
  void CalculateExperienceOfEachRound(double currentPercentageLife);
  void IncreaseSpecialMoveCount();
  int CalculateTotalExperienceOfSpecialMove() const;
  void CalculateFinalExperience();
};

}  // namespace brawlnova
