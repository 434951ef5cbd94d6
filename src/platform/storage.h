#pragma once
#include <filesystem>
#include <memory>

#include "platform/coin_store.h"
#include "platform/preferences_store.h"
#include "platform/save_database.h"

namespace brawlnova {

class Log;

// The stored state of one data folder: preferences and coins in one database,
// committed together once per frame so a purchase is stored whole or not at all.
class Storage {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Opens (or creates) prefs.db in the folder; a damaged file is moved aside.
  static std::unique_ptr<Storage> Open(const std::filesystem::path& folder, Log& log, int startingCoins);

  PreferencesStore& prefs() { return prefs_; }
  CoinStore& coins() { return coins_; }
  const std::filesystem::path& file() const { return db_->file(); }
  const std::string& notice() const { return db_->notice(); }

  // Writes everything changed since the last commit in one transaction. On
  // failure nothing is written and the changes stay pending for the next try.
  bool Commit();

 private:
  Storage(std::unique_ptr<SaveDatabase> db, int startingCoins)
      : db_(std::move(db)), prefs_(*db_), coins_(*db_, startingCoins) {}

  std::unique_ptr<SaveDatabase> db_;
  PreferencesStore prefs_;
  CoinStore coins_;
};

}  // namespace brawlnova
