#pragma once
#include <string>
#include <vector>

namespace brawlnova {

// The highest stat values the selection's stat bars measure against.
struct MaxStatValue {
  double maxSpeed = 6;
  double maxStrength = 1600;
  double maxTechnique = 200;
  double maxComboPower1 = 2;
  double maxComboPower2 = 2;
};

// One idle animation a preview model may play, with its skeleton mapping.
struct CharacterSelectionAnimationInfo {
  std::string idleAnimation;
  std::string avatar;
};

struct CharacterSelectionAnimationOptions {
  std::vector<CharacterSelectionAnimationInfo> characterSelectionAnimationInfo;
  // An entry drawn uniformly, or null when there is none.
  const CharacterSelectionAnimationInfo* RandomAnimation() const;
};

class ConfigNode;

// Reads selection.json: {"maxStatValue": {...}, "characterSelectionAnimationInfo":
// [{"idleAnimation", "avatar"}, ...]}; every maximum must be positive (ConfigError).
void ReadSelectionOptions(const ConfigNode& root, MaxStatValue& max, CharacterSelectionAnimationOptions& animations);

}  // namespace brawlnova
