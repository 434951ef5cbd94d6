/*
 * Fills the stat maxima and the preview animations from a parsed configuration, treating both
 * sections as optional.
 */
#include "progression/selection_options.h"

#include "platform/config_reader.h"

namespace brawlnova {

void ReadSelectionOptions(const ConfigNode& root, MaxStatValue& max, CharacterSelectionAnimationOptions& animations) {
  if (root.Has("maxStatValue")) {
    const ConfigNode node = root["maxStatValue"];
    // Pairs each key with its field, so a missing key keeps the value the field already has.
    for (auto [key, field] : std::initializer_list<std::pair<const char*, double*>>{
             {"maxSpeed", &max.maxSpeed}, {"maxStrength", &max.maxStrength}, {"maxTechnique", &max.maxTechnique},
             {"maxComboPower1", &max.maxComboPower1}, {"maxComboPower2", &max.maxComboPower2}}) {
      *field = node.Double(key, *field);
      // The bars divide by these.
      if (*field <= 0) node[key].Fail("expected a positive number");
    }
  }
  // Cleared even when the section is absent, so reading again replaces the list instead of
  // extending it.
  animations.characterSelectionAnimationInfo.clear();
  if (root.Has("characterSelectionAnimationInfo")) {
    for (const ConfigNode& entry : root.Items("characterSelectionAnimationInfo")) {
      // The avatar may be left out and becomes empty; idleAnimation has no fallback.
      animations.characterSelectionAnimationInfo.push_back(
          {entry["idleAnimation"].AsString(), entry.String("avatar", "")});
    }
  }
}

}  // namespace brawlnova
