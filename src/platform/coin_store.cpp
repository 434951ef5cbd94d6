/*
 * Holds the balance in memory, read once at construction, and turns any number of changes into one
 * statement when asked to write. Changing the balance only marks it dirty; WritePending leaves
 * that mark, and MarkWritten clears it, so a write that fails can be tried again.
 */
#include "platform/coin_store.h"

#include "platform/save_database.h"

namespace brawlnova {

CoinStore::CoinStore(SaveDatabase& db, int startingBalance)
    : balance_(startingBalance), startingBalance_(startingBalance) {
  // Without a row the starting balance stays, and nothing is marked for writing.
  Statement select(db.handle(), "SELECT balance FROM coins WHERE currency = ?1");
  sqlite3_bind_text(select.get(), 1, kCurrency, -1, SQLITE_STATIC);
  if (select.ok() && select.Step() == SQLITE_ROW) {
    // A balance stored beyond int (by another program) reads as the nearest limit, not wrapped.
    balance_ = SaturatedInt(static_cast<std::int64_t>(sqlite3_column_int64(select.get(), 0)));
    stored_ = true;
  }
}

void CoinStore::SetCoins(int amount) {
  balance_ = amount;
  stored_ = true;
  dirty_ = true;
}

bool CoinStore::TryPay(int price) {
  // A negative price would add coins when subtracted. A price of 0 succeeds unless the balance is
  // negative.
  if (price < 0 || balance_ < price) return false;
  SetCoins(balance_ - price);
  return true;
}

void CoinStore::Award(int amount) {
  if (amount > 0) AddCoins(amount);
}

void CoinStore::ClearAll() {
  balance_ = startingBalance_;
  stored_ = false;
  dirty_ = true;
}

bool CoinStore::WritePending(SaveDatabase& db) {
  // Both statements take the currency as ?1, but only the insert has a ?2 to bind. Deleting a row
  // that does not exist also counts as done.
  Statement write(db.handle(), stored_ ? "INSERT OR REPLACE INTO coins (currency, balance) VALUES (?1, ?2)"
                                       : "DELETE FROM coins WHERE currency = ?1");
  if (!write.ok()) return false;
  sqlite3_bind_text(write.get(), 1, kCurrency, -1, SQLITE_STATIC);
  if (stored_) sqlite3_bind_int(write.get(), 2, balance_);
  return write.Step() == SQLITE_DONE;
}

}  // namespace brawlnova
