/*
 * Keeps replays as numbered files in a folder, with the file names as the only index. Save and
 * Files both rescan the folder through Numbered, so nothing is cached between calls. Its
 * newest-first order gives Save the next number at the front and the files to delete at the tail.
 * Read stands apart and takes any path.
 */
#include "platform/replay_folder.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "platform/atomic_file.h"

namespace brawlnova {

namespace {

constexpr std::string_view kPrefix = "replay-";
constexpr std::string_view kExtension = ".bnr";

// The number of a replay file's name; -1 for any other file.
long long NumberOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // At least one character must stand between prefix and extension, so "replay-.bnr" is refused.
  if (name.size() <= kPrefix.size() + kExtension.size() || !name.starts_with(kPrefix) || !name.ends_with(kExtension)) {
    return -1;
  }
  const char* begin = name.data() + kPrefix.size();
  const char* end = name.data() + name.size() - kExtension.size();
  long long number = -1;
  const auto result = std::from_chars(begin, end, number);
  // The whole middle must be a number that fits: "000012" gives 12, while "12x" stops before the
  // end.
  return result.ec == std::errc() && result.ptr == end && number >= 0 ? number : -1;
}

std::vector<std::pair<long long, std::filesystem::path>> Numbered(const std::filesystem::path& folder) {
  std::vector<std::pair<long long, std::filesystem::path>> files;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
    const long long number = NumberOf(entry.path());
    if (number >= 0 && entry.is_regular_file(code)) files.emplace_back(number, entry.path());
  }
  // Compares numbers, not names: 1000000 is newer than 999999 although its name sorts first.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return files;
}

}  // namespace

std::filesystem::path ReplayFolder::Save(std::string_view bytes, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder_, code);
  if (code) {
    error = "cannot create " + folder_.string() + ": " + code.message();
    return {};
  }
  auto files = Numbered(folder_);
  // One past the highest number, not the count, so gaps stay unfilled: files 3 and 7 give 8.
  const long long next = files.empty() ? 1 : files.front().first + 1;
  char name[48];
  std::snprintf(name, sizeof name, "replay-%06lld.bnr", next);
  const std::filesystem::path path = folder_ / name;
  // A writer killed mid-write leaves its temporary under another number's name.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, code)) {
    const std::string other = entry.path().filename().string();
    if (other.starts_with(kPrefix) && other.find(".bnr.tmp") != std::string::npos) {
      std::filesystem::path replay = entry.path();
      // Cuts "replay-000007.bnr.tmp1" back to "replay-000007.bnr", the replay whose temporaries
      // are to go.
      replay.replace_filename(other.substr(0, other.find(".tmp")));
      RemoveStaleTemporaries(replay);
    }
  }
  // Pruning comes after this, so a failed write costs no old replay. The list predates the new
  // file: with 50 listed, only index 49 goes.
  if (!WriteFileAtomically(path, bytes, error)) return {};
  // The newest kKept stay: the new one and the kKept - 1 before it.
  for (size_t i = kKept - 1; i < files.size(); ++i) std::filesystem::remove(files[i].second, code);
  return path;
}

std::vector<std::filesystem::path> ReplayFolder::Files() const {
  std::vector<std::filesystem::path> paths;
  for (auto& [number, path] : Numbered(folder_)) paths.push_back(std::move(path));
  return paths;
}

bool ReplayFolder::Read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes, std::string& error) {
  // Only a regular file: opening a pipe or a device could wait for ever.
  std::error_code code;
  if (std::filesystem::exists(file, code) && !std::filesystem::is_regular_file(file, code)) {
    error = "not a regular file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    error = "cannot be opened";
    return false;
  }
  bytes.assign(maxBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets the fail and end bits, which is normal here; only the bad
  // bit means an error.
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  bytes.resize(static_cast<size_t>(in.gcount()));
  return true;
}

}  // namespace brawlnova
