#pragma once
#include <functional>
#include <map>
#include <string>

#include "framework/move_info.h"
#include "platform/config_reader.h"
#include "platform/json_value.h"

namespace brawlnova {

class AssetFiles;
class FrameworkConfig;

// A parsed file of the asset; the json outlives every node read from it.
struct ConfigFile {
  std::string name;
  JsonValue json;
  ConfigNode root() const { return ConfigNode(*json, name); }
};

// The named file of the asset, parsed; throws ConfigError when it is missing or bad.
ConfigFile OpenConfigFile(const AssetFiles& files, const std::string& name);
// The configured move a name node names; fails through the node when there is none.
const MoveInfo& FindMove(const std::map<std::string, MoveInfo, std::less<>>& moves, const ConfigNode& name);

// Reads and validates the framework's part of the configuration asset into
// `config`. False with a message naming the file and the path of the first bad value.
// Without `screens` the screen templates are left out (a game that shows no screen).
bool LoadConfig(const AssetFiles& files, FrameworkConfig& config, std::string& error, bool screens = true);

}  // namespace brawlnova
