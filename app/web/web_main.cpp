// The game in the browser: the page's JavaScript calls these functions once per
// animation frame. Each frame runs the engine, builds the same draw list the
// window paints and hands it to the page as a list of paint commands; pictures
// are rasterised here by the window's own code, once per name, size and tint.
#include <emscripten.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bridge/global_info.h"
#include "draw_list/draw_list_builder.h"
#include "draw_list/picture_book.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/move_info.h"
#include "framework/screen_hub.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"
#include "game/boot.h"
#include "platform/asset_files.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "status.h"
#include "web/web_input.h"
#include "web/web_paint.h"
#include "window/synth.h"

// clang-format off
EM_JS(float, bn_js_measure, (const char* text, int length, float size, int bold), {
  return Module.brawlnovaMeasure(UTF8ToString(text, length), size, bold);
});
EM_JS(void, bn_js_open_link, (const char* url), {
  Module.brawlnovaOpenLink(UTF8ToString(url));
});
EM_JS(void, bn_js_language, (const char* name), {
  Module.brawlnovaLanguage(UTF8ToString(name));
});
// clang-format on

namespace brawlnova {
namespace {

struct WebApp {
  std::unique_ptr<Game> game;
  PictureBook book;
  std::unique_ptr<DrawListBuilder> builder;
  std::unique_ptr<WebPainter> painter;
  DrawList list;
  HeldKeys keys;
  TouchRouter touches;
  PadInput pad;
  Synth synth{44100};
  std::vector<float> samples;
  long long played = 0;
  int stopCount = 0;
  int coins = -1;
  std::string movesStarted;  // player 1's moves as the fight started them, one a line (for the page's tests)
  std::unordered_map<std::string, float> widths;
  int width = 0, height = 0;
  std::string toldLanguage;  // the player's chosen language as last told to the page
  std::string error;
  double lastPaintMs = 0;
};

WebApp* app = nullptr;

std::string AssetText(const std::string& name) {
  const AssetFiles embedded = AssetFiles::Embedded();
  const std::string* text = embedded.Find(name);
  return text ? *text : std::string();
}

bool InFight() { return app && app->game && CurrentBattleGUI() != nullptr; }

void Push(const std::vector<InputEvent>& events) {
  if (!app || !app->game) return;
  for (const InputEvent& e : events) app->game->engine.PushInput(e);
}

float Measure(const std::string& text, float size, bool bold) {
  // Sizes are whole pixels, as the painter draws them.
  const int whole = std::max(1, static_cast<int>(size));
  std::string key = std::to_string(whole) + (bold ? "b" : "r") + text;
  auto it = app->widths.find(key);
  if (it != app->widths.end()) return it->second;
  if (app->widths.size() > 20000) app->widths.clear();
  const float w = bn_js_measure(text.data(), static_cast<int>(text.size()), static_cast<float>(whole), bold ? 1 : 0);
  app->widths.emplace(std::move(key), w);
  return w;
}

// The music's and the effects' volumes the settings ask for: 0 for one switched off.
std::pair<float, float> Volumes() {
  PreferencesStore& prefs = app->game->storage->prefs();
  const auto enabled = [&prefs](const char* key) { return !prefs.HasKey(key) || prefs.GetInt(key) != 0; };
  const auto volume = [&prefs](const char* key) { return prefs.HasKey(key) ? prefs.GetFloat(key) : 1.0f; };
  return {enabled(kMusicEnabledKey) ? volume(kMusicVolumeKey) : 0.0f,
          enabled(kSoundsEnabledKey) ? volume(kSoundsVolumeKey) : 0.0f};
}

// The game's music and effects of the frame, as the window plays them, and the settings' volumes.
void FollowSound() {
  Game& game = *app->game;
  AudioRequests& audio = game.screens.audio;
  const auto [music, effects] = Volumes();
  app->synth.SetVolumes(music, effects);
  app->synth.SetMusic(audio.music);
  if (audio.stopCount != app->stopCount) {
    app->stopCount = audio.stopCount;
    app->synth.StopEffects();
  }
  const size_t fresh = static_cast<size_t>(
      std::min<long long>(audio.played - app->played, static_cast<long long>(audio.sounds.size())));
  for (size_t i = audio.sounds.size() - fresh; i < audio.sounds.size(); ++i) app->synth.Play(audio.sounds[i]);
  app->played = audio.played;
  for (const auto& hit : app->builder->hits())
    app->synth.Play(hit.knockOut ? "knock_out" : hit.blocked ? "guard" : hit.heavy ? "hit_heavy" : "hit");
  const int coins = game.storage->coins().GetCoins();
  if (coins > app->coins && app->coins >= 0) app->synth.Play("coins");
  app->coins = coins;
}

// The page shows its own pages (loading, turn the phone, a second tab) in the player's
// chosen language: it is told of each choice, the first start's or the options'.
void TellLanguage() {
  const std::string chosen = app->game->storage->prefs().GetString(FightHub::kLanguageKey);
  if (chosen == app->toldLanguage) return;
  app->toldLanguage = chosen;
  if (!chosen.empty()) bn_js_language(chosen.c_str());
}

}  // namespace
}  // namespace brawlnova

using namespace brawlnova;

namespace {
float found_[4];
}  // namespace

extern "C" {

// Boots the game on the data folder (already loaded from the browser's storage).
// 0 when it runs; otherwise bn_error() says why.
EMSCRIPTEN_KEEPALIVE int bn_boot(const char* dataFolder, double seed) {
  app = new WebApp;
  GameOptions options;
  options.dataFolder = std::string(dataFolder);
  options.consentScene = true;
  if (seed >= 0) options.seed = static_cast<std::uint64_t>(seed);
  app->game = BootGame(options, app->error);
  if (!app->game) return 1;
  app->game->hooks.moveStart.push_back([](int player, const MoveInfo& move) {
    if (player == 1 && app->movesStarted.size() < 4096) app->movesStarted += move.moveName + "\n";
  });
  // Links open in a new tab of the browser, store addresses as their web pages.
  LinkOpener& links = app->game->screens.links;
  links.schemeHandler = [](const std::string& scheme) -> std::optional<std::string> {
    return scheme == "http" || scheme == "https" ? std::optional<std::string>("browser") : std::optional<std::string>("");
  };
  links.launcher = [](const std::vector<std::string>& argv) {
    if (argv.size() < 2) return false;
    bn_js_open_link(argv[1].c_str());
    return true;
  };
  std::vector<const CharacterInfo*> fighters;
  for (const auto& c : FightHub::config().characters) fighters.push_back(c.get());
  if (!app->book.Load(AssetText("pictures.json"), fighters, app->error)) return 1;
  std::string soundError;
  app->synth.Load(AssetText("sounds.json"), soundError);
  app->builder = std::make_unique<DrawListBuilder>(
      app->book, [](const std::string& s, float size, bool bold) { return Measure(s, size, bold); });
  app->painter = std::make_unique<WebPainter>(
      [](const std::string& s, float size, bool bold) { return Measure(s, size, bold); });
  app->touches.onControl = [](float x, float y) {
    EventSystem* events = app->game->engine.eventSystem;
    if (!events) return false;
    events->Layout();
    return events->HitTest(x, y) != nullptr;
  };
  return 0;
}

EMSCRIPTEN_KEEPALIVE const char* bn_error() { return app ? app->error.c_str() : "not started"; }

// One frame of `seconds` on a canvas of width x height device pixels. Returns the
// number of paint commands; bn_commands() points at them.
EMSCRIPTEN_KEEPALIVE int bn_frame(double seconds, int width, int height) {
  Game& game = *app->game;
  if (width != app->width || height != app->height) {
    app->width = width;
    app->height = height;
    InputEvent resize;
    resize.kind = InputEvent::Kind::Resize;
    resize.x = static_cast<float>(width);
    resize.y = static_cast<float>(height);
    game.engine.PushInput(resize);
  }
  Push(app->keys.Frame(InFight()));
  Push(app->pad.Frame(InFight()));
  game.engine.screenWidth = static_cast<float>(width);
  game.engine.screenHeight = static_cast<float>(height);
  game.engine.RunFrame(std::min(seconds, 0.25));
  app->builder->Build(game.engine, static_cast<float>(width), static_cast<float>(height), seconds, app->list);
  FollowSound();
  TellLanguage();
  return app->painter->Encode(app->list);
}

EMSCRIPTEN_KEEPALIVE const float* bn_commands() { return app->painter->commands(); }
EMSCRIPTEN_KEEPALIVE const char* bn_string(int index) { return app->painter->String(index).data(); }
EMSCRIPTEN_KEEPALIVE int bn_string_length(int index) { return static_cast<int>(app->painter->String(index).size()); }
// Pictures the last frame needs that the page has not got yet, and those it may drop.
EMSCRIPTEN_KEEPALIVE int bn_new_pictures() { return app->painter->NewPictures(); }
EMSCRIPTEN_KEEPALIVE int bn_picture_id(int i) { return app->painter->NewPicture(i).id; }
EMSCRIPTEN_KEEPALIVE int bn_picture_width(int i) { return app->painter->NewPicture(i).width; }
EMSCRIPTEN_KEEPALIVE int bn_picture_height(int i) { return app->painter->NewPicture(i).height; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* bn_picture_pixels(int i) { return app->painter->NewPicture(i).rgba.data(); }
EMSCRIPTEN_KEEPALIVE int bn_dropped_pictures() { return static_cast<int>(app->painter->dropped().size()); }
EMSCRIPTEN_KEEPALIVE int bn_dropped_picture(int i) { return app->painter->dropped()[static_cast<size_t>(i)]; }

EMSCRIPTEN_KEEPALIVE int bn_in_fight() { return InFight() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int bn_quit_requested() { return app->game->engine.quitRequested ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void bn_key(const char* code, int down, int repeat) {
  Push(down ? app->keys.Down(code, repeat != 0, InFight()) : app->keys.Up(code, InFight()));
}
EMSCRIPTEN_KEEPALIVE void bn_keys_lost() { Push(app->keys.ReleaseAll(InFight())); }

// kind: 0 down, 1 move, 2 up, 3 cancel; x and y in device pixels.
EMSCRIPTEN_KEEPALIVE void bn_pointer(int kind, int id, float x, float y) {
  switch (kind) {
    case 0: Push(app->touches.Down(id, x, y)); break;
    case 1: Push(app->touches.Move(id, x, y)); break;
    default: Push(app->touches.Up(id, x, y)); break;
  }
}

// The standard game pad's buttons and left stick, as the window reads a controller.
EMSCRIPTEN_KEEPALIVE void bn_pad_button(int button, int down) { Push(app->pad.Button(button, down != 0, InFight())); }
EMSCRIPTEN_KEEPALIVE void bn_pad_axis(int axis, float value) { Push(app->pad.Axis(axis, value, InFight())); }

// Whether the settings let anything be heard (music or effects on, above nothing): the
// page keeps the browser's sound off otherwise.
EMSCRIPTEN_KEEPALIVE int bn_sound_on() {
  const auto [music, effects] = Volumes();
  return music > 0 || effects > 0 ? 1 : 0;
}

// The page went out of view (hidden, or held upright): a fight under way pauses, a
// replay holds still, so nothing goes on that the player cannot follow.
EMSCRIPTEN_KEEPALIVE void bn_pause_fight() {
  BattleGUI* gui = CurrentBattleGUI();
  if (!gui) return;
  if (gui->replaying()) {
    if (!gui->replayPaused()) gui->ReplayPauseCallback();
    return;
  }
  gui->PauseButtonCallback();
}
EMSCRIPTEN_KEEPALIVE int bn_paused() { return FightHub::IsGamePaused() ? 1 : 0; }

// The next `frames` samples of sound (mono, 44100 Hz).
EMSCRIPTEN_KEEPALIVE const float* bn_audio(int frames) {
  app->samples.resize(static_cast<size_t>(std::max(frames, 0)));
  if (frames > 0) app->synth.Render(app->samples.data(), frames);
  return app->samples.data();
}

// What the last frame drew for a node name (or, with byText, the first such text): its box in
// device pixels in bn_found(), for the page's tests to tap as a player would.
EMSCRIPTEN_KEEPALIVE int bn_find(const char* what, int byText) {
  const std::string wanted(what);
  bool found = false;
  DrawRect box;
  for (const DrawItem& item : app->list.items) {
    bool match = false;
    if (byText) {
      match = item.kind == DrawItem::Kind::Text && item.text == wanted;
    } else {
      for (const Node* n = item.node; n && !match; n = n->parent()) match = n->name() == wanted;
    }
    if (!match || item.rect.w <= 0 || item.rect.h <= 0) continue;
    if (!found) {
      box = item.rect;
    } else {
      const float right = std::max(box.right(), item.rect.right()), bottom = std::max(box.bottom(), item.rect.bottom());
      box.x = std::min(box.x, item.rect.x);
      box.y = std::min(box.y, item.rect.y);
      box.w = right - box.x;
      box.h = bottom - box.y;
    }
    found = true;
    if (byText) break;  // the first of the texts; a node's box covers all it drew
  }
  found_[0] = box.x;
  found_[1] = box.y;
  found_[2] = box.w;
  found_[3] = box.h;
  return found ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const float* bn_found() { return found_; }

// The texts the last frame drew, one a line (a test's failure says what was on screen).
EMSCRIPTEN_KEEPALIVE const char* bn_texts() {
  static std::string text;
  text.clear();
  for (const DrawItem& item : app->list.items)
    if (item.kind == DrawItem::Kind::Text) text += item.text + "\n";
  return text.c_str();
}

// The stored state as `brawlnova --status` prints it.
EMSCRIPTEN_KEEPALIVE const char* bn_status() {
  static std::string text;
  std::ostringstream out;
  PrintStatus(*app->game, out);
  text = out.str();
  return text.c_str();
}

// In a fight: +1 when player 1 faces right, -1 left; 0 outside a fight.
EMSCRIPTEN_KEEPALIVE int bn_facing() {
  if (!InFight()) return 0;
  const auto& spots = app->builder->fighterSpots();
  return spots[1].footX >= spots[0].footX ? 1 : -1;
}
// Where the last fight frame put the fighters: player n's foot and its height, in device pixels.
EMSCRIPTEN_KEEPALIVE float bn_fighter_x(int player) { return app->builder->fighterSpots()[player == 2 ? 1 : 0].footX; }
EMSCRIPTEN_KEEPALIVE float bn_fighter_height() { return app->builder->fighterSpots()[0].height; }
// The name of the control the menus have highlighted, "" for none.
EMSCRIPTEN_KEEPALIVE const char* bn_selected() {
  const EventSystem* events = app->game->engine.eventSystem;
  const Selectable* control = events ? events->selected() : nullptr;
  return control ? control->node().name().c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const char* bn_moves_started() { return app->movesStarted.c_str(); }
EMSCRIPTEN_KEEPALIVE int bn_joystick_held() {
  BattleGUI* gui = CurrentBattleGUI();
  return gui && gui->joystick && gui->joystick->held() ? 1 : 0;
}

// Ends the run: the stores are committed and closed (the page is going away).
EMSCRIPTEN_KEEPALIVE void bn_commit() {
  if (app && app->game) app->game->EndFrame();
}

}  // extern "C"

int main() { return 0; }
