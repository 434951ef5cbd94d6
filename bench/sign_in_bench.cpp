/*
 * Measures how long the terminal view takes to draw the main menu, with and without a signed-in
 * player's picture. The setup writes a PNG, points the game service at it, brings up the menu and,
 * if asked, logs in and runs frames until the picture is there. Only Draw is timed; no engine
 * frame runs between the draws.
 */
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "platform/game_service/game_service_client.h"
#include "platform/game_service/sign_in_service.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_view.h"

namespace brawlnova {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The terminal drawing the main menu at 120 x 40, signed out, or signed in with a
// 32 x 32 profile picture in half blocks beside the name.
void TerminalDrawSignIn(benchmark::State& state, bool signedIn) {
  BenchFolder folder("signed-in");
  const std::filesystem::path file = folder.path / "me.png";
  std::vector<std::uint8_t> pixels;
  // Red wraps at 256, so pixel 37 gets 259 - 256 = 3; green climbs to 1023 / 4 = 255 at the last
  // pixel.
  for (int i = 0; i < 32 * 32; ++i) {
    pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i / 4), 120, 255});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = 32;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr)) {
    state.SkipWithError("cannot write the picture");
    return;
  }
  auto game = BootBenchGame(folder.path, state);
  if (!game) return;
  game->gameService->settings().imageUrl = "file://" + file.string();
  auto& variables = FightHub::config().expAndCoinConfigs;
  variables.DisableKey(variables.selectLanguageForTheFirstTimeKey);  // the menu's buttons, not the first-start question
  FightHub::StartMainMenuScreen(0);
  for (int i = 0; i < 150; ++i) game->engine.RunFrame(kFrame);  // the menu's fade is over
  SignInService* signIn = SignInService::Live();
  if (signedIn) {
    if (!signIn) {
      state.SkipWithError("no sign-in manager");
      return;
    }
    signIn->Login();
    // The picture may take some frames to arrive; the wait gives up after 2000, about 33 seconds
    // of game time.
    for (int i = 0; i < 2000 && !signIn->GetProfilePic(); ++i) game->engine.RunFrame(kFrame);
    if (!signIn->GetProfilePic()) {
      state.SkipWithError("the picture did not arrive");
      return;
    }
  }
  FILE* out = std::fopen("/dev/null", "w");
  FILE* in = std::fopen("/dev/null", "r");
  {
    // The inner scope ends the view and the session before their streams are closed below.
    TerminalSession session(out, in, "xterm-256color", 120, 40);
    TerminalView view(game->engine);
    game->engine.RunFrame(kFrame);
    for (auto _ : state) view.Draw();
    // Fails both ways: signed in with no picture placed, or signed out with one.
    if (view.placedPictures().empty() == signedIn) state.SkipWithError("the picture is not as expected");
  }
  std::fclose(out);
  std::fclose(in);
}
BENCHMARK_CAPTURE(TerminalDrawSignIn, out, false)->Name("Frame/MainMenuDraw/SignedOut")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TerminalDrawSignIn, in, true)->Name("Frame/MainMenuDraw/SignedInWithPicture")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brawlnova
