#pragma once
#include <string>

namespace brawlnova {

class Game;

struct WindowOptions {
  bool mute = false;  // --mute: no audio device at all
  int width = 1280, height = 720;
  std::string configFolder;  // where pictures.json and sounds.json are looked for first
};

// Whether a window can be opened here; false with a reason when there is no display.
// Touches nothing but SDL's video subsystem, which it closes again.
bool WindowDisplayAvailable(std::string& reason);

// Runs the game in an SDL window until it quits or the window is closed. Returns
// the process exit code.
int RunWindow(Game& game, const WindowOptions& options);

}  // namespace brawlnova
