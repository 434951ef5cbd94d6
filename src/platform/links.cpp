#include "platform/links.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

extern char** environ;

namespace brawlnova {

bool LinkOpener::IsAllowed(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  static const char* const allowed[] = {"http", "https", "market", "itms-apps", "itms-appss"};
  if (std::none_of(std::begin(allowed), std::end(allowed), [&](const char* s) { return scheme == s; })) return false;
  if (url.size() == colon + 1) return false;
  // An address is one argument: no spaces or control characters inside.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool LinkOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    if (log_) log_->Write("refused to open link: \"" + url + "\" is not a web or store address");
    return false;
  }
  std::vector<std::string> argv = {"xdg-open", url};
  const bool started = launcher ? launcher(argv) : SpawnDetached(argv);
  if (!started && log_) log_->Write("could not open link: " + url);
  return started;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener must not draw over the terminal front end.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // Reap the opener's process; xdg-open returns quickly after handing over.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

}  // namespace brawlnova
