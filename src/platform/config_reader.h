#pragma once
#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace brawlnova {

// Raised while reading the configuration asset; the message names the file and
// the path of the bad value. Caught at the loader's boundary, never beyond it.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value of a configuration file with the path that leads to it, for
// validating reads: every accessor fails with "FILE: PATH: what was expected".
class ConfigNode {
 public:
  ConfigNode(const nlohmann::json& json, std::string file, std::string path = "")
      : json_(&json), file_(std::move(file)), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }
  const nlohmann::json& json() const { return *json_; }

  // Whether this object has the member; fails when this value is not an object.
  bool Has(const std::string& key) const;
  // A required member of an object.
  ConfigNode operator[](const std::string& key) const;
  // The elements of an array (required).
  std::vector<ConfigNode> Items() const;
  std::vector<ConfigNode> Items(const std::string& key) const { return (*this)[key].Items(); }
  // The member names of an object (required), in order.
  std::vector<std::string> Keys() const;

  // This value as a type.
  int AsInt() const;
  float AsFloat() const;
  double AsDouble() const;
  bool AsBool() const;
  std::string AsString() const;
  std::vector<int> AsInts() const;
  std::vector<float> AsFloats() const;
  std::vector<std::string> AsStrings() const;

  // A member with a default when it is absent; a present member of the wrong type fails.
  int Int(const std::string& key, int fallback) const { return Has(key) ? (*this)[key].AsInt() : fallback; }
  // A whole number of coins or experience: 0 or more.
  int Amount(const std::string& key, int fallback) const;
  std::vector<int> Amounts(const std::string& key, std::vector<int> fallback) const;
  float Float(const std::string& key, float fallback) const { return Has(key) ? (*this)[key].AsFloat() : fallback; }
  double Double(const std::string& key, double fallback) const { return Has(key) ? (*this)[key].AsDouble() : fallback; }
  bool Bool(const std::string& key, bool fallback) const { return Has(key) ? (*this)[key].AsBool() : fallback; }
  std::string String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? (*this)[key].AsString() : fallback;
  }
  std::vector<int> Ints(const std::string& key, std::vector<int> fallback) const {
    return Has(key) ? (*this)[key].AsInts() : fallback;
  }
  std::vector<float> Floats(const std::string& key, std::vector<float> fallback) const {
    return Has(key) ? (*this)[key].AsFloats() : fallback;
  }

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  const nlohmann::json* json_;
  std::string file_;
  std::string path_;
};

// Bounds on what one file of the asset may be: its size and how deeply its
// lists and objects may nest.
inline constexpr size_t kMaxConfigFileBytes = 4u << 20;
inline constexpr int kMaxConfigNesting = 64;
inline constexpr size_t kMaxAssetBytes = 32u << 20;  // all files of an asset folder together

// Parses one file of the asset, which must be an object; fails with the file
// name and the parser's position, or with the bound it exceeds.
nlohmann::json ParseConfigFile(const std::string& file, const std::string& text);

}  // namespace brawlnova
