/*
 * Turns the rounds and special combos of a won fight into earned experience and manages the stored
 * pool. During the fight, rounds and combos are recorded one by one; CalculateFinalExperience then
 * combines them with the difficulty and mode bonuses and clears the records. It leaves the result
 * in latestEarnedExperience without touching the pool, which changes through IncreaseExp and
 * DecreaseExp.
 */
#include "progression/player_experience.h"

#include <cmath>

#include "framework/fight_hub.h"
#include "framework/framework_config.h"
#include "progression/progression_data.h"
#include "framework/services.h"
#include "platform/saturating.h"
#include "platform/text_format.h"

namespace brawlnova {

int PlayerExperience::GetExp() const { return Prefs().GetInt(expKey); }

void PlayerExperience::IncreaseExp(int exp) {
  Prefs().SetInt(expKey, SaturatedAdd(GetExp(), exp));
  // Marks the latest earnings as added; CalculateFinalExperience clears the mark for the next
  // result.
  alreadyUpdateExp = true;
}

// Does not test the balance, so a caller that must not overdraw compares with GetExp first, as
// UnlockComboByExp does.
void PlayerExperience::DecreaseExp(int exp) { Prefs().SetInt(expKey, SaturatedSubtract(GetExp(), exp)); }

void PlayerExperience::ResetExp() { Prefs().SetInt(expKey, 0); }

// Clears the fight's records but keeps the latest earned amounts, which are still needed after the
// calculation.
void PlayerExperience::ResetVariables() {
  expOfEachRound.fill(0);
  roundCount = 0;
  specialMoveCount = 0;
}

void PlayerExperience::CalculateExperienceOfEachRound(double currentPercentageLife) {
  // Life acts as a fraction of the maximum: with 100 as the maximum, 0.75 earns 75.
  const int exp = SaturatedInt(maxEarningExp * currentPercentageLife);
  // A fight of more than three won rounds keeps the first three: the average
  // is taken over the rounds that fit the record.
  if (roundCount >= kMaxRounds) {
    WriteLog("exp:" + FormatNumber(exp) + " from life: " + FormatNumber(currentPercentageLife) +
             " of round: " + FormatNumber(roundCount + 1) + " not counted");
    return;
  }
  expOfEachRound[roundCount] = exp;
  ++roundCount;
  WriteLog("exp:" + FormatNumber(exp) + " from life: " + FormatNumber(currentPercentageLife) +
           " of round: " + FormatNumber(roundCount));
}

void PlayerExperience::IncreaseSpecialMoveCount() {
  ++specialMoveCount;
  WriteLog("increase special move count: " + FormatNumber(specialMoveCount));
}

int PlayerExperience::CalculateTotalExperienceOfSpecialMove() const {
  // The first combo has its own value and later ones another: three give 20 + 2 * 10 = 40. Without
  // the zero case, no combos would still earn 20 - 10 = 10.
  const int exp = specialMoveCount <= 0
                      ? 0
                      : SaturatedAdd(experienceForFirstSpecialMove,
                                     SaturatedMultiply(specialMoveCount - 1, experienceForNextSpecialMove));
  WriteLog("exp from special: " + FormatNumber(specialMoveCount) + " move: " + FormatNumber(exp));
  return exp;
}

void PlayerExperience::CalculateFinalExperience() {
  ExpAndCoinConfigs& variables = Progression().expAndCoinConfigs;
  const double rate = variables.GetExpBonusOfCurrentDifficulty() / 100.0;
  WriteLog("bonus rate: " + FormatNumber(rate));

  double sum = 0;
  for (int i = 0; i < roundCount; ++i) {
    WriteLog("Round: " + FormatNumber(i) + " exp: " + FormatNumber(expOfEachRound[i]));
    sum += expOfEachRound[i];
  }
  // A won fight always has a recorded round; with none the round part is 0, not a division by zero.
  const double average = roundCount > 0 ? sum / roundCount : 0.0;
  // Rounds of 80 and 60 average 70, and two special combos add 30, so the base is 100. On Normal
  // the rate of 0.1 makes the bonus 10.
  double base = std::floor(average + CalculateTotalExperienceOfSpecialMove());
  latestEarnedExperienceBonus = SaturatedInt(rate * base);

  const GameMode mode = FightHub::gameMode();
  if (mode == GameMode::VersusMode) {
    WriteLog("versus exp: " + FormatNumber(base));
    WriteLog("versus bonus: " + FormatNumber(latestEarnedExperienceBonus));
    // Versus fights earn half. The cast drops the bonus's fraction, so 15 becomes 7, while the
    // base keeps its own: 75 becomes 37.5. In the example above this gives 50 + 5 = 55.
    latestEarnedExperienceBonus = static_cast<int>(latestEarnedExperienceBonus * 0.5);
    base = base * 0.5;
    WriteLog("after total exp devided: " + FormatNumber(base));
    WriteLog("after total exp bonus devided: " + FormatNumber(latestEarnedExperienceBonus));
  }
  double total = base + latestEarnedExperienceBonus;
  if (mode == GameMode::StoryMode) {
    // Read before the counter rises, so the first story fight adds one expBonus: 100 + 10 + 10 =
    // 120.
    const int bonus = variables.GetBonusExp();
    WriteLog("bonus exp: " + FormatNumber(bonus));
    variables.expBonusCount = SaturatedAdd(variables.expBonusCount, 1);
    total += bonus;
  }
  latestEarnedExperience = SaturatedInt(total);
  alreadyUpdateExp = false;
  // Has to follow the sums, which read these records; it also keeps this fight's rounds out of the
  // next.
  ResetVariables();
  WriteLog("final exp: " + FormatNumber(total) + " bonus : " + FormatNumber(latestEarnedExperienceBonus));
}

}  // namespace brawlnova
