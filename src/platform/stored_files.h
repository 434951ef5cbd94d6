#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brawlnova {

class SaveDatabase;

// Files of the data folder whose contents are committed with the frame's other
// stored changes. A write is kept in memory, its bytes go into the database in
// the frame's transaction, and the file itself is written from those committed
// bytes afterwards; until it is, the database row stays marked pending, and the
// next start (or the next commit) writes the file again. So the file is never
// ahead of the database, and a kill in between is repaired at the next start.
class StoredFiles {
 public:
  // The newest content of a file that is not (yet) what the disk holds:
  // `bytes` empty for a file to be removed.
  struct Pending {
    std::optional<std::string> bytes;
    bool committed = false;  // in the database, the file not written yet
  };

  explicit StoredFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Takes over the rows a previous run committed but did not write out.
  void Load(SaveDatabase& db);

  // `name` is a file name inside the data folder.
  void Write(std::string_view name, std::string bytes);
  void Remove(std::string_view name);
  // What the file will hold once written, when that differs from the disk; null
  // when the file on disk is current.
  const Pending* Newer(std::string_view name) const;

  bool HasPendingWrites() const;
  // Writes the changed files' bytes through the open transaction.
  bool WritePending(SaveDatabase& db);
  // Called once the transaction holding those writes has committed.
  void MarkCommitted();

  bool HasUnwrittenFiles() const;
  // Writes (or removes) every committed file on disk, then clears its pending
  // mark. False with the first failure's reason; the rest stay pending.
  bool WriteOut(SaveDatabase& db, std::string& error);

  std::filesystem::path PathOf(std::string_view name) const { return folder_ / std::string(name); }

 private:
  std::filesystem::path folder_;
  std::map<std::string, Pending, std::less<>> files_;
};

}  // namespace brawlnova
