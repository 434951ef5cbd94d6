#pragma once
#include <cstdio>

struct screen;  // curses' SCREEN

namespace brawlnova {

// Puts the terminal into the game's mode (curses, keys, mouse, no cursor) and
// restores it when destroyed, also when the program is stopped by a signal.
// With `output` set, curses draws into that stream instead (an off-screen terminal).
class TerminalSession {
 public:
  TerminalSession();
  TerminalSession(FILE* output, FILE* input, const char* terminalType, int columns, int rows);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Whether SIGINT, SIGTERM or SIGHUP arrived.
  static bool Interrupted();

  // The codes getch gives for the start of a mouse report, in the 1006 form and in
  // the older one; the rest of the report follows as plain characters.
  static constexpr int kSgrMouseKey = 0x1000;
  static constexpr int kX10MouseKey = 0x1001;

 private:
  void Configure();
  ::screen* screen_ = nullptr;
  FILE* output_ = nullptr;
};

}  // namespace brawlnova
