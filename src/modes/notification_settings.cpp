/*
 * Reads the reminder plan from the configuration and logs one reminder per delay, with a random
 * text from the chosen language's pool. Reading reports negative delays and empty pools, which the
 * later steps rely on not meeting.
 */
#include "modes/notification_settings.h"

#include "framework/services.h"
#include "platform/config_reader.h"

namespace brawlnova {

std::string NotificationMessage::GetRandomMessage() const {
  // An empty pool has no index to draw, so it yields an empty text.
  if (messages.empty()) return {};
  return messages[RandomRange(static_cast<int>(messages.size()))];
}

void NotificationSettings::BuildAndLog(int languageIndex) const {
  // The index is the pool's position in the configuration, not tied to languageName.
  if (languageIndex < 0 || languageIndex >= static_cast<int>(notificationsMessages.size())) {
    WriteLog("no reminder texts for language " + std::to_string(languageIndex));
    return;
  }
  const NotificationMessage& pool = notificationsMessages[languageIndex];
  for (int t : notificationTimes) {
    WriteLog("Set notification " + pool.GetRandomMessage() + " for the next " + std::to_string(t) + " secs.");
  }
}

void ReadNotificationSettings(const ConfigNode& root, NotificationSettings& settings) {
  settings.notificationTimes = root["notificationTimes"].AsInts();
  const auto times = root["notificationTimes"].Items();
  for (size_t i = 0; i < times.size(); ++i) {
    // Both lists come from the same node in the same order, so index i names the very entry to
    // report.
    if (settings.notificationTimes[i] < 0) times[i].Fail("expected a delay of 0 seconds or more");
  }
  settings.notificationsMessages.clear();
  for (const ConfigNode& node : root.Items("notificationsMessages")) {
    NotificationMessage pool;
    // Without a languageName, the default "English" stays.
    pool.languageName = node.String("languageName", pool.languageName);
    pool.messages = node["messages"].AsStrings();
    if (pool.messages.empty()) node["messages"].Fail("expected at least one message");
    settings.notificationsMessages.push_back(std::move(pool));
  }
  if (settings.notificationsMessages.empty()) root["notificationsMessages"].Fail("expected a pool per language");
}

}  // namespace brawlnova
