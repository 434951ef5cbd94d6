#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/game.h"

namespace brawlnova {

struct CommandLine {
  GameOptions game;
  bool help = false;
  bool status = false;                  // --status: print the stored state and exit
  std::optional<std::string> autoplay;  // --autoplay MODE
  bool keepData = false;                // --keep-data: keep an autoplay's scratch data folder
  bool window = false;                  // --window: play in an SDL window
  bool mute = false;                    // --mute: no sound in the window
  std::optional<std::string> replay;    // --replay FILE: play a recorded fight
  bool verify = false;                  // --verify: re-simulate the replay headless instead
  bool syncTest = false;                // --sync-test: roll the autoplay fight back at every step
  std::string error;                    // set when the arguments cannot be used
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace brawlnova
