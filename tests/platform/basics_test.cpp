#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/data_folder.h"
#include "platform/random.h"
#include "platform/text_format.h"

namespace brawlnova {
namespace {

TEST(Random, StaysInRangeCoversItAndRepeatsFromASeed) {
  Random a(7), b(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = a.Range(10);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 10);
    ASSERT_EQ(value, b.Range(10));
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(a.Range(1), 0);
  EXPECT_EQ(a.Range(0), 0);
}

class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvironmentGuard() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DataFolder, ExplicitThenXdgThenHome) {
  EnvironmentGuard xdg("XDG_DATA_HOME"), home("HOME");
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(ResolveDataFolder(std::filesystem::path("/mine")), "/mine");
  EXPECT_EQ(ResolveDataFolder(std::nullopt), "/x/data/brawlnova");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(ResolveDataFolder(std::nullopt), "/home/player/.local/share/brawlnova");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ResolveDataFolder(std::nullopt), "/home/player/.local/share/brawlnova");
}

TEST(TextFormat, NumbersAndFlagsReadAsTheGameWritesThem) {
  EXPECT_EQ(FormatNumber(52.5), "52.5");
  EXPECT_EQ(FormatNumber(105.0), "105");
  EXPECT_EQ(FormatNumber(0.1), "0.1");
  EXPECT_EQ(FormatNumber(4.3f), "4.3");
  EXPECT_EQ(FormatNumber(-3), "-3");
  EXPECT_STREQ(FormatBool(true), "True");
  EXPECT_STREQ(FormatBool(false), "False");
}

}  // namespace
}  // namespace brawlnova
