/*
 * Loads a configuration asset into a map from relative path to text, either from the binary or
 * from a folder on disk, and answers lookups from that map. A folder loads completely or not at
 * all: the first file that is too large or unreadable ends the load with a message. TextOf joins
 * the two sources, with the embedded files as the fallback. The map's sorted order is what makes
 * PathsUnder and Hash independent of the order in which the folder was walked.
 */
#include "platform/asset_files.h"

#include <fstream>
#include <sstream>

#include "platform/config_reader.h"

namespace brawlnova {

AssetFiles AssetFiles::Embedded() {
  AssetFiles files;
  for (const EmbeddedAsset& asset : EmbeddedAssetFiles()) files.Add(std::string(asset.path), std::string(asset.text));
  return files;
}

std::optional<AssetFiles> AssetFiles::FromFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_directory(folder, code)) {
    error = folder.string() + ": not a folder";
    return std::nullopt;
  }
  AssetFiles files;
  size_t total = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, code)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Nothing larger than a configuration file may be is read into memory, and
    // no more than the size found first, even when the file grows meanwhile.
    const auto tooLarge = [&](std::uintmax_t bytes) {
      error = entry.path().string() + ": " + std::to_string(bytes) + " bytes, more than the " +
              std::to_string(kMaxConfigFileBytes >> 20) + " MiB a configuration file may hold";
      return std::nullopt;
    };
    std::error_code sizeCode;
    const auto size = entry.file_size(sizeCode);
    if (!sizeCode && size > kMaxConfigFileBytes) return tooLarge(size);
    std::ifstream in(entry.path(), std::ios::binary);
    // Asks for one byte more than the size found: for a file of 100 bytes, receiving 101 proves
    // that it grew, and the check below refuses it.
    std::string text(sizeCode ? 0 : static_cast<size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (sizeCode || !in.is_open() || in.bad() || text.size() > size) {
      error = entry.path().string() + ": cannot be read" + (text.size() > size ? " (it changed while read)" : "");
      return std::nullopt;
    }
    total += text.size();
    // Counted after each file, so loading stops at the first one that passes the bound: eight
    // files of 4 MiB make exactly 32 MiB and fit, and one byte more fails.
    if (total > kMaxAssetBytes) {
      error = folder.string() + ": more than the " + std::to_string(kMaxAssetBytes >> 20) +
              " MiB a configuration asset may hold";
      return std::nullopt;
    }
    // Keys are relative with forward slashes, so "languages/en.json" below the folder has that
    // same key on every platform.
    files.Add(entry.path().lexically_relative(folder).generic_string(), std::move(text));
  }
  // An iterator that could not be opened equals the end iterator, so the loop ran no times; this
  // code tells that apart from an empty folder.
  if (code) {
    error = folder.string() + ": " + code.message();
    return std::nullopt;
  }
  return files;
}

std::string AssetFiles::TextOf(const std::filesystem::path& folder, std::string_view path) {
  if (!folder.empty()) {
    std::string error;
    // The message is dropped here: a folder that fails to load counts as one without the file, and
    // the embedded text is used.
    if (auto files = FromFolder(folder, error)) {
      if (const std::string* text = files->Find(path)) return *text;
    }
  }
  const AssetFiles embedded = Embedded();
  const std::string* text = embedded.Find(path);
  return text ? *text : std::string();
}

const std::string* AssetFiles::Find(std::string_view path) const {
  // The map compares with std::less<>, so the view is looked up without building a string. The
  // returned pointer is good only while this object keeps the entry.
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetFiles::PathsUnder(std::string_view prefix) const {
  std::vector<std::string> paths;
  for (const auto& [path, text] : files_) {
    // A plain text prefix, not a folder name: "lang" also matches "languages/en.json".
    if (path.starts_with(prefix)) paths.push_back(path);
  }
  return paths;
}

std::uint64_t AssetFiles::Hash() const {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](std::string_view bytes) {
    // The cast matters for bytes from 0x80 up: where char is signed they would extend to a
    // negative value and give another digest.
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    hash = (hash ^ 0xffu) * 0x100000001b3ull;  // ends each part, so "ab"+"c" differs from "a"+"bc"
  };
  for (const auto& [path, text] : files_) {
    mix(path);
    mix(text);
  }
  return hash;
}

}  // namespace brawlnova
