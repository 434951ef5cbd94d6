/*
 * Keeps preferences in memory as typed values by key and carries changes to the prefs table on
 * request. The constructor loads the table; after that the getters and setters work in memory
 * alone. Changed keys are noted in dirty_ and a full wipe in clearAll_, and WritePending replays
 * both into the database, the wipe first.
 */
#include "platform/preferences_store.h"

#include "platform/saturating.h"
#include "platform/save_database.h"

namespace brawlnova {

namespace {
// Numbers of the kind column. WritePending stores the variant's index there, so these must keep to
// the order of Value's alternatives.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };
}

PreferencesStore::PreferencesStore(SaveDatabase& db) {
  Statement select(db.handle(), "SELECT key, kind, value FROM prefs");
  // Rows stop at a damaged page; what was read before it is kept.
  while (select.ok() && select.Step() == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const unsigned char* keyText = sqlite3_column_text(row, 0);
    if (!keyText) continue;  // a row without a key names nothing
    std::string key(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    switch (sqlite3_column_int(row, 1)) {
      // Read at 64 bits so that a number outside int reaches SaturatedInt whole instead of already
      // cut to its low 32 bits.
      case kInt: values_[key] = SaturatedInt(static_cast<std::int64_t>(sqlite3_column_int64(row, 2))); break;
      case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(row, 2)); break;
      case kString: {
        const unsigned char* text = sqlite3_column_text(row, 2);
        values_[key] = text ? std::string(reinterpret_cast<const char*>(text),
                                          static_cast<size_t>(sqlite3_column_bytes(row, 2)))
                            : std::string();
        break;
      }
      default: break;  // an unknown kind reads as absent
    }
  }
}

template <typename T>
const T* PreferencesStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  // get_if gives null for a value of another type, so a key stored as a float reads as 0 through
  // GetInt while HasKey still says true.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PreferencesStore::GetInt(std::string_view key) const {
  const int* value = Find<int>(key);
  return value ? *value : 0;
}

float PreferencesStore::GetFloat(std::string_view key) const {
  const float* value = Find<float>(key);
  return value ? *value : 0.0f;
}

std::string PreferencesStore::GetString(std::string_view key) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string();
}

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Value()).first;
  it->second = std::move(value);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferencesStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // Absent from values_ but listed in dirty_ is how WritePending knows to delete the row.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferencesStore::DeleteAll() {
  values_.clear();
  // The wipe covers earlier changes; keys set afterwards enter dirty_ again. Set a, DeleteAll, set
  // b ends with b alone in the table.
  dirty_.clear();
  clearAll_ = true;
}

// Leaves dirty_ and clearAll_ as they are, so a failed call can be repeated in full. False may
// come after some rows have changed.
bool PreferencesStore::WritePending(SaveDatabase& db) {
  if (clearAll_ && db.Exec("DELETE FROM prefs") != SQLITE_OK) return false;
  Statement upsert(db.handle(), "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
  Statement erase(db.handle(), "DELETE FROM prefs WHERE key = ?1");
  if (!upsert.ok() || !erase.ok()) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    Statement& statement = it == values_.end() ? erase : upsert;
    sqlite3_stmt* s = statement.get();
    // SQLITE_STATIC makes SQLite keep the pointer without copying; the key in dirty_ and the text
    // in values_ stay untouched until the step is done.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values_.end()) {
      const Value& value = it->second;
      sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
      if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(s, 3, *i);
      else if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(s, 3, *f);
      else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    const int rc = statement.Step();
    statement.Reset();
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

}  // namespace brawlnova
