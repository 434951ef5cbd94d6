#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brawlnova {

// The replays kept in the data folder: `replays/replay-NNNNNN.bnr`, numbered in
// the order they were saved. Each is written atomically; saving one more than
// kKept removes the oldest.
class ReplayFolder {
 public:
  static constexpr int kKept = 50;
  static constexpr const char* kFolderName = "replays";

  explicit ReplayFolder(const std::filesystem::path& dataFolder) : folder_(dataFolder / kFolderName) {}

  // The path of the saved file, or empty with the reason.
  std::filesystem::path Save(std::string_view bytes, std::string& error);
  // The replay files, newest first.
  std::vector<std::filesystem::path> Files() const;
  // Reads at most maxBytes + 1 bytes, so a caller can tell a file that is too large.
  static bool Read(const std::filesystem::path& file, size_t maxBytes, std::string& bytes, std::string& error);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace brawlnova
