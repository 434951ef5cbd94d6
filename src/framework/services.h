#pragma once
#include <string_view>

#include "platform/coin_store.h"
#include "platform/preferences_store.h"
#include "platform/stored_files.h"

namespace brawlnova {

class FrameworkConfig;

// Short ways for code to reach the running game's platform services.
PreferencesStore& Prefs();
CoinStore& Coins();
StoredFiles& StoredDataFiles();
// The framework's part of the running game's configuration.
FrameworkConfig& Config();
void WriteLog(std::string_view line);
// A uniform integer in [0, n) from the global random generator.
int RandomRange(int n);

}  // namespace brawlnova
