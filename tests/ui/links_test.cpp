/*
 * Starts real programs through SpawnDetached to check how arguments and failures are handled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/links.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

TEST(SpawnDetached, PassesEachArgumentUnchangedWithoutAShellAndReportsAMissingProgram) {
  testing::TempFolder folder;
  // A shell would split this name and run the second command.
  const std::filesystem::path odd = folder.path() / "a b; touch injected";
  ASSERT_TRUE(SpawnDetached({"touch", odd.string()}));
  // A true result does not mean the program has finished, so the test polls for the file for up to
  // 100 * 20 ms = 2 s.
  for (int i = 0; i < 100 && !std::filesystem::exists(odd); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(std::filesystem::exists(odd));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "injected"));
  // A shell would have created this in the working directory.
  EXPECT_FALSE(std::filesystem::exists("injected"));

  EXPECT_FALSE(SpawnDetached({"brawlnova-no-such-program"}));
  EXPECT_FALSE(SpawnDetached({}));
}

}  // namespace
}  // namespace brawlnova
