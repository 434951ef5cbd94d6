/*
 * Runs the game inside an SDL window and plays its sound. RunWindow starts SDL and the font
 * library, loads fonts and pictures, then repeats one cycle: translate SDL's events into engine
 * input, run a frame, build and paint the draw list, and pass the frame's sounds to WindowAudio.
 * The synthesizer is shared between this loop and SDL's audio callback, so the loop changes it
 * only under the device lock. Teardown order matters too: audio, painter and fonts go before the
 * renderer, the window and the libraries they rely on.
 */
#include "window/window_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include <thread>

#include "draw_list/draw_list_builder.h"
#include "draw_list/picture_book.h"
#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"
#include "platform/asset_files.h"
#include "window/sdl_painter.h"
#include "window/synth.h"
#include "window/window_input.h"

namespace brawlnova {

namespace {

// Standard error sent to /dev/null while it lives: the sound libraries SDL tries
// write their own lines there when the machine has no sound device.
class QuietStandardError {
 public:
  // Flushes first so that text already buffered still reaches the real standard error. The
  // redirection applies to the whole process, so lines from other threads are dropped as well
  // while the object lives.
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the old descriptor was saved; otherwise there would be nothing to go back
    // to. The duplicate at the standard error number stays open after the extra descriptor is
    // closed.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    // Pushes out what was buffered during the quiet time while the descriptor still points at
    // /dev/null; otherwise it would appear after the restore.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// The game's sound requests and settings, played through SDL's audio device.
class WindowAudio {
 public:
  // Leaves device_ at 0 when muted or when opening fails, and the other methods take that as "no
  // sound". A missing device is reported but does not stop the game.
  WindowAudio(bool mute, const std::string& configFolder) {
    if (mute) return;
    std::string failure;
    {
      // The inner block restores standard error before the message below is written, so that line
      // is seen.
      QuietStandardError quiet;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
      } else {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &WindowAudio::Fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The last argument allows no format changes: SDL converts for the hardware, so Fill can
        // rely on mono floats at 44100 Hz, the rate Synth defaults to.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) failure = SDL_GetError();
      }
    }
    if (device_ == 0) {
      // One line instead of the sound libraries' own.
      std::cerr << "brawlnova: no sound device, playing without sound" << (failure.empty() ? "" : " (" + failure + ")")
                << "\n";
      return;
    }
    std::string error;
    if (!synth_.Load(AssetFiles::TextOf(configFolder, "sounds.json"), error)) std::cerr << "brawlnova: " << error << "\n";
    // A device opens paused. Loading before this call means the callback does not run while the
    // effects are being read, so Load needs no lock.
    SDL_PauseAudioDevice(device_, 0);
  }
  // Closing the device ends the callback before synth_, which Fill reads, is destroyed.
  ~WindowAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
  }
  bool open() const { return device_ != 0; }

  // Follows the game's music and sounds of the frame, the options' settings and the fight's hits.
  void Update(Game& game, const std::vector<DrawListBuilder::Hit>& hits) {
    if (!device_) return;
    AudioRequests& audio = game.screens.audio;
    PreferencesStore& prefs = game.storage->prefs();
    // A preference that was never stored counts as enabled, and a missing volume as 1, so a new
    // player hears everything. Disabling a channel just sets its volume to 0.
    const auto enabled = [&prefs](const char* key) { return !prefs.HasKey(key) || prefs.GetInt(key) != 0; };
    const auto volume = [&prefs](const char* key) { return prefs.HasKey(key) ? prefs.GetFloat(key) : 1.0f; };
    const float music = enabled(kMusicEnabledKey) ? volume(kMusicVolumeKey) : 0.0f;
    const float sounds = enabled(kSoundsEnabledKey) ? volume(kSoundsVolumeKey) : 0.0f;
    const int coins = game.storage->coins().GetCoins();
    SDL_LockAudioDevice(device_);
    synth_.SetVolumes(music, sounds);
    synth_.SetMusic(audio.music);
    // Stopping comes before the new effects are started, so a stop request does not cut off sounds
    // asked for in the same frame.
    if (audio.stopCount != stopCount_) {
      stopCount_ = audio.stopCount;
      synth_.StopEffects();
    }
    // The effects asked for since the last frame are the newest of the kept list.
    const size_t fresh = static_cast<size_t>(std::min<long long>(audio.played - played_, static_cast<long long>(audio.sounds.size())));
    for (size_t i = audio.sounds.size() - fresh; i < audio.sounds.size(); ++i) synth_.Play(audio.sounds[i]);
    played_ = audio.played;
    // The order of the tests sets the priority: a knock-out wins over a block, and a block over a
    // heavy hit, so each hit starts one effect.
    for (const auto& hit : hits) synth_.Play(hit.knockOut ? "knock_out" : hit.blocked ? "guard" : hit.heavy ? "hit_heavy" : "hit");
    // Only a rise makes a sound: 100 to 150 plays it once, spending plays nothing. The starting
    // value of -1 keeps the first frame from treating the saved balance as a gain.
    if (coins > coins_ && coins_ >= 0) synth_.Play("coins");
    coins_ = coins;
    SDL_UnlockAudioDevice(device_);
  }

 private:
  // Runs on SDL's audio thread, with the device lock held by SDL. The length arrives in bytes:
  // 4096 bytes are 1024 mono samples.
  static void Fill(void* self, Uint8* stream, int bytes) {
    static_cast<WindowAudio*>(self)->synth_.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
  }
  SDL_AudioDeviceID device_ = 0;
  Synth synth_;
  long long played_ = 0;
  int stopCount_ = 0;
  int coins_ = -1;
};

void SaveScreenshot(SDL_Renderer* renderer, int width, int height, int& counter) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return;
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0) {
    const char* dir = std::getenv("BRAWLNOVA_SCREENSHOT_DIR");
    char name[32];
    // The counter rises before it is used, so the first picture is brawlnova-001.png. An unset or
    // empty folder variable means the current directory.
    std::snprintf(name, sizeof name, "brawlnova-%03d.png", ++counter);
    const std::filesystem::path path = std::filesystem::path(dir && *dir ? dir : ".") / name;
    if (IMG_SavePNG(shot, path.string().c_str()) == 0) std::cerr << "brawlnova: screenshot " << path.string() << "\n";
  }
  SDL_FreeSurface(shot);
}

}  // namespace

bool WindowDisplayAvailable(std::string& reason) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // Any one of the three variables is enough to go on, so naming a video driver works without a
  // display server. An empty value counts as unset.
  if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
    reason = "no display";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

int RunWindow(Game& game, const WindowOptions& options) {
  // Audio is left out here and started by WindowAudio, so a machine without sound can still open
  // the window.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::cerr << "brawlnova: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  if (TTF_Init() != 0) {
    std::cerr << "brawlnova: cannot start the font library: " << TTF_GetError() << "\n";
    SDL_Quit();
    return 1;
  }
  int code = 0;
  {
    FontSet fonts;
    std::string error;
    PictureBook book;
    std::vector<const CharacterInfo*> fighters;
    for (const auto& c : FightHub::config().characters) fighters.push_back(c.get());
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!fonts.Open(error) || !book.Load(AssetFiles::TextOf(options.configFolder, "pictures.json"), fighters, error)) {
      std::cerr << "brawlnova: " << error << "\n";
      code = 1;
    } else {
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
      window = SDL_CreateWindow("Brawlnova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
      // Falls back to software drawing when no renderer with vertical sync can be created.
      if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      if (!window || !renderer) {
        std::cerr << "brawlnova: cannot open a window: " << SDL_GetError() << "\n";
        code = 1;
      }
    }
    // The painter and the audio live in this inner block, so they are gone before the renderer is
    // destroyed.
    if (code == 0) {
      SDL_SetWindowMinimumSize(window, 480, 320);
      WindowAudio audio(options.mute, options.configFolder);
      WindowInput input;
      input.OpenPads();
      SdlPainter painter(renderer, fonts);
      DrawListBuilder builder(book, fonts.Measure());
      DrawList list;
      int screenshots = 0;
      using Clock = std::chrono::steady_clock;
      Clock::time_point last = Clock::now();
      const double frameSeconds = 1.0 / 60.0;
      bool running = true;
      bool first = true;
      while (running && !game.engine.quitRequested) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(window, &windowW, &windowH);
        // Mouse positions come in window points; the drawing is in output pixels.
        const float toPixelsX = windowW > 0 ? static_cast<float>(width) / static_cast<float>(windowW) : 1;
        const float toPixelsY = windowH > 0 ? static_cast<float>(height) / static_cast<float>(windowH) : 1;
        // Taken once before the events, so all input of one frame is read with the same mode, even
        // if the fight ends in that frame.
        const bool inFight = CurrentBattleGUI() != nullptr;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          if (event.type == SDL_QUIT) running = false;
          if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) SaveScreenshot(renderer, width, height, screenshots);
          if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) running = false;
          if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            InputEvent resize;
            resize.kind = InputEvent::Kind::Resize;
            resize.x = static_cast<float>(width);
            resize.y = static_cast<float>(height);
            game.engine.PushInput(resize);
          }
          for (InputEvent e : input.Translate(event, width, height, inFight)) {
            if (e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerUp ||
                e.kind == InputEvent::Kind::Drag) {
              // Only mouse positions need scaling; Translate already places touches in output
              // pixels. A window 1280 points wide with 2560 output pixels gives a factor of 2, so
              // a click at 100 becomes 200.
              if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEMOTION) {
                e.x *= toPixelsX;
                e.y *= toPixelsY;
              }
            }
            game.engine.PushInput(e);
          }
        }
        for (const InputEvent& e : input.Frame(inFight)) game.engine.PushInput(e);
        const Clock::time_point now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // The first pass has no earlier frame to measure from, so it counts as exactly one
        // sixtieth of a second.
        if (first) elapsed = frameSeconds;
        elapsed = std::min(elapsed, 0.25);  // after a stall, do not rush through the missed time
        game.engine.screenWidth = static_cast<float>(width);
        game.engine.screenHeight = static_cast<float>(height);
        game.engine.RunFrame(elapsed);
        builder.Build(game.engine, static_cast<float>(width), static_cast<float>(height), elapsed, list);
        painter.Paint(list);
        SDL_RenderPresent(renderer);
        if (first && std::getenv("BRAWLNOVA_REPORT_FIRST_FRAME")) std::cerr << "brawlnova: first frame drawn\n";
        first = false;
        // Comes after Build, which fills in the hits, and after RunFrame, so sounds asked for in
        // this frame start now.
        audio.Update(game, builder.hits());
        // Measured from the frame's start, so 5 ms of work leaves about 11.7 ms of sleep. If the
        // work or vertical sync already took longer, the call returns at once and the lost time is
        // not made up.
        const auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
        std::this_thread::sleep_until(next);
      }
      input.ClosePads();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  TTF_Quit();
  SDL_Quit();
  return code;
}

}  // namespace brawlnova
