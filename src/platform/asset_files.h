#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brawlnova {

struct EmbeddedAsset {
  std::string_view path;
  std::string_view text;
};

// The default asset compiled into the binary (generated from assets/).
const std::vector<EmbeddedAsset>& EmbeddedAssetFiles();

// The files of a configuration asset by relative path ("characters.json").
class AssetFiles {
 public:
  static AssetFiles Embedded();
  // Every .json file under the folder; nullopt with a message when it cannot be read.
  static std::optional<AssetFiles> FromFolder(const std::filesystem::path& folder, std::string& error);
  // One file of the configuration asset the game was started with: from the folder
  // when one is given and holds it, else the embedded one; empty when neither has it.
  static std::string TextOf(const std::filesystem::path& folder, std::string_view path);

  void Add(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
  const std::string* Find(std::string_view path) const;
  // The paths that start with the prefix ("languages/"), in order.
  std::vector<std::string> PathsUnder(std::string_view prefix) const;
  // A 64-bit digest of every path and text (FNV-1a), the same on every machine;
  // a replay carries it to tell which asset shaped its fight.
  std::uint64_t Hash() const;

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace brawlnova
