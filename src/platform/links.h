#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brawlnova {

class Log;

// Opens web and store links with the desktop's opener. The address is passed as
// one argument to `xdg-open`, never through a shell, and only web and store
// addresses are accepted. A desktop seldom has a store app: a store address goes
// to the store's web page then, and a link nothing on the desktop handles is not
// opened at all, so the caller can say so.
class LinkOpener {
 public:
  explicit LinkOpener(Log* log = nullptr) : log_(log) {}
  // Replaces the launcher (tests record the addresses instead of opening them).
  // The launcher receives the program's arguments and returns whether it started.
  std::function<bool(const std::vector<std::string>& argv)> launcher;
  // Replaces the question which program handles a scheme ("https"): its desktop
  // entry, empty for none, nothing when the desktop cannot tell.
  std::function<std::optional<std::string>(const std::string& scheme)> schemeHandler;

  // True when the address, or its store's web page, was handed to a program that handles it.
  bool Open(const std::string& url);
  // http, https or a store scheme (market, itms-apps, itms-appss), with no control characters.
  static bool IsAllowed(const std::string& url);
  // The web page of a store address (market://details?id=x, itms-apps://host/path);
  // empty for an address that is not a store's.
  static std::string StoreWebPage(const std::string& url);
  void SetLog(Log* log) { log_ = log; }

 private:
  Log* log_;
};

// Starts a program with arguments, without a shell and without waiting for it;
// false when it could not be started (for example, not installed).
bool SpawnDetached(const std::vector<std::string>& argv);
// The desktop's handler of a scheme, asked of `xdg-mime`; nothing when it is not installed.
std::optional<std::string> DesktopSchemeHandler(const std::string& scheme);

}  // namespace brawlnova
