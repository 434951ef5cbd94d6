#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brawlnova {

// Where the game keeps its stored state: the explicit folder if given, else
// $XDG_DATA_HOME/brawlnova, else ~/.local/share/brawlnova.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder);

// Moves a file that cannot be read out of the way as NAME.damaged (NAME.damaged.1,
// … when that exists), so that nothing is ever overwritten. Returns the new path,
// or an empty path when the move failed.
std::filesystem::path MoveAsideDamaged(const std::filesystem::path& file);

// Holds a data folder for one running game: an exclusive lock on a file in it,
// released by the system when the process ends, however it ends. A database
// that is a link into another folder is locked there too, so two folders sharing
// one database through links never let two games share it.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "brawlnova.lock";

  // Null, with a one-line reason, when another game holds the folder (or the
  // folder that really holds `database`). When no lock can be had at all (a
  // read-only folder, a folder that cannot be made), the lock holds nothing:
  // held() is false and why() says why; the game then saves nothing, since
  // another copy might be saving.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error,
                                                 const std::filesystem::path& database = {});
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool held() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  // What was in the way of the lock file and was moved aside, for the log; or "".
  const std::string& note() const { return note_; }

 private:
  DataFolderLock() = default;
  std::vector<int> fds_;
  std::string why_;
  std::string note_;
};

}  // namespace brawlnova
