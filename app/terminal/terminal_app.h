#pragma once

#include <string>

namespace brawlnova {

class Game;

// The notice asking for a larger terminal, in the player's language.
std::string TooSmallNotice();

// Runs the game in the terminal until it quits or is interrupted; the terminal is
// restored on return. Returns the process exit code.
int RunTerminal(Game& game);

}  // namespace brawlnova
