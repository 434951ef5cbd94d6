#include "platform/log.h"

#include <algorithm>
#include <iostream>

namespace brawlnova {

void Log::OpenFile(const std::filesystem::path& path) {
  file_.open(path, std::ios::out | std::ios::app);
}

void Log::Write(std::string_view line) {
  if (file_.is_open()) file_ << line << '\n';
  if (echo_) std::cerr << line << '\n';
  if (capture_) lines_.emplace_back(line);
}

bool Log::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace brawlnova
