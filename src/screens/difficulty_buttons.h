#pragma once
#include <string>

#include "progression/game_difficulty.h"

namespace brawlnova {

class GameScreen;
class LanguageOptions;
class Node;

// The three difficulty buttons of a panel, in the order of the difficulties.
inline constexpr const char* kDifficultyButtonNames[] = {"EasyButton", "NormalButton", "HardButton"};

// "easy", "normal", "hard"; any other text is Easy.
GameDifficulty ParseDifficulty(const std::string& difficulty);
// The difficulty's name in the language (easy, normal, hard); empty for another value.
std::string DifficultyName(const LanguageOptions& language, int difficulty);
// "(+25% EXP)" for a bonus of 25.
std::string DifficultyBonusText(int bonus);
// Fills each button's "difficultyText" and "bonusText" labels in the screen's
// language, with a log line per button.
void FillDifficultyButtons(GameScreen& screen, Node* panel);

}  // namespace brawlnova
