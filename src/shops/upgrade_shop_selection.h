#pragma once

namespace brawlnova {

// The upgrade shop's selection lock: when set, the shop opens on player 1's
// fighter instead of the first one. The main menu clears it before opening the
// shop menu.
struct UpgradeShopSelection {
  static inline bool lockSelection = false;
};

}  // namespace brawlnova
