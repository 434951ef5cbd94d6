#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "terminal/terminal_app.h"

#include <chrono>
#include <thread>

#include "framework/game.h"
#include "framework/languages/language_options.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_view.h"

namespace brawlnova {

std::string TooSmallNotice() {
  const LanguageOptions* language = FightHub::config().selectedLanguage;
  return language ? language->terminalTooSmall : std::string();
}

int RunTerminal(Game& game, const std::filesystem::path& configFolder) {
  TerminalSession session;
  TerminalView view(game.engine, TooSmallNotice, configFolder);
  using Clock = std::chrono::steady_clock;
  // Frames at the simulation rate, at most 60 a second: a terminal gains nothing from more.
  const double frameSeconds = 1.0 / std::min(60.0, static_cast<double>(FightHub::config().fps));
  Clock::time_point last = Clock::now();
  view.Draw();
  while (!game.engine.quitRequested && !TerminalSession::Interrupted()) {
    if (!view.PollInput()) break;
    const Clock::time_point now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    if (elapsed > 0.25) elapsed = 0.25;  // after a stall, do not rush through the missed time
    game.engine.RunFrame(elapsed);
    view.Draw();
    const auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace brawlnova
