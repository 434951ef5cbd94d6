#pragma once

namespace brawlnova {

class Game;

// Registers the game on the framework's fight events and routing hooks: stats
// at a fight's start, experience per won round, the interstitial and the result
// per mode at its end, the modes' ways from fighter selection, the main menu's
// reset, a league match given up from the pause screen, and the screens' data.
void InstallOutcomeRouting(Game& game);

}  // namespace brawlnova
