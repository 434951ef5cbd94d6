/*
 * Checks the reminder plan through the log lines it produces: for each delay, the hub draws a text
 * from the pool at the selected language index. The tests replace delays and pools in the shared
 * configuration, call the Android or iOS entry point and compare the lines.
 */
#include <gtest/gtest.h>

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using testing::GameTest;

class RemindersTest : public GameTest {
 protected:
  NotificationSettings& plan() { return FightHub::config().notificationSettings; }
  // Keeps only lines that begin with the reminder prefix, in log order, so other output doesn't
  // disturb the comparison.
  std::vector<std::string> Reminders() {
    std::vector<std::string> lines;
    for (const std::string& line : LogLines()) {
      if (line.rfind("Set notification ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(RemindersTest, TheDefaultPlanHasDelaysAndAPoolForEnglishAndSpanish) {
  EXPECT_FALSE(plan().notificationTimes.empty());
  ASSERT_EQ(plan().notificationsMessages.size(), 2u);
  // The order matters, because selectedLanguageIndex picks a pool by position.
  EXPECT_EQ(plan().notificationsMessages[0].languageName, "English");
  EXPECT_EQ(plan().notificationsMessages[1].languageName, "Spanish");
  for (const auto& pool : plan().notificationsMessages) EXPECT_FALSE(pool.messages.empty());
}

TEST_F(RemindersTest, OneLinePerDelayInOrderWithTheSelectedLanguagesText) {
  plan().notificationTimes = {60, 3600, 86400};
  // One text per pool leaves the draw no choice, so the lines can be compared exactly.
  plan().notificationsMessages = {{"English", {"Come back!"}}, {"Spanish", {"¡Vuelve!"}}};
  FightHub::config().selectedLanguageIndex = 1;
  FightHub::SetLeagueModeNotificationAndroid();
  EXPECT_EQ(Reminders(), (std::vector<std::string>{"Set notification ¡Vuelve! for the next 60 secs.",
                                                   "Set notification ¡Vuelve! for the next 3600 secs.",
                                                   "Set notification ¡Vuelve! for the next 86400 secs."}));
  ClearLog();
  plan().notificationTimes.clear();
  FightHub::SetLeagueModeNotificationIOS();
  EXPECT_TRUE(Reminders().empty());
}

TEST_F(RemindersTest, EveryDelayDrawsItsOwnText) {
  // Equal delays make the lines differ by text alone. About 67 of 200 are expected for each text,
  // so more than 30 leaves ample room for chance.
  plan().notificationTimes.assign(200, 5);
  plan().notificationsMessages = {{"English", {"a", "b", "c"}}};
  FightHub::config().selectedLanguageIndex = 0;
  FightHub::SetLeagueModeNotificationAndroid();
  std::map<std::string, int> seen;
  for (const std::string& line : Reminders()) seen[line]++;
  EXPECT_EQ(seen.size(), 3u);
  for (const auto& [line, n] : seen) EXPECT_GT(n, 30) << line;
}

TEST_F(RemindersTest, ALanguageWithoutAPoolBuildsNothing) {
  // Index 7 lies beyond the two default pools.
  FightHub::config().selectedLanguageIndex = 7;
  FightHub::SetLeagueModeNotificationAndroid();
  EXPECT_TRUE(Reminders().empty());
  EXPECT_TRUE(Logged("no reminder texts for language 7"));
}

}  // namespace
}  // namespace brawlnova
