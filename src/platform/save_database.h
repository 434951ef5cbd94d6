#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace brawlnova {

class Log;

// The SQLite file that holds the preferences, the coin balance and the bytes of
// the files committed with them. Opening never fails the game:
// - damage the database itself proves (not a database, corrupt, a failed check,
//   tables of another shape) moves the file aside as .damaged, after copying
//   every row that can still be read into a fresh file;
// - anything else in the way (I/O errors, a full disk, a side file that is not a
//   file) leaves the file where it is: it is read read-only, or not at all, and
//   nothing of this run is saved;
// - a thing at the path that is no file at all (a folder, a link loop, a dangling
//   link, a pipe) is set aside like damage.
class SaveDatabase {
 public:
  enum class Mode { Writable, ReadOnly, MemoryOnly };

  // With `blocked` set (why this run may not write, such as a data folder that
  // cannot be locked), the file is only read, and nothing in the folder is moved.
  static std::unique_ptr<SaveDatabase> Open(const std::filesystem::path& file, Log& log, std::string blocked = {});
  ~SaveDatabase();
  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;

  sqlite3* handle() const { return db_; }
  const std::filesystem::path& file() const { return file_; }
  Mode mode() const { return mode_; }
  // Whether a commit reaches the file on disk.
  bool writable() const { return mode_ == Mode::Writable; }
  // What the player should be told about opening the file (a damaged file kept
  // aside, or progress that cannot be saved), or "".
  const std::string& notice() const { return notice_; }

  // Runs statements that return no rows; the SQLite result code.
  int Exec(const char* sql);
  // The message of the last failed call on the connection.
  std::string LastError() const { return sqlite3_errmsg(db_); }
  // Sets how hard commits sync: FULL for commits that files are written from.
  void SetFullSync(bool full);

 private:
  SaveDatabase(sqlite3* db, std::filesystem::path file, Mode mode) : db_(db), file_(std::move(file)), mode_(mode) {}
  sqlite3* db_;
  std::filesystem::path file_;
  Mode mode_;
  bool fullSync_ = false;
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
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace brawlnova
