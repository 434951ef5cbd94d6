#include "terminal/terminal_session.h"

#include <curses.h>

#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <string>

#include "terminal/mouse_reports.h"

namespace brawlnova {

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// The game's texts are UTF-8: use the user's locale, or C.UTF-8 when it is not UTF-8.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::string(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
}
}  // namespace

TerminalSession::TerminalSession() {
  UseUtf8Locale();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
  set_escdelay(25);  // Esc is a key of its own here, not the start of a sequence
  output_ = stdout;
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_) set_term(screen_);
  Configure();
}

TerminalSession::TerminalSession(FILE* output, FILE* input, const char* terminalType, int columns, int rows) {
  UseUtf8Locale();
  output_ = output;
  screen_ = newterm(terminalType, output, input);
  if (screen_) {
    set_term(screen_);
    resize_term(rows, columns);
  }
  Configure();
}

void TerminalSession::Configure() {
  if (!screen_) return;
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  curs_set(0);
  // The mouse reports are read here rather than by curses, whose queue of them
  // loses the order of a press and the motion that follows it in one read.
  define_key("\033[<", kSgrMouseKey);
  define_key("\033[M", kX10MouseKey);
  std::fputs(kMouseReportingOn, output_);
  std::fflush(output_);
}

TerminalSession::~TerminalSession() {
  if (!screen_) return;
  endwin();
  std::fputs(kMouseReportingOff, output_);
  std::fflush(output_);
  delscreen(screen_);
}

bool TerminalSession::Interrupted() { return interrupted != 0; }

}  // namespace brawlnova
