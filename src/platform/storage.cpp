#include "platform/storage.h"

#include "platform/log.h"

namespace brawlnova {

std::unique_ptr<Storage> Storage::Open(const std::filesystem::path& folder, Log& log, int startingCoins,
                                       std::vector<StoredFileKind> keptFiles, std::string cannotSave) {
  const bool saving = cannotSave.empty();
  std::error_code error;
  if (saving) std::filesystem::create_directories(folder, error);
  auto db = SaveDatabase::Open(folder / kFileName, log, std::move(cannotSave));
  if (!db) return nullptr;
  std::unique_ptr<Storage> storage(new Storage(std::move(db), startingCoins, log, folder, std::move(keptFiles)));
  storage->files_.Load(*storage->db_, log);
  // A previous run may have been stopped after its commit, before its files,
  // or a file may have been damaged or replaced since.
  if (saving && storage->files_.HasUnwrittenFiles()) storage->WriteFiles();
  if (!storage->writable()) {
    storage->failing_ = true;
    storage->noticeDue_ = true;
  }
  return storage;
}

bool Storage::Commit() {
  if (!writable()) return false;
  const bool newFiles = files_.HasPendingWrites();
  const bool changed = prefs_.HasPendingWrites() || coins_.HasPendingWrites() || newFiles;
  if (changed && !CommitDatabase()) return false;
  if (files_.HasUnwrittenFiles()) {
    // A file that keeps failing is tried again about once a second, or with new bytes.
    if (fileRetryWait_ > 0 && !newFiles) {
      --fileRetryWait_;
      return false;
    }
    if (beforeFileWrite) beforeFileWrite();
    if (!WriteFiles()) {
      fileRetryWait_ = kFileRetryCommits;
      return false;
    }
  }
  if (changed || failing_) Succeeded();
  return true;
}

bool Storage::CommitDatabase() {
  // A commit that files are written from must be on disk before they are.
  db_->SetFullSync(files_.HasPendingWrites());
  bool ok = db_->Exec("BEGIN IMMEDIATE") == SQLITE_OK;
  ok = ok && (!prefs_.HasPendingWrites() || prefs_.WritePending(*db_));
  ok = ok && (!coins_.HasPendingWrites() || coins_.WritePending(*db_));
  ok = ok && (!files_.HasPendingWrites() || files_.WritePending(*db_));
  ok = ok && db_->Exec("COMMIT") == SQLITE_OK;
  if (!ok) {
    const int code = sqlite3_extended_errcode(db_->handle());
    const std::string reason = db_->LastError();
    db_->Exec("ROLLBACK");
    Failed("database " + std::to_string(code), "Saving to " + file().string() + " failed: " + reason);
    return false;
  }
  prefs_.MarkWritten();
  coins_.MarkWritten();
  files_.MarkCommitted();
  return true;
}

bool Storage::WriteFiles() {
  std::string error;
  if (files_.WriteOut(*db_, error)) return true;
  Failed("file " + error, "Saving failed: " + error);
  return false;
}

void Storage::Failed(const std::string& kind, const std::string& reason) {
  if (!failing_) noticeDue_ = true;
  failing_ = true;
  failure_ = reason;
  // A failure that repeats every frame is worth one line, not one per frame.
  if (loggedKinds_.insert(kind).second) {
    log_.Write(reason + " (changes are kept in memory and saved again each frame)");
    failureLogged_ = true;
  }
}

void Storage::Succeeded() {
  if (failing_ && failureLogged_) log_.Write("Saving to " + file().string() + " works again.");
  failing_ = false;
  failure_.clear();
  failureLogged_ = false;
  noticeDue_ = false;
}

bool Storage::TakeSaveFailureNotice() {
  const bool due = noticeDue_;
  noticeDue_ = false;
  return due;
}

}  // namespace brawlnova
