/*
 * Finds the folder for stored state and makes sure that one running game at a time uses it.
 * Acquire opens a lock file in the data folder, and in the database's real folder when that is a
 * link elsewhere, and takes a flock on each. It has three outcomes: a lock that is held, a null
 * result when another process has it, and an object holding a reason when locking is impossible.
 * The file's content is only a hint for the message; the lock itself lives on the open
 * descriptors.
 */
#include "platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace brawlnova {

namespace {

namespace fs = std::filesystem;

// Opens a lock file for flock: read-write (created when missing), or read-only
// when it may not be written (an immutable file, a read-only folder). A thing
// in its place that is no file (a folder, a link, a pipe) is moved aside first.
// -1 with a reason when no lock file can be had.
int OpenLockFile(const fs::path& file, bool& writable, std::string& reason, fs::path& movedAside) {
  // The first round may move an obstacle aside, and the second then creates the file in the freed
  // place.
  for (int attempt = 0; attempt < 2; ++attempt) {
    writable = true;
    // O_NOFOLLOW refuses a link instead of locking its target, O_NONBLOCK keeps a pipe from
    // stalling the start, and O_CLOEXEC keeps programs started later from inheriting the lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
      const int saved = errno;
      writable = false;
      // flock also works on a descriptor opened for reading, so a file that cannot be written can
      // still be locked.
      fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
      if (fd < 0 && errno == ENOENT) errno = saved;  // say why it could not be made
    }
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
    // Read before close, which may change errno. A thing that opened but is no regular file has no
    // error of its own, so EINVAL stands for it.
    const int saved = fd >= 0 ? EINVAL : errno;
    if (fd >= 0) ::close(fd);
    const bool inTheWay = fd >= 0 || saved == ELOOP || saved == EISDIR || saved == ENXIO || saved == EWOULDBLOCK;
    if (inTheWay && attempt == 0) movedAside = MoveAsideDamaged(file);
    // Gives up at once on an ordinary error, when the move failed, or when something is in the way
    // again on the second round.
    if (!inTheWay || attempt > 0 || movedAside.empty()) {
      reason = inTheWay ? file.string() + " is not a file and cannot be moved aside" : std::strerror(saved);
      return -1;
    }
  }
  return -1;
}

// The process id the holder wrote, when it is one; never raw bytes of the file.
std::string HolderOf(int fd) {
  char holder[32] = {};
  const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
  std::string who = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
  while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
  // "4711" with a line end yields "4711", while "12ab" or more than 10 characters yields an empty
  // text, so the message then leaves out the process.
  const bool digits = !who.empty() && who.size() <= 10 &&
                      std::all_of(who.begin(), who.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? who : std::string();
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder) {
  if (explicitFolder) return *explicitFolder;
  // A variable that is set but empty counts as unset. Without a usable HOME the path starts at the
  // current folder.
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
  // symlink_status looks at the name itself, so even a link that leads nowhere counts as taken.
  // For "a.db" the names tried are "a.db.damaged", "a.db.damaged.1" and so on up to 10000.
  for (int n = 1; std::filesystem::symlink_status(target, error).type() != std::filesystem::file_type::not_found;
       ++n) {
    if (n > 10000) return {};
    target = file;
    target += ".damaged." + std::to_string(n);
  }
  std::filesystem::rename(file, target, error);
  return error ? std::filesystem::path() : target;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error,
                                                       const std::filesystem::path& database) {
  std::unique_ptr<DataFolderLock> lock(new DataFolderLock());
  std::vector<fs::path> folders{folder};
  std::error_code ignored;
  if (!database.empty() && fs::is_symlink(database, ignored)) {
    // The database's own folder, wherever the link leads.
    const fs::path real = fs::canonical(database, ignored);
    // The same folder must not be listed twice: flock treats two separate opens of one file as
    // rivals even within a process, so the game would find itself in its own way.
    if (!ignored && !fs::equivalent(real.parent_path(), folder, ignored)) folders.push_back(real.parent_path());
  }
  for (const fs::path& place : folders) {
    const fs::path file = place / kFileName;
    bool writable = true;
    std::string reason;
    fs::path movedAside;
    const int fd = OpenLockFile(file, writable, reason, movedAside);
    if (!movedAside.empty()) {
      lock->note_ = file.string() + " was not a file; it was moved aside as " + movedAside.string() + ".";
    }
    if (fd < 0) {
      // The loop ends but the object is still returned; the reason set here is what makes held()
      // false.
      lock->why_ = "cannot lock the data folder " + place.string() + ": " + reason;
      break;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Kept because reading the holder and closing the file can both overwrite errno.
      const int saved = errno;
      const std::string who = saved == EWOULDBLOCK ? HolderOf(fd) : std::string();
      ::close(fd);
      if (saved != EWOULDBLOCK) {
        lock->why_ = "cannot lock the data folder " + place.string() + ": " + std::strerror(saved);
        break;
      }
      error = (place == folder ? "the data folder " + folder.string()
                               : "the saved preferences " + database.string() + " (in " + place.string() + ")") +
              " is in use by another copy of the game" + (who.empty() ? std::string() : " (process " + who + ")");
      // Returning null destroys the lock object, which also releases a folder locked in an earlier
      // round.
      return nullptr;
    }
    lock->fds_.push_back(fd);
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Done only after the lock is won, so a losing copy never overwrites the holder's number.
    // Without the truncation, "678" written over "12345" would leave a stray "5" on a second line.
    // If writing fails, the lock still counts.
    if (writable && ::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const ssize_t ignoredBytes = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
  }
  return lock;
}

DataFolderLock::~DataFolderLock() {
  // Closing the descriptors gives up the locks. The file stays behind, which is harmless because
  // its mere presence locks nothing.
  for (const int fd : fds_) ::close(fd);
}

}  // namespace brawlnova
