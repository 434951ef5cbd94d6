#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace brawlnova {

// Where the game keeps its stored state: the explicit folder if given, else
// $XDG_DATA_HOME/brawlnova, else ~/.local/share/brawlnova.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder);

// Moves a file that cannot be read out of the way as NAME.damaged (NAME.damaged.1,
// … when that exists), so that nothing is ever overwritten. Returns the new path,
// or an empty path when the move failed.
std::filesystem::path MoveAsideDamaged(const std::filesystem::path& file);

// Holds a data folder for one running game: an exclusive lock on a file in it,
// released by the system when the process ends, however it ends.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "brawlnova.lock";

  // Null, with a one-line reason, when another game holds the folder.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace brawlnova
