#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace brawlnova {

class SaveDatabase;

// Key-value preferences with int, float and string values. Reads come from
// memory and see every write at once; writes reach the database when the frame
// commits (see Storage), all of a frame's writes in one transaction.
class PreferencesStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // Loads every stored key.
  explicit PreferencesStore(SaveDatabase& db);

  // Absent keys, and keys holding another kind of value, read 0 or "".
  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  void DeleteKey(std::string_view key);
  void DeleteAll();

  bool HasPendingWrites() const { return clearAll_ || !dirty_.empty(); }
  // Writes the pending changes through the open transaction; false on error,
  // in which case they stay pending.
  bool WritePending(SaveDatabase& db);
  // Called once the transaction holding those writes has committed.
  void MarkWritten() {
    dirty_.clear();
    clearAll_ = false;
  }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  template <typename T>
  const T* Find(std::string_view key) const;
  void Set(std::string_view key, Value value);

  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  std::unordered_set<std::string, KeyHash, std::equal_to<>> dirty_;
  bool clearAll_ = false;
};

}  // namespace brawlnova
