/*
 * Holds file contents that are newer than the disk in one map and moves each entry through two
 * stages: uncommitted until its row is committed, then committed until the file is written, when
 * the entry is erased. Load comes first and queues committed entries for files that disagree with
 * their rows. After that a save runs in a fixed order: Write or Remove, WritePending inside the
 * caller's transaction, MarkCommitted once that has committed, then WriteOut.
 */
#include "platform/stored_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/save_database.h"

namespace brawlnova {

namespace {

namespace fs = std::filesystem;

// Absent means only that the path does not exist. Links, folders, oversized files and read errors
// are all Unreadable, so Load treats them as something in the way.
enum class OnDisk { Absent, Read, Unreadable };

// Reads a regular file (never through a link, never blocking on a pipe) of at
// most `limit` bytes.
OnDisk ReadRegularFile(const fs::path& path, size_t limit, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK is needed before the type check below: opening a pipe that has no writer would
  // otherwise wait here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? OnDisk::Absent : OnDisk::Unreadable;
  struct stat info {};
  // The open descriptor is examined, not the path, so the checks and the reads concern the same
  // file even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<uintmax_t>(info.st_size) > limit) {
    ::close(fd);
    return OnDisk::Unreadable;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The limit is tested again because the file can grow after fstat.
    if (n < 0 || bytes.size() + static_cast<size_t>(n) > limit) {
      ::close(fd);
      return OnDisk::Unreadable;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return OnDisk::Read;
}

// Names are joined to the folder path, so a slash or ".." could lead out of it, and a NUL would
// cut the path short in system calls.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

// The limit is tested before each input byte, so the result can exceed it: with limit 80 and 79
// characters out, an escape gives 83, and "..." follows if input remains. Backslash is escaped
// too, so a literal "\x0a" cannot be mistaken for an escaped byte.
std::string PrintableText(std::string_view text, size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out += c;
    } else {
      out += "\\x";
      // High then low half: byte 10 gives 0 and 10, written "\x0a".
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

const StoredFileKind* StoredFiles::KindOf(std::string_view name) const {
  for (const StoredFileKind& kind : kinds_) {
    if (kind.name == name && IsPlainName(name)) return &kind;
  }
  return nullptr;
}

bool StoredFiles::Keeps(std::string_view name) const { return KindOf(name) != nullptr; }

void StoredFiles::Load(SaveDatabase& db, Log& log) {
  const std::string where = db.file().string();
  // A database that cannot be written keeps its rows; they are only passed over.
  const std::string setAsideNote = db.writable() ? "the row is set aside in files_set_aside." : "the row is passed over.";
  std::vector<sqlite3_int64> setAside;
  std::vector<std::pair<std::string, std::string>> restored;  // rows stored again from their sound file
  {
    // Set aside and stored again only once the table has been read through.
    Statement select(db.handle(), "SELECT rowid, name, bytes FROM files");
    while (select.ok() && select.Step() == SQLITE_ROW) {
      sqlite3_stmt* row = select.get();
      const sqlite3_int64 rowid = sqlite3_column_int64(row, 0);
      // The type is read before sqlite3_column_text, which may convert the value. A blob or number
      // whose text happens to match a kept name is thus still refused.
      const bool textName = sqlite3_column_type(row, 1) == SQLITE_TEXT;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      const std::string name = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 1))) : "";
      const StoredFileKind* kind = textName ? KindOf(name) : nullptr;
      if (!kind) {
        // Nothing but the game's own files is ever written from this table.
        log.Write("The stored files of " + where + " name " + (textName ? "'" + PrintableText(name) + "'" : "no file") +
                  ", which is no file the game keeps; " + setAsideNote);
        setAside.push_back(rowid);
        continue;
      }
      Pending pending;
      // These bytes came from the table, so the entry skips WritePending and goes straight to
      // WriteOut.
      pending.committed = true;
      // NULL records a removal; an empty file is a zero-length value and still sets `bytes`.
      if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
        const void* blob = sqlite3_column_blob(row, 2);
        pending.bytes.emplace(static_cast<const char*>(blob), static_cast<size_t>(sqlite3_column_bytes(row, 2)));
      }
      const fs::path path = PathOf(name);
      std::string disk;
      const OnDisk state = ReadRegularFile(path, kMaxFileBytes, disk);
      const bool diskSound = state == OnDisk::Read && (!kind->sound || kind->sound(disk));
      if (!pending.bytes) {
        // Removed: a file still there goes.
        std::error_code error;
        // symlink_status does not follow links, so a dangling link also counts as still there.
        if (fs::symlink_status(path, error).type() != fs::file_type::not_found) files_[name] = std::move(pending);
        continue;
      }
      if (kind->sound && !kind->sound(*pending.bytes)) {
        if (diskSound) {
          log.Write("The stored copy of " + name + " in " + where + " is damaged; the file " + path.string() +
                    " is sound and is kept" + (db.writable() ? " and stored again." : "."));
          // No map entry is made, since the disk already holds the right content and only the row
          // is out of date.
          restored.emplace_back(name, std::move(disk));
        } else {
          log.Write("The stored copy of " + name + " in " + where +
                    " is damaged and so is the file; " + setAsideNote);
          setAside.push_back(rowid);
        }
        continue;
      }
      if (state == OnDisk::Read && disk == *pending.bytes) continue;  // the file agrees with the commit
      // A missing file is queued without a log line.
      if (state != OnDisk::Absent) {
        log.Write("The file " + path.string() + " does not hold what " + where + " committed; it is written again from it.");
      }
      // A file no reader could read is kept for support, and a folder in the
      // way is moved aside; a sound file (an older commit) is simply replaced.
      std::error_code error;
      if ((state == OnDisk::Read && !diskSound) || fs::symlink_status(path, error).type() == fs::file_type::directory) {
        MoveAsideDamaged(path);
      }
      files_[name] = std::move(pending);
    }
  }
  if (db.writable() && (!setAside.empty() || !restored.empty())) {
    bool ok = db.Exec("BEGIN IMMEDIATE;"
                      "CREATE TABLE IF NOT EXISTS files_set_aside (name, bytes, pending);") == SQLITE_OK;
    // Prepared after the CREATE TABLE above, because SQLite cannot prepare an insert into a table
    // that does not exist.
    Statement copy(db.handle(), "INSERT INTO files_set_aside SELECT name, bytes, pending FROM files WHERE rowid = ?1");
    Statement remove(db.handle(), "DELETE FROM files WHERE rowid = ?1");
    for (const sqlite3_int64 rowid : setAside) {
      // The copy must run before the delete, which would leave it no row to select. Once a step
      // fails, `ok` skips the rest and the rollback leaves every row for the next start.
      for (Statement* statement : {&copy, &remove}) {
        sqlite3_bind_int64(statement->get(), 1, rowid);
        ok = ok && statement->Step() == SQLITE_DONE;
        statement->Reset();
      }
    }
    Statement store(db.handle(), "UPDATE files SET bytes = ?2, pending = 0 WHERE name = ?1");
    for (const auto& [name, bytes] : restored) {
      sqlite3_bind_text(store.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      sqlite3_bind_blob(store.get(), 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
      ok = ok && store.Step() == SQLITE_DONE;
      store.Reset();
    }
    ok = ok && db.Exec("COMMIT") == SQLITE_OK;
    if (!ok) db.Exec("ROLLBACK");
  }
  for (const auto& [name, pending] : files_) RemoveStaleTemporaries(PathOf(name));
}

// Replaces any earlier entry, even one committed but not yet on disk. The entry becomes
// uncommitted again, so WriteOut passes over it until the next commit, and the older bytes are
// never written from here.
bool StoredFiles::Write(std::string_view name, std::string bytes) {
  if (!Keeps(name)) return false;
  Pending& pending = files_[std::string(name)];
  pending.bytes = std::move(bytes);
  pending.committed = false;
  return true;
}

// The removal is stored as a row with NULL bytes, not by deleting the row, so Load can repeat it
// after an interrupted run.
bool StoredFiles::Remove(std::string_view name) {
  if (!Keeps(name)) return false;
  Pending& pending = files_[std::string(name)];
  pending.bytes.reset();
  pending.committed = false;
  return true;
}

// A removal gives a non-null entry without bytes. The pointer is good only until WriteOut erases
// the entry.
const StoredFiles::Pending* StoredFiles::Newer(std::string_view name) const {
  auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

bool StoredFiles::HasPendingWrites() const {
  for (const auto& [name, pending] : files_) {
    if (!pending.committed) return true;
  }
  return false;
}

bool StoredFiles::HasUnwrittenFiles() const {
  for (const auto& [name, pending] : files_) {
    if (pending.committed) return true;
  }
  return false;
}

// Stops at the first failure and leaves the flags untouched, so after the caller's rollback the
// same entries are tried again.
bool StoredFiles::WritePending(SaveDatabase& db) {
  Statement upsert(db.handle(), "INSERT OR REPLACE INTO files (name, bytes, pending) VALUES (?1, ?2, 1)");
  if (!upsert.ok()) return false;
  for (const auto& [name, pending] : files_) {
    if (pending.committed) continue;
    sqlite3_bind_text(upsert.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (pending.bytes) {
      sqlite3_bind_blob(upsert.get(), 2, pending.bytes->data(), static_cast<int>(pending.bytes->size()),
                        SQLITE_STATIC);
    } else {
      sqlite3_bind_null(upsert.get(), 2);
    }
    const int rc = upsert.Step();
    // Reset comes before the result is tested and before the next bind, which SQLite refuses on a
    // statement that has been stepped but not reset.
    upsert.Reset();
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

// Marks every entry, so no Write or Remove may come between WritePending and this call: its
// content would count as committed without being in the database.
void StoredFiles::MarkCommitted() {
  for (auto& [name, pending] : files_) pending.committed = true;
}

// Goes on past a failure so that one blocked file does not hold up the others. `error` is set only
// while `allWritten` is still true, which keeps the first reason.
bool StoredFiles::WriteOut(SaveDatabase& db, std::string& error) {
  bool allWritten = true;
  for (auto it = files_.begin(); it != files_.end();) {
    Pending& pending = it->second;
    if (!pending.committed) {
      ++it;
      continue;
    }
    const std::filesystem::path path = PathOf(it->first);
    bool written = true;
    if (pending.bytes) {
      std::string reason;
      written = WriteFileAtomically(path, *pending.bytes, reason);
      if (!written && allWritten) error = reason;
    } else {
      std::error_code removeError;
      std::filesystem::remove(path, removeError);
      // Removing a file that is already gone sets no error, so it counts as done.
      written = !removeError;
      if (!written && allWritten) error = "cannot remove " + path.string() + ": " + removeError.message();
    }
    if (!written) {
      allWritten = false;
      ++it;
      continue;
    }
    if (db.writable()) {
      // The file now matches the row; a failure here only means one more rewrite at the next start.
      Statement done(db.handle(), "UPDATE files SET pending = 0 WHERE name = ?1");
      sqlite3_bind_text(done.get(), 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      done.Step();
    }
    // Erased last, because the path and the bound name both come from this entry's key.
    it = files_.erase(it);
  }
  return allWritten;
}

}  // namespace brawlnova
