#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/coin_store.h"
#include "platform/preferences_store.h"
#include "platform/save_database.h"
#include "platform/stored_files.h"

namespace brawlnova {

class Log;

// The stored state of one data folder: preferences, coins and the bytes of the
// stored files in one database, committed together once per frame, so a
// purchase, or a league round with its reward, is stored whole or not at all.
// The files themselves are written from the committed bytes right after.
class Storage {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Opens (or creates) prefs.db in the folder (see SaveDatabase for what a
  // damaged or blocked file gives), then brings the kept files into agreement
  // with what the database committed (see StoredFiles::Load). With
  // `cannotSave` set (the reason), the stored state is only read: nothing in the
  // folder is written, and the player is told that progress is not saved.
  static std::unique_ptr<Storage> Open(const std::filesystem::path& folder, Log& log, int startingCoins,
                                       std::vector<StoredFileKind> keptFiles = {}, std::string cannotSave = {});

  PreferencesStore& prefs() { return prefs_; }
  CoinStore& coins() { return coins_; }
  StoredFiles& files() { return files_; }
  const std::filesystem::path& file() const { return db_->file(); }
  const std::string& notice() const { return db_->notice(); }
  // Why the last save failed while the game went on from memory, or "" once
  // saving works (again).
  const std::string& failure() const { return failure_; }
  // Whether this run's changes can reach the disk at all.
  bool writable() const { return db_->writable(); }

  // Writes everything changed since the last commit in one transaction, then
  // the committed files. On failure the changes stay pending for the next try
  // and the game goes on from memory; each kind of failure is logged once.
  bool Commit();

  // True once each time saving starts failing (or at start when nothing can be
  // saved), so that the player is told once until saving works again.
  bool TakeSaveFailureNotice();
  bool failing() const { return failing_; }

  // Runs between the database commit and the writing of the files (tests stop
  // the process there).
  std::function<void()> beforeFileWrite;

 private:
  Storage(std::unique_ptr<SaveDatabase> db, int startingCoins, Log& log, const std::filesystem::path& folder,
          std::vector<StoredFileKind> keptFiles)
      : db_(std::move(db)), prefs_(*db_), coins_(*db_, startingCoins), files_(folder, std::move(keptFiles)), log_(log) {}
  bool CommitDatabase();
  bool WriteFiles();
  void Failed(const std::string& kind, const std::string& reason);
  void Succeeded();

  std::unique_ptr<SaveDatabase> db_;
  PreferencesStore prefs_;
  CoinStore coins_;
  StoredFiles files_;
  Log& log_;
  std::set<std::string> loggedKinds_;
  static constexpr int kFileRetryCommits = 60;
  int fileRetryWait_ = 0;  // commits to wait before writing a failed file again
  bool failing_ = false;
  std::string failure_;
  bool failureLogged_ = false;
  bool noticeDue_ = false;
};

}  // namespace brawlnova
