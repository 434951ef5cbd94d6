#pragma once
#include <string>

namespace brawlnova {

class AssetFiles;
class GlobalInfo;

// Reads and validates the configuration asset into `config`. False with a
// message naming the file and the path of the first bad value.
bool LoadConfig(const AssetFiles& files, GlobalInfo& config, std::string& error);

}  // namespace brawlnova
