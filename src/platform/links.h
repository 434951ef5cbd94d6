#pragma once
#include <functional>
#include <string>
#include <vector>

namespace brawlnova {

class Log;

// Opens web and store links with the desktop's opener. The address is passed as
// one argument to `xdg-open`, never through a shell, and only web and store
// addresses are accepted.
class LinkOpener {
 public:
  explicit LinkOpener(Log* log = nullptr) : log_(log) {}
  // Replaces the launcher (tests record the addresses instead of opening them).
  // The launcher receives the program's arguments and returns whether it started.
  std::function<bool(const std::vector<std::string>& argv)> launcher;

  // True when the address was handed to the opener.
  bool Open(const std::string& url);
  // http, https or a store scheme (market, itms-apps, itms-appss), with no control characters.
  static bool IsAllowed(const std::string& url);
  void SetLog(Log* log) { log_ = log; }

 private:
  Log* log_;
};

// Starts a program with arguments, without a shell and without waiting for it;
// false when it could not be started (for example, not installed).
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace brawlnova
