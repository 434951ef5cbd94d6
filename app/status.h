#pragma once
#include <ostream>

namespace brawlnova {

class Game;

// A short report of the stored state: data folder, fighters and their unlock
// state, experience and coins.
void PrintStatus(Game& game, std::ostream& out);

}  // namespace brawlnova
