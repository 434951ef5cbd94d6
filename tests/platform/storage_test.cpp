#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/log.h"
#include "platform/storage.h"
#include "support/test_game.h"

namespace brawlnova {
namespace {

using testing::TempFolder;

// Reads what another program would see in the database file right now.
struct OtherReader {
  explicit OtherReader(const std::filesystem::path& file) { sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
  ~OtherReader() { sqlite3_close(db); }
  std::string Pref(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string value = "<absent>";
    if (sqlite3_step(s) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return value;
  }
  std::string Coins() {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT balance FROM coins WHERE currency = 'coins'", -1, &s, nullptr);
    std::string value = "<absent>";
    if (sqlite3_step(s) == SQLITE_ROW) value = std::to_string(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    return value;
  }
  sqlite3* db = nullptr;
};

TEST(PreferencesStore, AbsentAndMismatchedKeysReadAsZeroOrEmpty) {
  TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 0);
  PreferencesStore& prefs = storage->prefs();
  EXPECT_EQ(prefs.GetInt("never"), 0);
  EXPECT_EQ(prefs.GetFloat("never"), 0.0f);
  EXPECT_EQ(prefs.GetString("never"), "");
  prefs.SetString("name", "Émile");
  prefs.SetInt("count", 7);
  prefs.SetFloat("volume", 0.25f);
  EXPECT_EQ(prefs.GetInt("name"), 0);
  EXPECT_EQ(prefs.GetString("count"), "");
  EXPECT_EQ(prefs.GetString("name"), "Émile");
  EXPECT_EQ(prefs.GetInt("count"), 7);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
}

TEST(PreferencesStore, ValuesAndDeletionsSurviveReopening) {
  TempFolder folder;
  Log log;
  {
    auto storage = Storage::Open(folder.path(), log, 0);
    storage->prefs().SetInt("kept", 3);
    storage->prefs().SetFloat("ratio", 1.5f);
    storage->prefs().SetString("gone", "x");
    ASSERT_TRUE(storage->Commit());
    storage->prefs().DeleteKey("gone");
    storage->prefs().SetString("text", "día");
    ASSERT_TRUE(storage->Commit());
  }
  auto storage = Storage::Open(folder.path(), log, 0);
  EXPECT_EQ(storage->prefs().GetInt("kept"), 3);
  EXPECT_EQ(storage->prefs().GetFloat("ratio"), 1.5f);
  EXPECT_EQ(storage->prefs().GetString("text"), "día");
  EXPECT_FALSE(storage->prefs().HasKey("gone"));
}

TEST(PreferencesStore, DeleteAllThenWritesKeepsOnlyTheNewWrites) {
  TempFolder folder;
  Log log;
  {
    auto storage = Storage::Open(folder.path(), log, 0);
    storage->prefs().SetInt("old", 1);
    ASSERT_TRUE(storage->Commit());
    storage->prefs().DeleteAll();
    storage->prefs().SetInt("new", 2);
    EXPECT_EQ(storage->prefs().GetInt("old"), 0);
    ASSERT_TRUE(storage->Commit());
  }
  auto storage = Storage::Open(folder.path(), log, 0);
  EXPECT_FALSE(storage->prefs().HasKey("old"));
  EXPECT_EQ(storage->prefs().GetInt("new"), 2);
}

TEST(Storage, PaymentAndUnlockOfOneFrameAreStoredTogether) {
  TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 100);
  ASSERT_TRUE(storage->Commit());
  OtherReader other(folder.path() / Storage::kFileName);

  storage->coins().SetCoins(storage->coins().GetCoins() - 60);
  storage->prefs().SetString("5_unlockable", "unlocked");
  // Before the frame commits, another reader sees neither half of the purchase.
  EXPECT_EQ(other.Coins(), "<absent>");
  EXPECT_EQ(other.Pref("5_unlockable"), "<absent>");

  ASSERT_TRUE(storage->Commit());
  EXPECT_EQ(other.Coins(), "40");
  EXPECT_EQ(other.Pref("5_unlockable"), "unlocked");
}

TEST(Storage, FailedCommitWritesNothingAndKeepsChangesPending) {
  TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 100);
  storage->coins().SetCoins(10);
  storage->prefs().SetString("7_unlockable", "unlocked");
  {
    // Another program holds the write lock: the frame's commit cannot happen.
    OtherReader locker(folder.path() / Storage::kFileName);
    sqlite3_close(locker.db);
    sqlite3_open((folder.path() / Storage::kFileName).c_str(), &locker.db);
    ASSERT_EQ(sqlite3_exec(locker.db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(storage->Commit());
    EXPECT_EQ(locker.Coins(), "<absent>");
    EXPECT_EQ(locker.Pref("7_unlockable"), "<absent>");
    sqlite3_exec(locker.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  ASSERT_TRUE(storage->Commit());
  OtherReader other(folder.path() / Storage::kFileName);
  EXPECT_EQ(other.Coins(), "10");
  EXPECT_EQ(other.Pref("7_unlockable"), "unlocked");
}

TEST(CoinStore, StartsAtTheSettingAndClearAllReturnsToIt) {
  TempFolder folder;
  Log log;
  {
    auto storage = Storage::Open(folder.path(), log, 75);
    EXPECT_TRUE(storage->coins().IsReady());
    EXPECT_EQ(storage->coins().GetCoins(), 75);
    storage->coins().AddCoins(25);
    ASSERT_TRUE(storage->Commit());
  }
  {
    auto storage = Storage::Open(folder.path(), log, 75);
    EXPECT_EQ(storage->coins().GetCoins(), 100);
    storage->coins().ClearAll();
    EXPECT_EQ(storage->coins().GetCoins(), 75);
    ASSERT_TRUE(storage->Commit());
  }
  // A changed starting balance applies to a cleared store.
  auto storage = Storage::Open(folder.path(), log, 30);
  EXPECT_EQ(storage->coins().GetCoins(), 30);
}

TEST(Storage, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  TempFolder folder;
  const auto file = folder.path() / Storage::kFileName;
  std::ofstream(file) << "this is not a database, it is a player's precious save";
  Log log;
  log.SetCapture(true);
  auto storage = Storage::Open(folder.path(), log, 100);
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->coins().GetCoins(), 100);
  storage->prefs().SetInt("ok", 1);
  EXPECT_TRUE(storage->Commit());

  const auto moved = folder.path() / "prefs.db.damaged";
  ASSERT_TRUE(std::filesystem::exists(moved));
  std::ifstream in(moved);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "this is not a database, it is a player's precious save");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(moved.string()), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(storage->notice(), log.Lines()[0]);

  // A second damage never overwrites the first kept copy.
  storage.reset();
  std::ofstream(file, std::ios::trunc) << "garbage again";
  storage = Storage::Open(folder.path(), log, 100);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "prefs.db.damaged.1"));
}

}  // namespace
}  // namespace brawlnova
