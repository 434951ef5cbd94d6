#include "platform/save_database.h"

#include <system_error>

#include "platform/data_folder.h"
#include "platform/log.h"

namespace brawlnova {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS coins (currency TEXT PRIMARY KEY, balance INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS files (name TEXT PRIMARY KEY, bytes BLOB, pending INTEGER NOT NULL);";

// Every table must have the shape we read; a foreign database is damage too.
constexpr const char* kShapeCheck =
    "SELECT key, kind, value FROM prefs LIMIT 0;"
    "SELECT currency, balance FROM coins LIMIT 0;"
    "SELECT name, bytes, pending FROM files LIMIT 0;";

struct Table {
  const char* select;
  const char* insert;
  int columns;
};
constexpr Table kTables[] = {
    {"SELECT key, kind, value FROM prefs", "INSERT OR IGNORE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", 3},
    {"SELECT currency, balance FROM coins", "INSERT OR IGNORE INTO coins (currency, balance) VALUES (?1, ?2)", 2},
    {"SELECT name, bytes, pending FROM files", "INSERT OR IGNORE INTO files (name, bytes, pending) VALUES (?1, ?2, ?3)",
     3},
};

enum class Verdict { Opened, Damaged, Blocked };

struct Attempt {
  sqlite3* db = nullptr;
  Verdict verdict = Verdict::Blocked;
  std::string error;
};

bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

Attempt Failed(sqlite3* db, int rc, Verdict verdict, std::string error = {}) {
  if (error.empty()) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close_v2(db);
  return Attempt{nullptr, verdict, std::move(error)};
}

// Opens the file read-write and proves it is a sound database with our tables.
Attempt OpenWritable(const fs::path& file) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, IsDamage(rc) ? Verdict::Damaged : Verdict::Blocked);
  // SQLite falls back to reading a file it may not write; say so now, not at the first save.
  if (sqlite3_db_readonly(db, "main") == 1) return Failed(db, rc, Verdict::Blocked, "the file is read-only");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 200);
  // WAL keeps each frame's commit cheap while staying atomic. A store that keeps
  // whole files (the browser's) commits by writing them at once: there the journal
  // stays in memory, since a WAL file would be written out whole at every commit.
#ifndef BRAWLNOVA_JOURNAL_MODE
#define BRAWLNOVA_JOURNAL_MODE "WAL"
#endif
  rc = sqlite3_exec(db, "PRAGMA journal_mode=" BRAWLNOVA_JOURNAL_MODE "; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                    nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Failed(db, rc, IsDamage(rc) ? Verdict::Damaged : Verdict::Blocked);
  rc = sqlite3_exec(db, kShapeCheck, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Only a file error keeps the file; any other failure here is a table of another shape.
    const int primary = rc & 0xff;
    const bool blocked = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_BUSY ||
                         primary == SQLITE_LOCKED || primary == SQLITE_NOMEM || primary == SQLITE_CANTOPEN;
    return Failed(db, rc, blocked ? Verdict::Blocked : Verdict::Damaged);
  }
  Statement check(db, "PRAGMA quick_check(1)");
  rc = check.Step();
  if (rc == SQLITE_ROW) {
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    const std::string result = verdict ? reinterpret_cast<const char*>(verdict) : "";
    if (result != "ok") {
      check.Reset();
      return Failed(db, rc, Verdict::Damaged, "integrity check failed: " + result);
    }
  } else if (rc != SQLITE_DONE) {
    const std::string error = sqlite3_errmsg(db);
    check.Reset();
    return Failed(db, rc, IsDamage(rc) ? Verdict::Damaged : Verdict::Blocked, error);
  }
  check.Reset();
  return Attempt{db, Verdict::Opened, {}};
}

// Opens the file for reading only; `immutable` also ignores its side files.
sqlite3* OpenReadOnly(const fs::path& file, bool immutable) {
  // A name with URI characters is only opened by plain name.
  if (immutable && file.string().find_first_of("?#%") != std::string::npos) return nullptr;
  sqlite3* db = nullptr;
  const std::string name = immutable ? "file:" + file.string() + "?immutable=1" : file.string();
  int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0), nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return db;
  sqlite3_close_v2(db);
  return nullptr;
}

sqlite3* OpenMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) == SQLITE_OK && sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
    return db;
  }
  sqlite3_close_v2(db);
  return nullptr;
}

// Copies every row of our tables that `from` can still read into `to`; the
// rows before a damaged page are kept. Returns how many were copied.
int CopyReadableRows(sqlite3* from, sqlite3* to) {
  int copied = 0;
  sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
  for (const Table& table : kTables) {
    Statement select(from, table.select);
    Statement insert(to, table.insert);
    if (!select.ok() || !insert.ok()) continue;
    while (select.Step() == SQLITE_ROW) {
      for (int c = 0; c < table.columns; ++c) sqlite3_bind_value(insert.get(), c + 1, sqlite3_column_value(select.get(), c));
      if (insert.Step() == SQLITE_DONE && sqlite3_changes(to) > 0) ++copied;
      insert.Reset();
    }
  }
  sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
  return copied;
}

fs::path SideFile(const fs::path& file, const char* suffix) {
  fs::path side = file;
  side += suffix;
  return side;
}

// "" when the path is free or a regular file (possibly through a link); else
// what stands there instead.
std::string WhatIsInTheWay(const fs::path& path) {
  std::error_code error;
  const fs::file_status link = fs::symlink_status(path, error);
  if (link.type() == fs::file_type::not_found) return "";
  const fs::file_status target = fs::status(path, error);
  if (error) {
    if (error == std::errc::too_many_symbolic_link_levels) return "a loop of links";
    if (target.type() == fs::file_type::not_found) return "a link to nothing";
    return "unreadable (" + error.message() + ")";
  }
  switch (target.type()) {
    case fs::file_type::regular: return "";
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "not a file";
  }
}

void MoveAsideSideFiles(const fs::path& file) {
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = SideFile(file, suffix);
    std::error_code error;
    if (fs::is_regular_file(side, error)) MoveAsideDamaged(side);
  }
}

}  // namespace

std::unique_ptr<SaveDatabase> SaveDatabase::Open(const fs::path& file, Log& log, std::string blocked) {
  const std::string name = file.string();
  std::string notice;
  Mode mode = Mode::Writable;
  sqlite3* db = nullptr;
  // `blocked`: why the file is kept but cannot be written

  if (std::string thing = blocked.empty() ? WhatIsInTheWay(file) : ""; !thing.empty()) {
    const fs::path moved = MoveAsideDamaged(file);
    if (moved.empty()) {
      blocked = "it is " + thing + " and cannot be moved aside";
    } else {
      notice = "The saved preferences " + name + " is " + thing + ", not a file; kept as " + moved.string() +
               " and starting from a fresh store.";
      log.Write(notice);
    }
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!blocked.empty()) break;
    const fs::path side = SideFile(file, suffix);
    if (std::string thing = WhatIsInTheWay(side); !thing.empty()) blocked = side.string() + " is " + thing;
  }

  if (blocked.empty()) {
    Attempt attempt = OpenWritable(file);
    if (attempt.verdict == Verdict::Damaged) {
      // Keep what can be read, then set the file aside for support; never delete it.
      sqlite3* salvage = OpenMemory();
      int kept = 0;
      if (sqlite3* damaged = OpenReadOnly(file, false); damaged && salvage) {
        kept = CopyReadableRows(damaged, salvage);
        sqlite3_close_v2(damaged);
      }
      MoveAsideSideFiles(file);
      const fs::path moved = MoveAsideDamaged(file);
      notice = "The saved preferences " + name + " could not be opened (" + attempt.error + "); kept as " +
               moved.string() + " and starting from a fresh store" +
               (kept > 0 ? " with the " + std::to_string(kept) + " values that could be read." : ".");
      log.Write(notice);
      attempt = moved.empty() ? Attempt{nullptr, Verdict::Blocked, "it cannot be moved aside"} : OpenWritable(file);
      if (attempt.db && salvage) CopyReadableRows(salvage, attempt.db);
      sqlite3_close_v2(salvage);
    }
    db = attempt.db;
    if (!db) blocked = attempt.error;
  }

  if (!db) {
    // Not damage: the file stays as it is and is read, if it can be, as it is.
    std::error_code error;
    const bool present = fs::is_regular_file(file, error);
    db = present ? OpenReadOnly(file, false) : nullptr;
    if (!db && present) db = OpenReadOnly(file, true);
    if (db) {
      mode = Mode::ReadOnly;
      notice = "The saved preferences " + name + " cannot be written (" + blocked +
               "); they are read as they are and progress of this run will not be saved.";
    } else {
      mode = Mode::MemoryOnly;
      notice = "The saved preferences " + name + " could not be opened (" + blocked +
               "); progress of this run is kept in memory only.";
      db = OpenMemory();
      if (!db) return nullptr;
    }
    log.Write(notice);
  }

  auto opened = std::unique_ptr<SaveDatabase>(new SaveDatabase(db, file, mode));
  opened->notice_ = std::move(notice);
  if (mode == Mode::Writable) {
    // Rows without a key cannot be read back; keep them in a table of their own.
    int keyless = 0;
    {
      Statement count(db, "SELECT count(*) FROM prefs WHERE key IS NULL");
      if (count.Step() == SQLITE_ROW) keyless = sqlite3_column_int(count.get(), 0);
    }
    if (keyless > 0 &&
        sqlite3_exec(db,
                     "BEGIN IMMEDIATE;"
                     "CREATE TABLE IF NOT EXISTS prefs_set_aside (key, kind, value);"
                     "INSERT INTO prefs_set_aside SELECT key, kind, value FROM prefs WHERE key IS NULL;"
                     "DELETE FROM prefs WHERE key IS NULL;"
                     "COMMIT;",
                     nullptr, nullptr, nullptr) == SQLITE_OK) {
      log.Write("The saved preferences " + name + " held " + std::to_string(keyless) +
                " values without a key; they were set aside in its table prefs_set_aside.");
    } else if (keyless > 0) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  return opened;
}

SaveDatabase::~SaveDatabase() { sqlite3_close_v2(db_); }

int SaveDatabase::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

void SaveDatabase::SetFullSync(bool full) {
  if (full == fullSync_) return;
  if (Exec(full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL") == SQLITE_OK) fullSync_ = full;
}

Statement::Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }

}  // namespace brawlnova
