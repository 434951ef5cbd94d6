/*
 * Spends experience and coins by reading the price labels in the shops and pressing the shops' own
 * buttons. BuyCheapestSteps queues steps one at a time and confirms them with a single press,
 * while UnlockCheapestCombo looks through both tabs before it presses an unlock button. Both note
 * what they bought in the same ShopVisit, which Describe turns into one line of the log.
 */
#include "screens/autoplay/shopping.h"

#include <climits>
#include <cstdlib>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/services.h"
#include "progression/player_experience.h"
#include "shops/combo_shop_screen.h"

namespace brawlnova {

namespace {

// Same order as the rows of shop.upgradeStatGUI, whose index picks the name; the loops stop at
// four rows to match.
const char* const kRowNames[] = {"strength", "speed", "technique", "combo power"};

bool Clickable(Button* button) { return button && button->node().activeInHierarchy() && button->IsSelectable(); }

bool Press(Node& root, const std::string& path) {
  Node* node = root.Find(path);
  auto* button = node ? node->GetComponent<Button>() : nullptr;
  if (!Clickable(button)) return false;
  button->Click();
  return true;
}

// A price label as a number; -1 for "MAX" or anything else.
int PriceOf(const Text* text) {
  // An empty label is refused here because strtol would read it as 0, a free purchase.
  if (!text || text->text.empty()) return -1;
  char* end = nullptr;
  const long value = std::strtol(text->text.c_str(), &end, 10);
  return *end == '\0' && value >= 0 && value <= INT_MAX ? static_cast<int>(value) : -1;
}

std::string Label(Node& root, const std::string& path) {
  Node* node = root.Find(path);
  auto* text = node ? node->GetComponent<Text>() : nullptr;
  return text ? text->text : "";
}

}  // namespace

std::string ShopVisit::Describe(int expLeft) const {
  std::string line = "shop: ";
  if (steps.empty()) {
    line += "no upgrade";
  } else {
    for (size_t i = 0; i < steps.size(); ++i) line += (i ? ", " : "") + steps[i];
    line += " (" + std::to_string(spentOnSteps) + " exp)";
  }
  if (!combo.empty()) line += "; combo " + combo + " (" + comboPrice + ")";
  return line + "; " + std::to_string(expLeft) + " exp left";
}

void BuyCheapestSteps(UpgradeShopScreen& shop, ShopVisit& visit) {
  // Read once for the whole loop, since totalSpendingExp accounts for the steps already queued.
  // With 300 exp and 200 queued, a step for 100 still fits and one for 101 does not.
  const int exp = FightHub::config().playerExperience.GetExp();
  int bought[4] = {0, 0, 0, 0};
  for (;;) {
    int best = -1, bestPrice = INT_MAX;
    for (int k = 0; k < static_cast<int>(shop.upgradeStatGUI.size()) && k < 4; ++k) {
      const UpgradeStatGUI* row = shop.upgradeStatGUI[static_cast<size_t>(k)];
      if (!row || !Clickable(row->increaseButton)) continue;
      const int price = PriceOf(row->priceText);
      if (price >= 0 && price < bestPrice && shop.totalSpendingExp + price <= exp) {
        best = k;
        bestPrice = price;
      }
    }
    if (best < 0) break;
    shop.upgradeStatGUI[static_cast<size_t>(best)]->increaseButton->Click();
    ++bought[best];
  }
  // Copied before the press, so the record does not depend on what the press does to the shop's
  // total.
  const int total = shop.totalSpendingExp;
  if (total == 0 || !Clickable(shop.upgradeButton)) return;
  shop.upgradeButton->Click();
  visit.spentOnSteps += total;
  for (int k = 0; k < 4; ++k) {
    if (bought[k]) visit.steps.push_back(std::string(kRowNames[k]) + " +" + std::to_string(bought[k]));
  }
}

bool UnlockCheapestCombo(SpecialMoveShopScreen& shop, int coinReserve, ShopVisit& visit) {
  Node& root = shop.node();
  const std::string list = "AllPanel/UpgradePanel/";
  const int exp = FightHub::config().playerExperience.GetExp();
  const int coins = Coins().GetCoins();
  struct Choice {
    int page = -1, row = -1, price = INT_MAX;
    bool byExp = true;
  } best;
  for (int pass = 0; pass < 2 && best.page < 0; ++pass) {  // experience first, then coins
    const bool byExp = pass == 0;
    for (int page = 0; page < 2; ++page) {
      // Only active buttons count below, so each tab is opened before its rows are read.
      if (!Press(root, list + "Tabs/" + std::to_string(page))) continue;
      for (int n = 0;; ++n) {
        const std::string row = list + "Viewport/Items" + std::to_string(page) + "/ComboRow" + std::to_string(n) + "/";
        // Rows are expected to be numbered without gaps: the first missing one ends the page.
        if (!root.Find(row)) break;
        const std::string button = row + (byExp ? "ExpUnlockButton" : "CoinUnlockButton");
        Node* node = root.Find(button);
        if (!node || !node->activeInHierarchy()) continue;
        const int price = PriceOf(root.Find(button + "/Price") ? root.Find(button + "/Price")->GetComponent<Text>() : nullptr);
        // With 500 coins and a reserve of 200, a price of 300 passes and 301 does not. An
        // unreadable price of -1 can pass this test too, so the next line also asks for price >=
        // 0.
        const bool affordable = byExp ? price <= exp : coins - price >= coinReserve;
        if (price >= 0 && affordable && price < best.price) best = {page, n, price, byExp};
      }
    }
  }
  if (best.page < 0) return false;
  const std::string row =
      list + "Viewport/Items" + std::to_string(best.page) + "/ComboRow" + std::to_string(best.row) + "/";
  // The scan may have left the other tab open.
  Press(root, list + "Tabs/" + std::to_string(best.page));
  if (!Press(root, row + (best.byExp ? "ExpUnlockButton" : "CoinUnlockButton"))) return false;
  // The unlock does not choose: a tap on the row does.
  Press(root, row + "PreviewButton");
  visit.combo = Label(root, row + "PreviewButton/Text");
  visit.comboPrice = std::to_string(best.price) + (best.byExp ? " exp" : " coins");
  return true;
}

}  // namespace brawlnova
