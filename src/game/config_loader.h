#pragma once
#include <string>

namespace brawlnova {

class AssetFiles;
class GlobalInfo;

// Reads and validates the game's part of the configuration asset (economy,
// combos, the fighters' stats, clothes and lines, selection, reminders) into a
// configuration whose framework part is already read. False with a message
// naming the file and the path of the first bad value.
bool LoadGameConfig(const AssetFiles& files, GlobalInfo& config, std::string& error);

}  // namespace brawlnova
