#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brawlnova {

class Log;
class SaveDatabase;

// A file the game keeps in the data folder through the stored-files table.
struct StoredFileKind {
  // A plain file name in the data folder.
  std::string name;
  // Whether bytes are a sound copy of such a file; unset: any bytes are.
  std::function<bool(std::string_view bytes)> sound;
};

// Files of the data folder whose contents are committed with the frame's other
// stored changes. A write is kept in memory, its bytes go into the database in
// the frame's transaction, and the file itself is written from those committed
// bytes afterwards; until it is, the database row stays marked pending, and the
// next start (or the next commit) writes the file again. So the file is never
// ahead of the database, and a kill in between is repaired at the next start.
// Only the kinds of file the game declares are ever written or removed.
class StoredFiles {
 public:
  // The newest content of a file that is not (yet) what the disk holds:
  // `bytes` empty for a file to be removed.
  struct Pending {
    std::optional<std::string> bytes;
    bool committed = false;  // in the database, the file not written yet
  };

  StoredFiles(std::filesystem::path folder, std::vector<StoredFileKind> kinds)
      : folder_(std::move(folder)), kinds_(std::move(kinds)) {}

  // Brings the folder into agreement with the committed rows: a kept file that
  // differs from its row (stale, damaged, missing) is due to be written from it;
  // a row whose bytes are unsound gives way to a sound file, which is stored
  // again; rows naming anything the game does not keep, and unsound rows without
  // a sound file, are set aside in files_set_aside. Each is logged.
  void Load(SaveDatabase& db, Log& log);

  // Whether `name` is a file the game keeps here.
  bool Keeps(std::string_view name) const;
  // `name` is a kept file (false, and nothing done, for any other name).
  bool Write(std::string_view name, std::string bytes);
  bool Remove(std::string_view name);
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

  // Larger files are never read back.
  static constexpr size_t kMaxFileBytes = 16u << 20;

 private:
  const StoredFileKind* KindOf(std::string_view name) const;

  std::filesystem::path folder_;
  std::vector<StoredFileKind> kinds_;
  std::map<std::string, Pending, std::less<>> files_;
};

// `text` with control characters and bytes outside printable ASCII written as
// \xNN, cut to `limit` characters: safe to show on a terminal.
std::string PrintableText(std::string_view text, size_t limit = 80);

}  // namespace brawlnova
