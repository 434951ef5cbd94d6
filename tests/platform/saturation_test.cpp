/*
 * Checks that numbers too large or too small for int end at the nearest limit instead of wrapping
 * round. The arithmetic and conversion helpers are tried directly first. Then oversized values are
 * put into a closed store's database through SQLite, and the reopened store has to read them
 * clamped and keep later coin changes in range.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/saturating.h"
#include "platform/storage.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturating, ArithmeticStopsAtTheLimitsOfInt) {
  EXPECT_EQ(SaturatedAdd(kMax - 10, 100), kMax);
  EXPECT_EQ(SaturatedAdd(kMin + 10, -100), kMin);
  EXPECT_EQ(SaturatedAdd(40, -100), -60);
  EXPECT_EQ(SaturatedSubtract(kMin, 1), kMin);
  EXPECT_EQ(SaturatedSubtract(5, kMin), kMax);
  EXPECT_EQ(SaturatedMultiply(kMax / 2, 3), kMax);
  // The true product is -4,900,000,000, far below the lowest int.
  EXPECT_EQ(SaturatedMultiply(-70000, 70000), kMin);
  EXPECT_EQ(SaturatedMultiply(10, 7), 70);
  // Fractions are cut towards zero, so 28.99 gives 28 and -28.99 gives -28; NaN has no nearest
  // limit and gives 0.
  const struct {
    double value;
    int expected;
  } conversions[] = {{1e300, kMax}, {-1e300, kMin}, {2147483647.9, kMax}, {-2147483648.9, kMin},
                     {28.99, 28},   {-28.99, -28}, {std::nan(""), 0},     {std::numeric_limits<double>::infinity(), kMax}};
  for (const auto& c : conversions) EXPECT_EQ(SaturatedInt(c.value), c.expected) << c.value;
}

// Another program stored numbers beyond int in the database.
TEST(Saturating, StoredNumbersBeyondIntReadAsTheNearestLimit) {
  testing::TempFolder folder;
  Log log;
  {
    auto storage = Storage::Open(folder.path(), log, 0);
    // The rows must exist beforehand, because an UPDATE that matches no row succeeds without
    // storing anything.
    storage->coins().SetCoins(1);
    storage->prefs().SetInt("total_exp", 1);
    storage->prefs().SetInt("TotalWins", 1);
    ASSERT_TRUE(storage->Commit());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path() / Storage::kFileName).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE coins SET balance = 99999999999;"
                         "UPDATE prefs SET value = 99999999999 WHERE key = 'total_exp';"
                         "UPDATE prefs SET value = -99999999999 WHERE key = 'TotalWins';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto storage = Storage::Open(folder.path(), log, 0);
  EXPECT_EQ(storage->coins().GetCoins(), kMax);
  EXPECT_EQ(storage->prefs().GetInt("total_exp"), kMax);
  EXPECT_EQ(storage->prefs().GetInt("TotalWins"), kMin);
  storage->coins().AddCoins(900);
  EXPECT_EQ(storage->coins().GetCoins(), kMax);
  // Taking the full limit from the clamped balance leaves exactly 0, which shows that the 900
  // added before left no hidden excess.
  storage->coins().AddCoins(-kMax);
  EXPECT_EQ(storage->coins().GetCoins(), 0);
}

}  // namespace
}  // namespace brawlnova
