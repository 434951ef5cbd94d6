#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

namespace brawlnova {

Log::~Log() {
  if (fd_ >= 0) ::close(fd_);
}

void Log::OpenFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  path_ = path;
  maxBytes_ = maxBytes;
  Reopen(false);
}

void Log::Reopen(bool truncate) {
  if (fd_ >= 0) ::close(fd_);
  // Never waits on a pipe, and writes only to a regular file.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | (truncate ? O_TRUNC : 0), 0644);
  struct stat info {};
  if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd_);
    fd_ = -1;
    if (problem_.empty()) problem_ = "the log " + path_.string() + " is not a file; playing on without a log file.";
    return;
  }
  if (fd_ < 0 && (errno == ENXIO || errno == EISDIR) && problem_.empty()) {
    // What opening a pipe nobody reads, or a folder, gives.
    problem_ = "the log " + path_.string() + " is not a file; playing on without a log file.";
  }
  size_ = fd_ >= 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
}

void Log::Rotate() {
  std::filesystem::path old = path_;
  old += ".1";
  std::error_code ignored;
  // Replaces an earlier ".1" file, so one old log is kept.
  std::filesystem::rename(path_, old, ignored);
  Reopen(true);
}

void Log::Write(std::string_view line) {
  if (fd_ >= 0) {
    std::string record(line);
    record += '\n';
    // With a limit of 100, a 20-byte record at size 90 rotates first; an empty file takes even an
    // oversized record.
    if (size_ > 0 && size_ + record.size() > maxBytes_) Rotate();
    // One write per line: the line is in the file even if the game is killed next.
    size_t done = 0;
    while (fd_ >= 0 && done < record.size()) {
      const ssize_t n = ::write(fd_, record.data() + done, record.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // a full disk loses the line, never the game
      done += static_cast<size_t>(n);
    }
    size_ += done;
  }
  if (echo_) std::cerr << line << '\n';
  if (capture_) lines_.emplace_back(line);
}

bool Log::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace brawlnova
