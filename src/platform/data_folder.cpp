/*
 * Picks the folder for stored state, renames damaged files aside and holds a folder for one
 * process. Ownership rests on an flock on a small file; the process id written into it only feeds
 * the refusal message. Acquire creates that file but not the folder, so the folder has to exist
 * first.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace brawlnova {

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder) {
  if (explicitFolder) return *explicitFolder;
  // A variable that is set but empty counts as unset, here and for HOME below.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "brawlnova";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "brawlnova";
}

std::filesystem::path MoveAsideDamaged(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path target = file;
  target += ".damaged";
  // symlink_status does not follow links, so a dangling link also counts as a taken name. An error
  // other than absence counts as taken too, and the limit then ends the search with an empty path.
  for (int n = 1; std::filesystem::symlink_status(target, error).type() != std::filesystem::file_type::not_found;
       ++n) {
    if (n > 10000) return {};
    target = file;
    target += ".damaged." + std::to_string(n);
  }
  std::filesystem::rename(file, target, error);
  return error ? std::filesystem::path() : target;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept because pread and close may overwrite errno before the message is built.
    const int saved = errno;
    // The holder wrote its process id; reading it changes nothing.
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    std::string who = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
    while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
    error = saved == EWOULDBLOCK ? "the data folder " + folder.string() + " is in use by another copy of the game" +
                                       (who.empty() ? std::string() : " (process " + who + ")")
                                 : "cannot lock the data folder " + folder.string() + ": " + std::strerror(saved);
    return nullptr;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, since writing "789\n" over "123456\n" would leave "56\n" behind. A failed write
  // is ignored: the lock is already held.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace brawlnova
