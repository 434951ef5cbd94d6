/*
 * Carries file changes from memory through the database to the folder. Write and Remove record a
 * change as uncommitted; WritePending stores it as a row inside the caller's transaction, and
 * MarkCommitted releases it once that transaction has committed. WriteOut then handles only
 * released entries, dropping each from the shared map once its file is done. Load rebuilds
 * released entries from rows an earlier run left pending.
 */
#include "platform/stored_files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/save_database.h"

namespace brawlnova {

void StoredFiles::Load(SaveDatabase& db) {
  Statement select(db.handle(), "SELECT name, bytes FROM files WHERE pending != 0");
  while (select.ok() && select.Step() == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const unsigned char* name = sqlite3_column_text(row, 0);
    if (!name) continue;
    const std::string fileName(reinterpret_cast<const char*>(name));
    // Only plain names inside the folder are ours to write.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") continue;
    Pending pending;
    // The bytes are already in the database, so WritePending skips this entry and WriteOut can
    // take it at once.
    pending.committed = true;
    // A NULL here records a removal, so bytes stays unset; a zero-length blob still means an empty
    // file.
    if (sqlite3_column_type(row, 1) != SQLITE_NULL) {
      const void* blob = sqlite3_column_blob(row, 1);
      pending.bytes.emplace(static_cast<const char*>(blob), static_cast<size_t>(sqlite3_column_bytes(row, 1)));
    }
    files_[fileName] = std::move(pending);
  }
  for (const auto& [name, pending] : files_) RemoveStaleTemporaries(PathOf(name));
}

void StoredFiles::Write(std::string_view name, std::string bytes) {
  Pending& pending = files_[std::string(name)];
  pending.bytes = std::move(bytes);
  // Changing an entry that is committed but not yet written holds it back from WriteOut until the
  // new bytes are committed too.
  pending.committed = false;
}

void StoredFiles::Remove(std::string_view name) {
  Pending& pending = files_[std::string(name)];
  pending.bytes.reset();
  pending.committed = false;
}

// Null means no change is waiting; an entry without bytes means a removal is. The pointer dies
// when WriteOut erases the entry.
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

bool StoredFiles::WritePending(SaveDatabase& db) {
  Statement upsert(db.handle(), "INSERT OR REPLACE INTO files (name, bytes, pending) VALUES (?1, ?2, 1)");
  if (!upsert.ok()) return false;
  for (const auto& [name, pending] : files_) {
    if (pending.committed) continue;
    // SQLITE_STATIC makes SQLite use these bytes without copying them; the map entry outlives the
    // step, and Reset then clears the bindings.
    sqlite3_bind_text(upsert.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (pending.bytes) {
      sqlite3_bind_blob(upsert.get(), 2, pending.bytes->data(), static_cast<int>(pending.bytes->size()),
                        SQLITE_STATIC);
    } else {
      sqlite3_bind_null(upsert.get(), 2);
    }
    const int rc = upsert.Step();
    upsert.Reset();
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

void StoredFiles::MarkCommitted() {
  for (auto& [name, pending] : files_) pending.committed = true;
}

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
      // Later entries are still tried after a failure, but error keeps the first reason.
      if (!written && allWritten) error = reason;
    } else {
      std::error_code removeError;
      std::filesystem::remove(path, removeError);
      // Removing a file that is already gone sets no error, so repeating a removal after a restart
      // succeeds.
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
    it = files_.erase(it);
  }
  return allWritten;
}

}  // namespace brawlnova
