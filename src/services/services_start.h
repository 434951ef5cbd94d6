#pragma once

namespace brawlnova {

class Game;
struct GameOptions;

// Starts the platform services of a booted game: the advert network and its
// overlay, the advert manager and the sign-in manager (both kept across scene
// changes), and the consent scene, which becomes the first scene when asked.
// Runs before the screens start.
void StartServices(Game& game, const GameOptions& options);

}  // namespace brawlnova
