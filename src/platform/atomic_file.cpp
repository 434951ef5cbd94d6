/*
 * Replaces a file in one step by filling a temporary beside it and renaming that over the target.
 * The order is what protects the old content: write, sync, close, rename, then sync the folder.
 * Each failure before the rename removes the temporary, and a separate sweep deletes those left by
 * a process that died in between.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace brawlnova {

namespace {

constexpr const char* kTemporaryMark = ".tmp.";

// The rename is an entry in the folder, so it is the folder that has to be synced for it to
// survive a crash. This is best effort: the new file is already in place, and no error is
// reported.
void SyncFolderOf(const std::filesystem::path& path) {
  // A bare file name has no parent path and means the current folder.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  // mkostemp replaces the six X characters in this string, which afterwards holds the real name.
  // Staying in the target's folder keeps the rename within one file system.
  std::string temporary = path.string() + kTemporaryMark + "XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  // Reasons name the target, not the temporary, so that one kind of failure reads the same each time.
  auto failed = [&](const char* step, int code) {
    error = std::string(step) + " the temporary file for " + path.string() + ": " + std::strerror(code);
    return false;
  };
  if (fd < 0) return failed("cannot create", errno);
  auto abandon = [&](const char* step) {
    // Saved first, because close and unlink may overwrite errno.
    const int saved = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return failed(step, saved);
  };
  ::fchmod(fd, 0644);  // readable like any other save, not only by its owner
  size_t written = 0;
  while (written < bytes.size()) {
    // A write may take only part of the bytes: after 4 of 10 the next round starts at offset 4.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write of nothing sets no errno, so one is supplied for the message.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return abandon("cannot write");
    written += static_cast<size_t>(n);
  }
  // Must come before the rename, or a crash could leave the target's name on incomplete content.
  if (::fsync(fd) != 0) return abandon("cannot sync");
  // Does not go through abandon, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    return failed("cannot close", saved);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    error = "cannot replace " + path.string() + ": " + std::strerror(saved);
    return false;
  }
  SyncFolderOf(path);
  return true;
}

// Must not run while another writer is busy with the same path, since its temporary matches too.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = path.filename().string() + kTemporaryMark;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    // The length must fit exactly: for save.db the prefix save.db.tmp. has 12 characters, so a
    // match has 18.
    const bool ours = (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) ||
                      name == path.filename().string() + ".tmp";  // the name older versions used
    // symlink_status does not follow links, so a link with a matching name stays.
    if (ours && it->symlink_status(ignored).type() == std::filesystem::file_type::regular) {
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace brawlnova
