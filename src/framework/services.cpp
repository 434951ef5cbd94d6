/*
 * Looks up the current Game on each call, so a reference returned here belongs to that game and
 * must not be kept beyond it.
 */
#include "framework/services.h"

#include "framework/game.h"

namespace brawlnova {

PreferencesStore& Prefs() { return Game::Current().storage->prefs(); }
CoinStore& Coins() { return Game::Current().storage->coins(); }
StoredFiles& StoredDataFiles() { return Game::Current().storage->files(); }
FrameworkConfig& Config() { return *Game::Current().config; }
void WriteLog(std::string_view line) { Game::Current().log.Write(line); }
int RandomRange(int n) { return Game::Current().random.Range(n); }

}  // namespace brawlnova
