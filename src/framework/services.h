#pragma once
#include <string_view>

#include "platform/coin_store.h"
#include "platform/preferences_store.h"
#include "platform/stored_files.h"
#include "progression/player_experience.h"

namespace brawlnova {

// Short ways for game code to reach the running game's platform services.
PreferencesStore& Prefs();
CoinStore& Coins();
StoredFiles& StoredDataFiles();
PlayerExperience& Experience();
void WriteLog(std::string_view line);
// A uniform integer in [0, n) from the global random generator.
int RandomRange(int n);

}  // namespace brawlnova
