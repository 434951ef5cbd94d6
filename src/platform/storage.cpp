#include "platform/storage.h"

namespace brawlnova {

std::unique_ptr<Storage> Storage::Open(const std::filesystem::path& folder, Log& log, int startingCoins) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  auto db = SaveDatabase::Open(folder / kFileName, log);
  if (!db) return nullptr;
  return std::unique_ptr<Storage>(new Storage(std::move(db), startingCoins));
}

bool Storage::Commit() {
  if (!prefs_.HasPendingWrites() && !coins_.HasPendingWrites()) return true;
  if (!db_->Exec("BEGIN IMMEDIATE")) return false;
  const bool written = (!prefs_.HasPendingWrites() || prefs_.WritePending(*db_)) &&
                       (!coins_.HasPendingWrites() || coins_.WritePending(*db_));
  if (!written || !db_->Exec("COMMIT")) {
    db_->Exec("ROLLBACK");
    return false;
  }
  prefs_.MarkWritten();
  coins_.MarkWritten();
  return true;
}

}  // namespace brawlnova
