#include "terminal/terminal_session.h"

#include <curses.h>

#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <string>

namespace brawlnova {

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON2_PRESSED |
                                 BUTTON2_RELEASED | BUTTON2_CLICKED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                                 BUTTON3_CLICKED | BUTTON4_PRESSED | BUTTON4_RELEASED | BUTTON5_PRESSED |
                                 BUTTON5_RELEASED;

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
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_) set_term(screen_);
  Configure();
  // Presses, releases and clicks of every button: curses waits for the rest of a
  // sequence it does not report, so a release left out of the mask would hold
  // getch until the next key.
  mousemask(kMouseEvents, nullptr);
  mouseinterval(0);
}

TerminalSession::TerminalSession(FILE* output, FILE* input, const char* terminalType, int columns, int rows) {
  UseUtf8Locale();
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
}

TerminalSession::~TerminalSession() {
  if (!screen_) return;
  endwin();
  delscreen(screen_);
}

bool TerminalSession::Interrupted() { return interrupted != 0; }

}  // namespace brawlnova
