#pragma once
#include <string>

#include "platform/saturating.h"

namespace brawlnova {

class SaveDatabase;

// The stored coin balance of the one currency "coins". Changes are visible at
// once and reach the database with the frame's commit (see Storage).
class CoinStore {
 public:
  static constexpr const char* kCurrency = "coins";

  CoinStore(SaveDatabase& db, int startingBalance);

  int GetCoins() const { return balance_; }
  void SetCoins(int amount);
  // Adds (or with a negative amount takes away); the balance stops at the limits of int.
  void AddCoins(int amount) { SetCoins(SaturatedAdd(balance_, amount)); }
  // The game's two ways to change the balance. TryPay takes the price only when
  // the balance covers it and says whether it did; a negative price pays nothing.
  bool TryPay(int price);
  // Adds a reward; the balance stops at the limit of int, and a negative reward adds nothing.
  void Award(int amount);
  // Forgets the stored balance: it returns to the starting balance.
  void ClearAll();
  bool IsReady() const { return true; }

  bool HasPendingWrites() const { return dirty_; }
  bool WritePending(SaveDatabase& db);
  void MarkWritten() { dirty_ = false; }

 private:
  int balance_;
  int startingBalance_;
  bool stored_ = false;  // whether the balance should have a row
  bool dirty_ = false;
};

}  // namespace brawlnova
