#include "platform/save_database.h"

#include "platform/data_folder.h"
#include "platform/log.h"

namespace brawlnova {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS coins (currency TEXT PRIMARY KEY, balance INTEGER NOT NULL);";

// Opens the file and proves it is a usable database with our schema.
sqlite3* TryOpen(const std::filesystem::path& file, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    // WAL keeps each frame's commit cheap while staying atomic.
    sqlite3_busy_timeout(db, 200);
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      // Both tables must have the shape we read; a foreign database is damage too.
      rc = sqlite3_exec(db, "SELECT key, kind, value FROM prefs LIMIT 0; SELECT currency, balance FROM coins LIMIT 0;",
                        nullptr, nullptr, nullptr);
    }
  }
  if (rc == SQLITE_OK) return db;
  error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  return nullptr;
}

}  // namespace

std::unique_ptr<SaveDatabase> SaveDatabase::Open(const std::filesystem::path& file, Log& log) {
  std::string error, notice;
  sqlite3* db = TryOpen(file, error);
  if (!db && std::filesystem::exists(file)) {
    // Keep the player's file for support: move it aside, never delete it.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = file;
      side += suffix;
      if (std::filesystem::exists(side)) MoveAsideDamaged(side);
    }
    std::filesystem::path moved = MoveAsideDamaged(file);
    notice = "The saved preferences " + file.string() + " could not be opened (" + error + "); kept as " +
             moved.string() + " and starting from a fresh store.";
    log.Write(notice);
    db = TryOpen(file, error);
  }
  if (!db) {
    notice = "The saved preferences " + file.string() + " could not be created (" + error +
             "); progress of this run is kept in memory only.";
    log.Write(notice);
    db = TryOpen(":memory:", error);
    if (!db) return nullptr;
  }
  auto opened = std::unique_ptr<SaveDatabase>(new SaveDatabase(db, file, log));
  opened->notice_ = std::move(notice);
  return opened;
}

SaveDatabase::~SaveDatabase() { sqlite3_close(db_); }

bool SaveDatabase::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  log_.Write(std::string("Saving to ") + file_.string() + " failed: " + (message ? message : "unknown error"));
  sqlite3_free(message);
  return false;
}

Statement::Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }

}  // namespace brawlnova
