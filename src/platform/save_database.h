#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace brawlnova {

class Log;

// The SQLite file that holds the preferences and the coin balance. A file that
// cannot be opened as a database is moved aside as .damaged and a fresh one made.
class SaveDatabase {
 public:
  static std::unique_ptr<SaveDatabase> Open(const std::filesystem::path& file, Log& log);
  ~SaveDatabase();
  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;

  sqlite3* handle() const { return db_; }
  const std::filesystem::path& file() const { return file_; }
  // What the player should be told about opening the file (a damaged file kept aside), or "".
  const std::string& notice() const { return notice_; }

  // Runs statements that return no rows; false (and a log line) on error.
  bool Exec(const char* sql);

 private:
  SaveDatabase(sqlite3* db, std::filesystem::path file, Log& log) : db_(db), file_(std::move(file)), log_(log) {}
  sqlite3* db_;
  std::filesystem::path file_;
  Log& log_;
  std::string notice_;
};

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  // One step of the statement: SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(stmt_); }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace brawlnova
