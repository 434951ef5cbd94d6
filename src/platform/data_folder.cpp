#include "platform/data_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace brawlnova {

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& explicitFolder) {
  if (explicitFolder) return *explicitFolder;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "brawlnova";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "brawlnova";
}

std::filesystem::path MoveAsideDamaged(const std::filesystem::path& file) {
  std::filesystem::path target = file;
  target += ".damaged";
  for (int n = 1; std::filesystem::exists(target); ++n) {
    target = file;
    target += ".damaged." + std::to_string(n);
  }
  std::error_code error;
  std::filesystem::rename(file, target, error);
  return error ? std::filesystem::path() : target;
}

}  // namespace brawlnova
