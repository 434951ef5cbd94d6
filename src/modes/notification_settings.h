#pragma once
#include <string>
#include <vector>

namespace brawlnova {

class ConfigNode;

// One language's pool of reminder texts.
class NotificationMessage {
 public:
  std::string languageName = "English";
  std::vector<std::string> messages;

  // A text drawn uniformly from the pool with the global random generator.
  std::string GetRandomMessage() const;
};

// The plan of league reminders: one per delay, its text from the pool of the
// selected language.
class NotificationSettings {
 public:
  std::vector<int> notificationTimes;
  std::vector<NotificationMessage> notificationsMessages;

  // Builds the reminders for a language and logs each one.
  void BuildAndLog(int languageIndex) const;
};

// Reads notifications.json's content; fails through ConfigNode with the path
// of the bad value (a negative delay, an empty pool).
void ReadNotificationSettings(const ConfigNode& root, NotificationSettings& settings);

}  // namespace brawlnova
