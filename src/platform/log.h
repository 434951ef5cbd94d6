#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace brawlnova {

// The game's diagnostic log: plain lines, written to a file in the data folder
// and, when capturing (tests), kept in memory for reading back.
class Log {
 public:
  void OpenFile(const std::filesystem::path& path);
  void SetCapture(bool capture) { capture_ = capture; }
  void SetEcho(bool echo) { echo_ = echo; }

  void Write(std::string_view line);

  const std::vector<std::string>& Lines() const { return lines_; }
  void ClearLines() { lines_.clear(); }
  bool Contains(std::string_view line) const;

 private:
  std::ofstream file_;
  std::vector<std::string> lines_;
  bool capture_ = false;
  bool echo_ = false;
};

}  // namespace brawlnova
