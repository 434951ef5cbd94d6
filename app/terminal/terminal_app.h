#pragma once

#include <filesystem>
#include <string>

namespace brawlnova {

class Game;

// The notice asking for a larger terminal, in the player's language.
std::string TooSmallNotice();

// Runs the game in the terminal until it quits or is interrupted; the terminal is
// restored on return. Pictures come from the configuration folder when one is
// given, as the rest of the asset did. Returns the process exit code.
int RunTerminal(Game& game, const std::filesystem::path& configFolder = {});

}  // namespace brawlnova
