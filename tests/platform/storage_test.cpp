/*
 * Drives the save store through real files in throwaway folders and checks both what the game
 * reads back from memory and what lies on disk. A test opens a Storage, changes preferences, coins
 * or kept files through it, and calls Commit, which is the point where the changes of one frame
 * reach prefs.db together. A second SQLite connection then shows what was really committed, and
 * closing and reopening the store shows what a later start would find. The parameterized suites
 * put something odd at prefs.db, beside it, under it or in its rows before opening, and check what
 * is kept, what is set aside and what the player is told. Stores are closed before their files are
 * altered from outside or reopened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <limits>

#include "platform/log.h"
#include "platform/storage.h"
#include "support/faulty_vfs.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using testing::TempFolder;

// Reads what another program would see in the database file right now.
struct OtherReader {
  // A connection of its own, so it sees committed data and none of the changes Storage still holds
  // in memory. The read-only flag does not create a missing file, so the store has to exist first.
  explicit OtherReader(const std::filesystem::path& file) { sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
  // Closes whatever handle db holds by then, which lets a test swap in another connection.
  ~OtherReader() { sqlite3_close(db); }
  // Gives the stored value as text. A missing row comes back as "<absent>", so it cannot be
  // confused with a stored empty string.
  std::string Pref(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string value = "<absent>";
    if (sqlite3_step(s) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return value;
  }
  // Returns text rather than a number so that no coins row ("<absent>") differs from a stored
  // balance of 0.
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

// Reading must not convert between types: a key that holds another type reads like a key that is
// not there.
TEST(PreferencesStore, AbsentAndMismatchedKeysReadAsZeroOrEmpty) {
  TempFolder folder;
  Log log;
  // The last argument is the balance a store without saved coins starts with; 0 where coins play
  // no part.
  auto storage = Storage::Open(folder.path(), log, 0);
  PreferencesStore& prefs = storage->prefs();
  EXPECT_EQ(prefs.GetInt("never"), 0);
  EXPECT_EQ(prefs.GetFloat("never"), 0.0f);
  EXPECT_EQ(prefs.GetString("never"), "");
  prefs.SetString("name", "Émile");
  prefs.SetInt("count", 7);
  prefs.SetFloat("volume", 0.25f);
  // "name" holds a string, so the integer read gives 0; "count" holds 7, so the string read gives
  // "" and not "7".
  EXPECT_EQ(prefs.GetInt("name"), 0);
  EXPECT_EQ(prefs.GetString("count"), "");
  EXPECT_EQ(prefs.GetString("name"), "Émile");
  EXPECT_EQ(prefs.GetInt("count"), 7);
  // 0.25, like 1.5 in the next test, has an exact binary form, so comparing floats with == is
  // sound.
  EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
}

// The inner block closes the store, so the values checked afterwards come from the file and not
// from memory.
TEST(PreferencesStore, ValuesAndDeletionsSurviveReopening) {
  TempFolder folder;
  Log log;
  {
    auto storage = Storage::Open(folder.path(), log, 0);
    storage->prefs().SetInt("kept", 3);
    storage->prefs().SetFloat("ratio", 1.5f);
    storage->prefs().SetString("gone", "x");
    // Puts "gone" on disk first. Without this commit the key would never have been stored, and the
    // test would pass even if deletions were not saved.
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

// Clearing and then writing within one commit has to keep that order on disk: if the clearing were
// applied last, "new" would be lost too.
TEST(PreferencesStore, DeleteAllThenWritesKeepsOnlyTheNewWrites) {
  TempFolder folder;
  Log log;
  {
    auto storage = Storage::Open(folder.path(), log, 0);
    storage->prefs().SetInt("old", 1);
    ASSERT_TRUE(storage->Commit());
    storage->prefs().DeleteAll();
    storage->prefs().SetInt("new", 2);
    // Checked before the commit: readers of the running game see the deletion at once.
    EXPECT_EQ(storage->prefs().GetInt("old"), 0);
    ASSERT_TRUE(storage->Commit());
  }
  auto storage = Storage::Open(folder.path(), log, 0);
  EXPECT_FALSE(storage->prefs().HasKey("old"));
  EXPECT_EQ(storage->prefs().GetInt("new"), 2);
}

// A purchase touches two tables, coins and prefs. Both changes must land in one transaction, or a
// crash in between could take the coins without giving the unlock.
TEST(Storage, PaymentAndUnlockOfOneFrameAreStoredTogether) {
  TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 100);
  // The starting 100 is not written as a row by this commit: the reader below still finds no coins
  // until a balance is set.
  ASSERT_TRUE(storage->Commit());
  OtherReader other(folder.path() / Storage::kFileName);

  // 100 - 60 leaves the 40 that the reader finds after the commit.
  storage->coins().SetCoins(storage->coins().GetCoins() - 60);
  storage->prefs().SetString("5_unlockable", "unlocked");
  // Before the frame commits, another reader sees neither half of the purchase.
  EXPECT_EQ(other.Coins(), "<absent>");
  EXPECT_EQ(other.Pref("5_unlockable"), "<absent>");

  ASSERT_TRUE(storage->Commit());
  EXPECT_EQ(other.Coins(), "40");
  EXPECT_EQ(other.Pref("5_unlockable"), "unlocked");
}

// A commit that fails may leave neither half behind, and the store must hold on to both changes so
// that a later commit can write them.
TEST(Storage, FailedCommitWritesNothingAndKeepsChangesPending) {
  TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 100);
  storage->coins().SetCoins(10);
  storage->prefs().SetString("7_unlockable", "unlocked");
  {
    // Another program holds the write lock: the frame's commit cannot happen.
    OtherReader locker(folder.path() / Storage::kFileName);
    // The handle from the constructor is read-only and cannot take the write lock, so it is
    // replaced by a writable one. The destructor closes the new handle.
    sqlite3_close(locker.db);
    sqlite3_open((folder.path() / Storage::kFileName).c_str(), &locker.db);
    ASSERT_EQ(sqlite3_exec(locker.db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(storage->Commit());
    // Asked through the locking connection itself, which can still read while it shuts the others
    // out.
    EXPECT_EQ(locker.Coins(), "<absent>");
    EXPECT_EQ(locker.Pref("7_unlockable"), "<absent>");
    // Gives the lock back; the commit below needs it.
    sqlite3_exec(locker.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // Nothing is set again before this commit, so the 10 coins and the unlock can come only from the
  // changes kept pending.
  ASSERT_TRUE(storage->Commit());
  OtherReader other(folder.path() / Storage::kFileName);
  EXPECT_EQ(other.Coins(), "10");
  EXPECT_EQ(other.Pref("7_unlockable"), "unlocked");
}

// Follows the balance over three starts: 75 from the setting plus 25 is stored as 100, ClearAll
// brings back 75, and a start with the setting 30 then gives 30.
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
    // A stored balance wins over the setting: 100 here, not 75.
    EXPECT_EQ(storage->coins().GetCoins(), 100);
    storage->coins().ClearAll();
    EXPECT_EQ(storage->coins().GetCoins(), 75);
    ASSERT_TRUE(storage->Commit());
  }
  // A changed starting balance applies to a cleared store.
  auto storage = Storage::Open(folder.path(), log, 30);
  // Shows that clearing leaves no stored balance behind. Had ClearAll saved 75 as an ordinary
  // balance, this start would read 75.
  EXPECT_EQ(storage->coins().GetCoins(), 30);
}

// One attempt to pay: the balance before it, the price asked, whether TryPay should accept, and
// the balance expected afterwards. A refused payment has after equal to balance, as in 39 paying
// 40.
struct Payment {
  int balance;
  int price;
  bool paid;
  int after;
};

// Every purchase, unlock and continue pays through TryPay: a price the balance
// does not cover, or a negative one, takes nothing.
TEST(CoinStore, TryPayTakesThePriceOnlyWhenTheBalanceCoversIt) {
  TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 0);
  CoinStore& coins = storage->coins();
  // The rows sit on the edges: a price equal to the balance is accepted and leaves 0, one coin
  // short is refused, a price of 0 succeeds on an empty balance, and -5 must not turn into a gift
  // of 5 coins. The last row pays the largest int from the largest int.
  for (const Payment& p : {Payment{100, 40, true, 60}, Payment{40, 40, true, 0}, Payment{39, 40, false, 39},
                           Payment{0, 0, true, 0}, Payment{10, -5, false, 10},
                           Payment{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), true, 0}}) {
    // Each row sets its own balance, so the rows do not depend on each other or on their order.
    coins.SetCoins(p.balance);
    EXPECT_EQ(coins.TryPay(p.price), p.paid) << p.balance << " paying " << p.price;
    EXPECT_EQ(coins.GetCoins(), p.after) << p.balance << " paying " << p.price;
  }
}

// Awards go one way. 10 + 15 gives 25, and an award of -20 leaves 25.
TEST(CoinStore, AwardAddsUpToTheLimitAndNeverTakes) {
  TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 10);
  CoinStore& coins = storage->coins();
  coins.Award(15);
  EXPECT_EQ(coins.GetCoins(), 25);
  coins.Award(-20);
  EXPECT_EQ(coins.GetCoins(), 25);
  // 25 plus the largest int would overflow, so the sum has to stop at the limit instead of
  // wrapping to a negative balance.
  coins.Award(std::numeric_limits<int>::max());
  EXPECT_EQ(coins.GetCoins(), std::numeric_limits<int>::max());
  ASSERT_TRUE(storage->Commit());
  // The limit must also survive the trip through the database without being cut or changing sign.
  EXPECT_EQ(OtherReader(folder.path() / Storage::kFileName).Coins(), std::to_string(std::numeric_limits<int>::max()));
}

// A file that SQLite cannot read is renamed, not deleted, so its bytes stay available, and the
// game starts on an empty store with its starting balance.
TEST(Storage, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  TempFolder folder;
  const auto file = folder.path() / Storage::kFileName;
  std::ofstream(file) << "this is not a database, it is a player's precious save";
  Log log;
  // Capture keeps the log lines so that Lines() can be checked below.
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
  // The copy set aside must be the player's file byte for byte.
  EXPECT_EQ(kept, "this is not a database, it is a player's precious save");
  // One event, one line: it names where the file went, and the notice carries the same text.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(moved.string()), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(storage->notice(), log.Lines()[0]);

  // A second damage never overwrites the first kept copy.
  storage.reset();
  std::ofstream(file, std::ios::trunc) << "garbage again";
  storage = Storage::Open(folder.path(), log, 100);
  // The name prefs.db.damaged is taken by the first copy, so the second one gets a number.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "prefs.db.damaged.1"));
}

namespace fs = std::filesystem;
using testing::FaultyDisk;

// Returns the raw bytes, with no translation of line ends. A file that cannot be opened gives an
// empty string, so comparing with known contents also proves the file is there.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// rfind with position 0 can match only at the start of the line, so text further along does not
// count. Each comparison adds 0 or 1.
int CountLinesStartingWith(const Log& log, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : log.Lines()) n += line.rfind(prefix, 0) == 0;
  return n;
}

// A healthy store holding "kept" = 3 and 42 coins, closed (so fully in prefs.db).
void SeedStore(const fs::path& folder) {
  // The log and the store are local, so the store is closed on return and callers may alter the
  // file. The folder must exist already.
  Log log;
  auto storage = Storage::Open(folder, log, 0);
  storage->prefs().SetInt("kept", 3);
  storage->coins().SetCoins(42);
  ASSERT_TRUE(storage->Commit());
}

// Runs one or more SQL statements on a connection of its own, creating the file if there is none.
// Used to put the database into states the game itself would not write.
void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  // SQLite allocates the message and its own function has to free it; with no error the pointer is
  // null, which sqlite3_free accepts.
  sqlite3_free(message);
  sqlite3_close(db);
}

// Breaks the root page of the coins table; the prefs table stays readable.
void BreakCoinsPage(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // sqlite_master records the page on which the table's b-tree starts, so the damage hits the
  // coins table wherever SQLite placed it.
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'coins'", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  const int page = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  const int pageSize = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  // The connection is closed before the file is changed behind SQLite's back.
  sqlite3_close(db);
  // Opening for both reading and writing keeps the contents; opening for output alone would
  // truncate the file.
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  // SQLite numbers pages from 1, so page 3 of a file with 4096-byte pages starts at 2 * 4096 =
  // 8192. Past page 1, the first byte of a b-tree page is its type.
  out.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
  out.put('\x42');  // no b-tree page has this type
}

// Whatever is found at prefs.db, the game starts on a store it can write; what
// could be read is kept, what could not is set aside (never deleted).
struct OddStore {
  // Becomes the last part of the test's name, so it may hold letters and digits but no spaces.
  const char* name;
  // Called on an empty folder before the store is first opened.
  std::function<void(const fs::path& folder)> make;
  bool setAside;  // prefs.db.damaged is there afterwards
  bool keeps;     // "kept" still reads 3
};

// GoogleTest finds this by argument-dependent lookup and shows the case by name in failures,
// instead of dumping the bytes of the struct.
void PrintTo(const OddStore& odd, std::ostream* out) { *out << odd.name; }
class OddStoreTest : public ::testing::TestWithParam<OddStore> {};

// Starts on the odd file, compares the outcome with the two flags of the case, then saves a value
// and starts again to show that the first start left a store that works.
TEST_P(OddStoreTest, StartsCleanlyKeepsWhatCanBeReadAndSetsAsideTheRest) {
  testing::TempFolder folder;
  const fs::path file = folder.path() / Storage::kFileName;
  GetParam().make(folder.path());
  Log log;
  log.SetCapture(true);
  auto storage = Storage::Open(folder.path(), log, 7);
  ASSERT_TRUE(storage);
  EXPECT_TRUE(storage->writable());
  // 0 is what an absent integer reads as, so it stands for "not kept".
  EXPECT_EQ(storage->prefs().GetInt("kept"), GetParam().keeps ? 3 : 0);
  // fs::exists follows links. A dangling link that was set aside still points to a missing
  // gone.db, so exists says no and is_symlink has to find it.
  EXPECT_EQ(fs::exists(folder.path() / "prefs.db.damaged") || fs::is_symlink(folder.path() / "prefs.db.damaged"),
            GetParam().setAside);
  if (GetParam().setAside) {
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].find("prefs.db.damaged"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(storage->notice(), log.Lines()[0]);
  }
  storage->prefs().SetInt("later", 9);
  ASSERT_TRUE(storage->Commit());
  storage.reset();
  storage = Storage::Open(folder.path(), log, 7);
  EXPECT_EQ(storage->prefs().GetInt("later"), 9);
  // The second start meets an ordinary store, so the player is not told about the old trouble
  // again.
  EXPECT_TRUE(storage->notice().empty()) << storage->notice();
}

// The two flags vary independently. An empty file is a valid, empty SQLite database, so it is used
// in place although it keeps nothing. A broken coins page has the file set aside, yet "kept" is
// still read from the intact prefs table.
INSTANTIATE_TEST_SUITE_P(
    Storage, OddStoreTest,
    ::testing::Values(
        OddStore{"NotADatabase",
                 [](const fs::path& f) { std::ofstream(f / "prefs.db") << "this is not a database"; }, true, false},
        OddStore{"EmptyFile", [](const fs::path& f) { std::ofstream(f / "prefs.db"); }, false, false},
        OddStore{"ForeignTables",
                 [](const fs::path& f) { Exec(f / "prefs.db", "CREATE TABLE prefs (name TEXT, data BLOB)"); }, true,
                 false},
        OddStore{"BrokenPageOfAnotherTable",
                 [](const fs::path& f) {
                   SeedStore(f);
                   BreakCoinsPage(f / "prefs.db");
                 },
                 true, true},
        OddStore{"Folder",
                 [](const fs::path& f) {
                   // The folder has something in it, so it cannot be removed like an empty one or
                   // replaced by a file; it has to be moved whole.
                   fs::create_directories(f / "prefs.db" / "inside");
                 },
                 true, false},
        OddStore{"LinkLoop", [](const fs::path& f) { fs::create_symlink(f / "prefs.db", f / "prefs.db"); }, true,
                 false},
        OddStore{"LinkToNothing", [](const fs::path& f) { fs::create_symlink(f / "gone.db", f / "prefs.db"); }, true,
                 false},
        OddStore{"Pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "prefs.db").c_str(), 0644), 0); }, true,
                 false},
        OddStore{"LinkToAHealthyStore",
                 [](const fs::path& f) {
                   fs::create_directories(f / "real");
                   SeedStore(f / "real");
                   // A link that leads to a healthy store is followed and left in place, unlike
                   // the loop and the dangling link.
                   fs::create_symlink(f / "real" / "prefs.db", f / "prefs.db");
                 },
                 false, true}),
    [](const ::testing::TestParamInfo<OddStore>& info) { return std::string(info.param.name); });

// A row whose key is NULL cannot be looked up. Such rows move to a table of their own inside the
// database, and the file itself stays in use.
TEST(Storage, RowsWithoutAKeyAreSetAsideAndTheRestIsRead) {
  testing::TempFolder folder;
  SeedStore(folder.path());
  const fs::path file = folder.path() / Storage::kFileName;
  Exec(file, "INSERT INTO prefs VALUES (NULL, 0, 1); INSERT INTO prefs VALUES (NULL, 2, 'x');");
  Log log;
  log.SetCapture(true);
  auto storage = Storage::Open(folder.path(), log, 0);
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->prefs().GetInt("kept"), 3);
  EXPECT_EQ(storage->coins().GetCoins(), 42);
  // Two rows, one line: the rows are counted in the message, not reported one by one.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("2 values without a key"), std::string::npos) << log.Lines()[0];
  storage.reset();
  OtherReader other(file);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(other.db, "SELECT (SELECT count(*) FROM prefs_set_aside), (SELECT count(*) FROM prefs)", -1, &s,
                     nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  // Both keyless rows were moved, and the one row left in prefs is "kept".
  EXPECT_EQ(sqlite3_column_int(s, 0), 2);
  EXPECT_EQ(sqlite3_column_int(s, 1), 1);
  sqlite3_finalize(s);
}

// Trouble that is not damage leaves a healthy prefs.db where and as it is: it is
// read, nothing of the run is saved, the player is told, and another start adds
// no second copy.
struct Obstacle {
  const char* name;
  // Runs after the store has been seeded and closed, so the obstacle meets a healthy file.
  std::function<void(const fs::path& folder, FaultyDisk& disk)> make;
  // Undoes make so that the folder can be checked and opened normally. Disk faults are lifted by
  // the test itself, so their cases have nothing to do here.
  std::function<void(const fs::path& folder, FaultyDisk& disk)> clear;
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }
class ObstacleTest : public ::testing::TestWithParam<Obstacle> {};

// The counterpart of the odd stores: the file is fine and its surroundings are not, so moving it
// aside would cost the player a good save.
TEST_P(ObstacleTest, KeepsTheFileInPlaceReadsItAndSavesNothing) {
  testing::TempFolder folder;
  SeedStore(folder.path());
  const fs::path file = folder.path() / Storage::kFileName;
  const std::string before = ReadAll(file);
  FaultyDisk disk;
  GetParam().make(folder.path(), disk);
  Log log;
  log.SetCapture(true);
  // Repeated starts would reveal a copy added at each start, or a 4 from an earlier round that had
  // been saved after all.
  for (int start = 0; start < 3; ++start) {
    auto storage = Storage::Open(folder.path(), log, 0);
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->prefs().GetInt("kept"), 3) << "start " << start;
    EXPECT_EQ(storage->coins().GetCoins(), 42);
    storage->prefs().SetInt("kept", 4);
    EXPECT_FALSE(storage->Commit());
    // The notice is handed out by the first call and is gone for the second. Each start has its
    // own Storage, so each one tells the player again.
    EXPECT_TRUE(storage->TakeSaveFailureNotice());
    EXPECT_FALSE(storage->TakeSaveFailureNotice()) << "once until saving works again";
  }
  disk.Set(FaultyDisk::Fault::None);
  GetParam().clear(folder.path(), disk);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
  }
  // The file must be unchanged byte for byte, not merely hold the same values.
  EXPECT_EQ(ReadAll(file), before);
  auto storage = Storage::Open(folder.path(), log, 0);
  EXPECT_TRUE(storage->writable());
  EXPECT_EQ(storage->prefs().GetInt("kept"), 3);
}

// prefs.db-wal and prefs.db-shm are the names SQLite uses beside a database in write-ahead mode,
// so a folder there blocks those files while prefs.db stays intact. The folders are empty, which
// lets fs::remove delete them.
INSTANTIATE_TEST_SUITE_P(
    Storage, ObstacleTest,
    ::testing::Values(
        Obstacle{"WalIsAFolder", [](const fs::path& f, FaultyDisk&) { fs::create_directory(f / "prefs.db-wal"); },
                 [](const fs::path& f, FaultyDisk&) { fs::remove(f / "prefs.db-wal"); }},
        Obstacle{"ShmIsAFolder", [](const fs::path& f, FaultyDisk&) { fs::create_directory(f / "prefs.db-shm"); },
                 [](const fs::path& f, FaultyDisk&) { fs::remove(f / "prefs.db-shm"); }},
        Obstacle{"DiskIoError", [](const fs::path&, FaultyDisk& d) { d.Set(FaultyDisk::Fault::IoError); },
                 [](const fs::path&, FaultyDisk&) {}},
        Obstacle{"DiskFull", [](const fs::path&, FaultyDisk& d) { d.Set(FaultyDisk::Fault::Full); },
                 [](const fs::path&, FaultyDisk&) {}}),
    [](const ::testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

// The log and the player's notice follow different rules: the log gets a line for each new kind of
// failure, while the notice is renewed once a save has worked in between.
TEST(Storage, FailingSavesAreLoggedOncePerKindAndToldOnceUntilSavingWorksAgain) {
  testing::TempFolder folder;
  FaultyDisk disk;
  Log log;
  log.SetCapture(true);
  auto storage = Storage::Open(folder.path(), log, 0);
  ASSERT_TRUE(storage->Commit());
  // Stops before the reason, so counting lines with this prefix adds up failures of different
  // kinds.
  const std::string failed = "Saving to " + storage->file().string() + " failed: ";

  disk.Set(FaultyDisk::Fault::Full);
  // Many failing frames in a row must not flood the log: 200 failures, one line.
  for (int frame = 0; frame < 200; ++frame) {
    storage->prefs().SetInt("frame", frame);
    EXPECT_FALSE(storage->Commit());
  }
  EXPECT_EQ(storage->prefs().GetInt("frame"), 199) << "the game goes on from memory";
  EXPECT_EQ(CountLinesStartingWith(log, failed), 1);
  EXPECT_TRUE(storage->TakeSaveFailureNotice());
  EXPECT_FALSE(storage->TakeSaveFailureNotice());

  disk.Set(FaultyDisk::Fault::None);
  // Nothing new was set, yet this commit has work to do: it writes the changes left pending by the
  // failed ones.
  EXPECT_TRUE(storage->Commit());
  EXPECT_FALSE(storage->failing());
  EXPECT_TRUE(log.Contains("Saving to " + storage->file().string() + " works again."));
  EXPECT_FALSE(storage->TakeSaveFailureNotice());

  disk.Set(FaultyDisk::Fault::Full);
  storage->prefs().SetInt("frame", 200);
  EXPECT_FALSE(storage->Commit());
  EXPECT_TRUE(storage->TakeSaveFailureNotice()) << "told again after saving had worked";
  EXPECT_EQ(CountLinesStartingWith(log, failed), 1) << "the same kind is not logged twice";
  disk.Set(FaultyDisk::Fault::IoError);
  EXPECT_FALSE(storage->Commit());
  EXPECT_EQ(CountLinesStartingWith(log, failed), 2) << "a new kind is";
  // Saving has not worked since the notice was taken above, so a new kind of failure does not
  // bring it back.
  EXPECT_FALSE(storage->TakeSaveFailureNotice());

  disk.Set(FaultyDisk::Fault::None);
  EXPECT_TRUE(storage->Commit());
  storage.reset();
  storage = Storage::Open(folder.path(), log, 0);
  // The 200 was set before two failed commits and reached the disk with the first one that worked.
  EXPECT_EQ(storage->prefs().GetInt("frame"), 200);
}

// ---- stored files ----

std::vector<StoredFileKind> KeptFiles() {
  // Pairs each file name the store may write with a test of its bytes. league.prog passes when the
  // bytes begin with "league:"; gone.prog has an empty function, so no test.
  return {{"league.prog", [](std::string_view bytes) { return bytes.rfind("league:", 0) == 0; }},
          {"gone.prog", {}}};
}

// Order matters here: if the file were written first and the commit then failed, it would say a
// reward was taken that the player never got.
TEST(StoredFiles, TheFileIsWrittenOnlyAfterItsBytesAndTheFramesOtherChangesAreCommitted) {
  testing::TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 0, KeptFiles());
  const fs::path file = folder.path() / "league.prog";
  ASSERT_TRUE(storage->files().Write("league.prog", "league:first"));
  ASSERT_TRUE(storage->Commit());
  EXPECT_EQ(ReadAll(file), "league:first");

  OtherReader other(folder.path() / Storage::kFileName);
  bool ran = false;
  // The hook runs between the database commit and the file write, the moment when the coins are
  // already stored and the file still has its old bytes.
  storage->beforeFileWrite = [&] {
    ran = true;
    EXPECT_EQ(other.Coins(), "50") << "the reward is stored before the file says it was taken";
    EXPECT_EQ(ReadAll(file), "league:first");
  };
  storage->coins().AddCoins(50);
  storage->files().Write("league.prog", "league:rewarded");
  // Newer returns the bytes that are ahead of the file, and null once the file has caught up, as
  // checked after the commit.
  ASSERT_NE(storage->files().Newer("league.prog"), nullptr);
  EXPECT_EQ(*storage->files().Newer("league.prog")->bytes, "league:rewarded") << "readers see the write at once";
  ASSERT_TRUE(storage->Commit());
  // Without this, a hook that was never called would let its expectations pass unseen.
  EXPECT_TRUE(ran);
  EXPECT_EQ(ReadAll(file), "league:rewarded");
  EXPECT_EQ(storage->files().Newer("league.prog"), nullptr);
  // A finished write leaves no temporary file in the folder.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
  EXPECT_FALSE(storage->files().Write("prefs.db", "x")) << "only the kept files are written";
  EXPECT_FALSE(storage->files().Remove("brawlnova.lock"));
}

// The state a kill between the commit and the file write leaves: the rows say
// pending. The next start (whatever starts the game) writes the files first.
TEST(StoredFiles, AStartWritesOutWhatAnEarlierRunCommittedButDidNotWrite) {
  testing::TempFolder folder;
  SeedStore(folder.path());
  std::ofstream(folder.path() / "league.prog") << "league:old";
  std::ofstream(folder.path() / "gone.prog") << "still here";
  // What a writer killed halfway leaves behind. It must be cleared away and must not be taken for
  // the real file.
  std::ofstream(folder.path() / "league.prog.tmp.Ab12Cd") << "half written";
  // The columns are the name, the bytes and the pending mark. NULL bytes mean that the file is to
  // be removed, so gone.prog has to disappear.
  Exec(folder.path() / Storage::kFileName,
       "INSERT INTO files VALUES ('league.prog', CAST('league:new' AS BLOB), 1);"
       "INSERT INTO files VALUES ('gone.prog', NULL, 1);");
  Log log;
  auto storage = Storage::Open(folder.path(), log, 0, KeptFiles());
  EXPECT_EQ(ReadAll(folder.path() / "league.prog"), "league:new");
  EXPECT_FALSE(fs::exists(folder.path() / "gone.prog"));
  EXPECT_FALSE(fs::exists(folder.path() / "league.prog.tmp.Ab12Cd"));
  EXPECT_EQ(storage->files().Newer("league.prog"), nullptr);
  // The database is the one commit point: a file changed by hand since is
  // written again from the committed bytes at the next start.
  storage.reset();
  // By now the row is no longer pending, so this start has to compare or rewrite the file even
  // without the mark.
  std::ofstream(folder.path() / "league.prog", std::ios::trunc) << "league:by hand";
  storage = Storage::Open(folder.path(), log, 0, KeptFiles());
  EXPECT_EQ(ReadAll(folder.path() / "league.prog"), "league:new");
}

// Returns the first column of the first row, or -1 if the query yields none. A missing table
// therefore cannot pass for a count of 0.
int CountRows(const fs::path& file, const char* sql) {
  OtherReader other(file);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(other.db, sql, -1, &s, nullptr);
  const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
  sqlite3_finalize(s);
  return n;
}

// Rows of the stored-files table naming anything but the game's own files act
// on nothing: the database, the lock and the log stay, no file is planted, and
// the row is set aside with a log line.
struct ForeignRow {
  const char* name;
  // Pasted into the INSERT as SQL text, so it may hold expressions such as CAST or char(27).
  const char* row;         // the values of the row
  const char* untouched;   // a file of the folder that must keep its bytes, or "" (prefs.db keeps its values)
  const char* notPlanted;  // a path (from the folder) that must not appear, or ""
};

void PrintTo(const ForeignRow& row, std::ostream* out) { *out << row.name; }
class ForeignRowTest : public ::testing::TestWithParam<ForeignRow> {};

// Opens the store twice over the same foreign row: the first start has to set it aside, and the
// second must find nothing left to report.
TEST_P(ForeignRowTest, IsSetAsideAndLoggedAndTouchesNothing) {
  testing::TempFolder folder;
  SeedStore(folder.path());
  std::ofstream(folder.path() / "brawlnova.lock") << "123\n";
  std::ofstream(folder.path() / "brawlnova.log") << "a line\n";
  const fs::path db = folder.path() / Storage::kFileName;
  Exec(db, (std::string("INSERT INTO files VALUES ") + GetParam().row).c_str());
  // Tests the first character, so an empty name means there is no file to compare. Cases aimed at
  // prefs.db use that, since a working store may change its own bytes; its values are checked
  // instead.
  const std::string before = *GetParam().untouched ? ReadAll(folder.path() / GetParam().untouched) : "";
  Log log;
  log.SetCapture(true);
  for (int start = 0; start < 2; ++start) {
    auto storage = Storage::Open(folder.path(), log, 0, KeptFiles());
    ASSERT_TRUE(storage);
    EXPECT_EQ(storage->prefs().GetInt("kept"), 3) << "start " << start;
    EXPECT_EQ(storage->coins().GetCoins(), 42);
    ASSERT_TRUE(storage->Commit());
  }
  if (*GetParam().untouched) {
    // A plain true or false, so a failure prints the file's name and not its contents.
    EXPECT_TRUE(ReadAll(folder.path() / GetParam().untouched) == before) << GetParam().untouched << " changed";
  }
  if (*GetParam().notPlanted) {
    EXPECT_FALSE(fs::exists(folder.path() / GetParam().notPlanted)) << GetParam().notPlanted;
  }
  EXPECT_EQ(CountLinesStartingWith(log, "The stored files of " + db.string() + " name "), 1) << "once, not at every start";
  for (const std::string& line : log.Lines()) {
    // The name comes from the database and could carry terminal control codes, so the log must not
    // repeat the escape character as it is.
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << "no raw escape reaches the log: " << line;
  }
  EXPECT_EQ(CountRows(db, "SELECT count(*) FROM files"), 0);
  // The row has moved, not vanished.
  EXPECT_EQ(CountRows(db, "SELECT count(*) FROM files_set_aside"), 1);
}

// The names cover the database and its companions, other files of the game, paths out of and below
// the folder, and a name that merely starts with a kept one. The absolute name is looked for as
// ../brawlnova-planted, which is the same path when the test folder lies directly in /tmp.
INSTANTIATE_TEST_SUITE_P(
    StoredFiles, ForeignRowTest,
    ::testing::Values(
        ForeignRow{"RemovingTheDatabase", "('prefs.db', NULL, 1)", "", ""},
        ForeignRow{"OverwritingTheDatabase", "('prefs.db', CAST('junk' AS BLOB), 1)", "", ""},
        ForeignRow{"RemovingTheWal", "('prefs.db-wal', NULL, 1)", "", ""},
        ForeignRow{"RemovingTheLock", "('brawlnova.lock', NULL, 1)", "brawlnova.lock", ""},
        ForeignRow{"OverwritingTheLog", "('brawlnova.log', CAST('x' AS BLOB), 0)", "brawlnova.log", ""},
        ForeignRow{"PlantingAFile", "('autorun.sh', CAST('rm -rf ~' AS BLOB), 1)", "", "autorun.sh"},
        ForeignRow{"ANameWithAPath", "('../outside.prog', CAST('x' AS BLOB), 1)", "", "../outside.prog"},
        ForeignRow{"AnAbsoluteName", "('/tmp/brawlnova-planted', CAST('x' AS BLOB), 1)", "", "../brawlnova-planted"},
        ForeignRow{"AKeptNameInAFolder", "('sub/league.prog', CAST('league:x' AS BLOB), 1)", "", "sub"},
        ForeignRow{"AKeptNameAndMore", "('league.prog/../prefs.db', NULL, 1)", "", ""},
        ForeignRow{"AnEscapeInTheName", "(char(27) || ']0;owned' || char(7), CAST('x' AS BLOB), 1)", "", ""},
        ForeignRow{"ANumberForAName", "(42, CAST('x' AS BLOB), 1)", "", "42"}),
    [](const ::testing::TestParamInfo<ForeignRow>& info) { return std::string(info.param.name); });

// A file that could not be written is tried again about once a second, and at
// once when the file has new bytes.
TEST(StoredFiles, AFailedFileWaitsForItsRetryUnlessItHasNewBytes) {
  testing::TempFolder folder;
  Log log;
  auto storage = Storage::Open(folder.path(), log, 0, KeptFiles());
  const fs::path file = folder.path() / "league.prog";
  // A folder with something in it stands where the file belongs, so the file cannot be put in its
  // place.
  fs::create_directories(file / "in-the-way");
  storage->files().Write("league.prog", "league:1");
  EXPECT_FALSE(storage->Commit());
  fs::remove_all(file);

  storage->files().Write("league.prog", "league:2");
  // The obstacle is gone, but the failure was one commit ago; the new bytes are what makes the
  // store try without waiting.
  EXPECT_TRUE(storage->Commit()) << "new bytes are written at once";
  EXPECT_EQ(ReadAll(file), "league:2");

  // The file written above has to go before a folder can take its name.
  fs::remove(file);
  fs::create_directories(file / "in-the-way");
  storage->files().Write("league.prog", "league:3");
  EXPECT_FALSE(storage->Commit());
  fs::remove_all(file);
  // Starts at 1 and grows with each failed call, so if the 60th call of the loop succeeds, commits
  // is 60. The limit of 1000 ends the loop if the retry never comes.
  int commits = 1;
  while (!storage->Commit() && commits < 1000) ++commits;
  // The loop does not sleep, so the wait shows up as a number of commits. At one commit a frame
  // and 60 frames a second, a second is about 60, well inside 31 to 99.
  EXPECT_GT(commits, 30) << "without new bytes the retry waits";
  EXPECT_LT(commits, 100);
  EXPECT_EQ(ReadAll(file), "league:3");
}

}  // namespace
}  // namespace brawlnova
