/*
 * Finds screen slots and fonts by name, with names and members both expanded from one macro list,
 * so they can't drift apart.
 */
#include "framework/screens/game_gui.h"

namespace brawlnova {

const ScreenTemplate** GameGUI::Slot(std::string_view name) {
// The member's identifier is itself the text compared, so lookup is exact and case-sensitive.
#define BRAWLNOVA_MATCH_SLOT(slot) \
  if (name == #slot) return &slot;
  BRAWLNOVA_SCREEN_SLOTS(BRAWLNOVA_MATCH_SLOT)
#undef BRAWLNOVA_MATCH_SLOT
  return nullptr;
}

const std::vector<std::string>& GameGUI::SlotNames() {
  static const std::vector<std::string> names = {
#define BRAWLNOVA_SLOT_NAME(slot) #slot,
      BRAWLNOVA_SCREEN_SLOTS(BRAWLNOVA_SLOT_NAME)
#undef BRAWLNOVA_SLOT_NAME
  };
  return names;
}

const Font* GameGUI::FindFont(std::string_view name) const {
  auto it = fonts.find(name);
  return it == fonts.end() ? nullptr : it->second.get();
}

}  // namespace brawlnova
