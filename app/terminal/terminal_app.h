#pragma once

namespace brawlnova {

class Game;

// Runs the game in the terminal until it quits or is interrupted; the terminal is
// restored on return. Returns the process exit code.
int RunTerminal(Game& game);

}  // namespace brawlnova
