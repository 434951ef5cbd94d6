#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brawlnova {

// The game's diagnostic log: plain lines, written to a file in the data folder
// and, when capturing (tests), kept in memory for reading back. Each line reaches
// the file with its own write, so a killed game keeps every line it logged; the
// file is rotated once it passes its size bound, keeping one older file (NAME.1).
class Log {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 512 * 1024;

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void OpenFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxFileBytes);
  void SetCapture(bool capture) { capture_ = capture; }
  void SetEcho(bool echo) { echo_ = echo; }
  // Why there is no log file although one was asked for (the path is a pipe or
  // no file at all), said once; "" otherwise.
  const std::string& problem() const { return problem_; }

  void Write(std::string_view line);

  const std::vector<std::string>& Lines() const { return lines_; }
  void ClearLines() { lines_.clear(); }
  bool Contains(std::string_view line) const;

 private:
  void Reopen(bool truncate);
  void Rotate();

  int fd_ = -1;
  std::filesystem::path path_;
  std::uintmax_t size_ = 0;
  std::uintmax_t maxBytes_ = kMaxFileBytes;
  std::vector<std::string> lines_;
  std::string problem_;
  bool capture_ = false;
  bool echo_ = false;
};

}  // namespace brawlnova
