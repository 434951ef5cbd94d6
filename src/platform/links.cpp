#include "platform/links.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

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
  // The grandchild runs the program; the child exits at once and is reaped here,
  // so no zombie is left. A close-on-exec pipe tells whether exec succeeded.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    if (fork() != 0) _exit(0);
    setsid();
    // The opener must not draw over the terminal front end.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(args[0], args.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  waitpid(child, &status, 0);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  return got == 0;  // closed by a successful exec
}

}  // namespace brawlnova
