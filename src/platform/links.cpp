/*
 * Checks a link, finds out whether the desktop has a program for its scheme, and starts xdg-open
 * on it without a shell. Open calls IsAllowed first; a store link without a handler is replaced by
 * its web page, provided something handles https. The two process helpers report through pipes:
 * DesktopSchemeHandler reads its child's standard output to the end, while SpawnDetached reads an
 * error number that is sent only when exec fails. Open therefore waits for the handler query but
 * not for the opened program.
 */
#include "platform/links.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace brawlnova {

namespace {

std::string SchemeOf(const std::string& url) {
  // Without a colon find gives npos and the whole text is taken, so IsAllowed looks for the colon
  // itself.
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

}  // namespace

bool LinkOpener::IsAllowed(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string scheme = SchemeOf(url);
  static const char* const allowed[] = {"http", "https", "market", "itms-apps", "itms-appss"};
  if (std::none_of(std::begin(allowed), std::end(allowed), [&](const char* s) { return scheme == s; })) return false;
  if (url.size() == colon + 1) return false;
  // An address is one argument: no spaces or control characters inside.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

std::string LinkOpener::StoreWebPage(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  const size_t rest = url.find("://");
  if (rest == std::string::npos) return "";
  const std::string path = url.substr(rest + 3);
  if (scheme == "market") {
    // market://details?id=..., market://search?q=...
    if (path.rfind("details?", 0) == 0) return "https://play.google.com/store/apps/" + path;
    if (path.rfind("search?", 0) == 0) return "https://play.google.com/store/" + path;
    return "";
  }
  if (scheme == "itms-apps" || scheme == "itms-appss") return "https://" + path;
  return "";
}

bool LinkOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    if (log_) log_->Write("refused to open link: \"" + url + "\" is not a web or store address");
    return false;
  }
  const auto handlerOf = [this](const std::string& scheme) {
    return schemeHandler ? schemeHandler(scheme) : DesktopSchemeHandler(scheme);
  };
  std::string target = url;
  // Three outcomes: no value when the desktop cannot be asked, an empty string when nothing
  // handles the scheme, otherwise the handler's name.
  const std::optional<std::string> handler = handlerOf(SchemeOf(url));
  // Without a way to ask, the opener is tried as it is.
  if (handler && handler->empty()) {
    const std::string page = StoreWebPage(url);
    // A link that is not a store's has no page, so it skips the second query and is refused below.
    const std::optional<std::string> browser = page.empty() ? std::nullopt : handlerOf("https");
    if (!browser || browser->empty()) {
      if (log_) log_->Write("could not open link: nothing on this desktop opens " + url);
      return false;
    }
    target = page;
  }
  std::vector<std::string> argv = {"xdg-open", target};
  const bool started = launcher ? launcher(argv) : SpawnDetached(argv);
  if (!started && log_) log_->Write("could not open link: " + target);
  return started;
}

std::optional<std::string> DesktopSchemeHandler(const std::string& scheme) {
  int out[2];
  // Both ends close on exec, but the copy dup2 puts on standard output does not inherit the flag
  // and stays open for xdg-mime.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  const std::string mime = "x-scheme-handler/" + scheme;
  const char* args[] = {"xdg-mime", "query", "default", mime.c_str(), nullptr};
  const pid_t child = fork();
  if (child < 0) {
    close(out[0]);
    close(out[1]);
    return std::nullopt;
  }
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(args[0], const_cast<char* const*>(args));
    // Leaves without running the exit handlers or flushing the stdio buffers copied from the game.
    _exit(127);
  }
  // The parent's write end must be closed, or the read loop would never see the end of the output.
  close(out[1]);
  std::string answer;
  char buffer[256];
  for (;;) {
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got > 0) answer.append(buffer, static_cast<size_t>(got));
    else if (got == 0 || errno != EINTR) break;
  }
  close(out[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Other exit codes still count as an answer, so a query that prints nothing returns an empty
  // string, meaning no handler.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;  // no xdg-mime
  while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back()))) answer.pop_back();
  return answer;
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
    // A session of its own takes the program off the game's terminal, so Ctrl-C there does not
    // reach it.
    setsid();
    // The opener must not draw over the terminal front end.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    // Success closes the write end of report and the parent reads 0 bytes; a missing program
    // instead sends ENOENT, and the parent's read returns its size.
    execvp(args[0], args.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  // Needed before the read below, which would otherwise wait forever on the parent's own write
  // end.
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
