#pragma once
#include <string>
#include <vector>

namespace brawlnova {

class SpecialMoveShopScreen;
class UpgradeShopScreen;

// What the autoplay bot bought on one visit to the shops after a won fight.
struct ShopVisit {
  std::vector<std::string> steps;  // "strength +2", in row order
  int spentOnSteps = 0;
  std::string combo;  // the combo unlocked and chosen, if any
  std::string comboPrice;
  // One line: "shop: strength +1, speed +1 (200 exp); combo Bicycle Blast (250 exp); 35 exp left".
  std::string Describe(int expLeft) const;
};

// Queues the cheapest step the experience still covers, row by row through the
// plus buttons, until none is left, then presses Upgrade.
void BuyCheapestSteps(UpgradeShopScreen& shop, ShopVisit& visit);

// Unlocks the cheapest locked combo of either slot that the experience pays for,
// else the one the coins pay for while `coinReserve` stays, and chooses it for
// the fighter. False when none is affordable.
bool UnlockCheapestCombo(SpecialMoveShopScreen& shop, int coinReserve, ShopVisit& visit);

}  // namespace brawlnova
