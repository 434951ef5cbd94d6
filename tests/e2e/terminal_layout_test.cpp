#include <curses.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>
#include <set>
#include <sstream>

#include "bridge/global_info.h"
#include "progression/character_info.h"
#include "framework/fight/replay.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/screens/game_gui.h"
#include "framework/services.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"
#include "platform/ads/ad_network.h"
#include "platform/ui/widgets.h"
#include "services/gpgs_manager.h"
#include "screen_rows.h"
#include "support/game_harness.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_view.h"

namespace brawlnova {
namespace {

// Every screen template of the asset, and every panel it hides, drawn in an
// off-screen terminal at each supported size in each language; a text may not
// share cells with another, leave its box or the screen, lose a word, and no
// internal node or picture name may reach the screen. With the banner advert up,
// no control or text of a screen may lie under its strip either.
struct Size {
  int columns, rows;
};
struct LayoutCase {
  Size size;
  int language;
  bool banner = false;
};

std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
  return std::to_string(info.param.size.columns) + "x" + std::to_string(info.param.size.rows) +
         (info.param.language == 0 ? "English" : "Spanish") + (info.param.banner ? "WithBanner" : "");
}

bool Inside(const TerminalView::CellRect& inner, const TerminalView::CellRect& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Whether two boxes share a cell: a text placed beside a control does not spill out of it.
bool Meets(const TerminalView::CellRect& a, const TerminalView::CellRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string Describe(const TerminalView::PlacedText& t) { return t.path + " \"" + t.text + "\""; }

std::string PathOf(const Node& node) {
  std::string path = node.name();
  for (const Node* p = node.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// A name that reads as the program's, not the player's: with an underscore or
// joined words in mixed case.
bool LooksInternal(const std::string& name) {
  static const std::regex internal("[A-Za-z0-9]*(_[A-Za-z0-9]+)+|[a-z]+[A-Z][A-Za-z0-9]*|[A-Z][a-z0-9]+[A-Z][A-Za-z0-9]*");
  return std::regex_match(name, internal);
}

void CollectNames(const Node& node, std::set<std::string>& names) {
  names.insert(node.name());
  if (auto* image = node.GetComponent<Image>(); image && !image->sprite.empty()) names.insert(image->sprite);
  for (const auto& child : node.children()) CollectNames(*child, names);
}

// The hidden parts of a screen a player can open: inactive nodes under active ones
// that hold a picture or a control.
void CollectPanels(Node& node, std::vector<Node*>& panels) {
  for (const auto& child : node.children()) {
    if (!child->activeSelf()) {
      if (!child->GetComponentsInChildren<Selectable>(true).empty() || child->GetComponent<Image>()) {
        panels.push_back(child.get());
      }
      continue;
    }
    CollectPanels(*child, panels);
  }
}

class TerminalLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  TerminalLayoutTest()
      : h(Options()),
        out_(std::fopen("/dev/null", "w")),
        in_(std::fopen("/dev/null", "r")),
        session_(std::make_unique<TerminalSession>(out_, in_, "xterm-256color", GetParam().size.columns,
                                                   GetParam().size.rows)),
        view_(h.engine()) {
    FightHub::SetLanguage(GetParam().language);
    GlobalInfo& config = FightHub::config();
    config.expAndCoinConfigs.DisableKey(config.expAndCoinConfigs.selectLanguageForTheFirstTimeKey);
    config.InitData();
    // A league and a championship under way, so their screens have something to show.
    config.player1Character = config.characters[0].get();
    config.player2Character = config.characters[1].get();
    FightHub::SetStage(&config.stages[0]);
    EXPECT_TRUE(config.leagueMode.StartNewLeague({}));
    EXPECT_TRUE(config.championshipMode.InitPlayers());
    h.Frame();
    if (GetParam().banner) ShowBanner();
  }

  // The harness fills no advert; the banner cases fill every load and show the banner alone.
  static GameOptions Options() {
    GameOptions options;
    if (GetParam().banner) {
      options.adsFill = 1;
      options.steppedAdverts = true;
    }
    return options;
  }

  // Lets the banner's load answer and raises its events, and only those: the
  // other adverts stay loading, so none covers a screen.
  void ShowBanner() {
    AdNetwork& network = *h.game().adNetwork;
    h.RunFor(network.settings().loadLatency + 0.1);
    for (size_t i = 0; i < network.Pending().size();) {
      if (network.Pending()[i].starts_with("banner ")) network.Raise(i);
      else ++i;
    }
    h.Frames(2);  // the manager shows it, then the overlay draws it
    ASSERT_TRUE(h.IsActive("Adverts/Banner"));
  }

  // The faults of a frame with the banner up: a screen's control or text under its strip.
  void CheckBanner(std::ostringstream& faults) {
    Node* banner = h.Find("Adverts/Banner");
    if (!banner || !banner->activeInHierarchy()) {
      faults << "  the banner is not showing\n";
      return;
    }
    const std::string own = PathOf(*banner) + "/";
    const TerminalView::CellRect strip =
        view_.ToCells(banner->GetComponent<RectTransform>()->rect, banner->parent()->GetComponent<Canvas>()->scale);
    for (const auto& t : view_.placedTexts()) {
      if (t.path.starts_with(own)) continue;
      for (const TextSpan& span : t.spans) {
        if (Meets(TerminalView::CellRect{span.x0, span.y, span.x1, span.y + 1}, strip)) {
          faults << "  under the banner: " << Describe(t) << "\n";
          break;
        }
      }
    }
    for (const auto& c : view_.placedControls()) {
      if (!c.path.starts_with(own) && Meets(c.cells, strip)) faults << "  control under the banner: " << c.path << "\n";
    }
    for (const auto& picture : view_.placedPictures()) {
      if (Meets(picture.cells, strip)) faults << "  picture under the banner: " << picture.path << "\n";
    }
    // The same in screen pixels, as the window draws it, with no rounding to cells.
    const Canvas& overlay = *banner->parent()->GetComponent<Canvas>();
    const Rect& b = banner->GetComponent<RectTransform>()->rect;
    const Rect pixels{b.x * overlay.scale, b.y * overlay.scale, b.width * overlay.scale, b.height * overlay.scale};
    const Rect screen{0, 0, h.engine().screenWidth, h.engine().screenHeight};
    for (Node* root : {&h.engine().sceneRoot(), &h.engine().persistentRoot()}) {
      ControlsOverStrip(*root, banner->parent(), 1, screen, pixels, faults);
    }
  }

  // Reports each control below `node` whose rectangle, clipped by the scroll views
  // above it, reaches into the strip (screen pixels).
  static void ControlsOverStrip(const Node& node, const Node* skip, float scale, Rect clip, const Rect& strip,
                                std::ostringstream& faults) {
    if (&node == skip || !node.activeSelf() || node.destroying()) return;
    if (auto* canvas = node.GetComponent<Canvas>()) scale = canvas->scale;
    if (auto* rt = node.GetComponent<RectTransform>()) {
      const Rect r{rt->rect.x * scale, rt->rect.y * scale, rt->rect.width * scale, rt->rect.height * scale};
      const float x0 = std::max(r.x, clip.x), x1 = std::min(r.x + r.width, clip.x + clip.width);
      const float y0 = std::max(r.y, clip.y), y1 = std::min(r.y + r.height, clip.y + clip.height);
      auto* control = node.GetComponent<Selectable>();
      constexpr float kSlack = 0.01f;
      if (control && control->isActiveAndEnabled() && x1 > x0 && y1 > y0 && x0 < strip.x + strip.width &&
          strip.x < x1 && y0 < strip.y + strip.height && strip.y + kSlack < y1) {
        faults << "  control under the banner in the window: " << PathOf(node) << "\n";
      }
      if (node.GetComponent<ScrollRect>()) clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    for (const auto& child : node.children()) ControlsOverStrip(*child, skip, scale, clip, strip, faults);
  }
  ~TerminalLayoutTest() override {
    session_.reset();
    std::fclose(out_);
    std::fclose(in_);
  }

  // Draws the frame and reports every fault of its texts under the given title.
  void Check(const std::string& what) {
    view_.Draw();
    const std::string screen = ScreenText();
    const TerminalView::CellRect whole{0, 0, COLS, LINES};
    std::vector<const TerminalView::PlacedText*> shown;
    for (const auto& t : view_.placedTexts()) {
      if (!t.hidden && !t.spans.empty()) shown.push_back(&t);
    }
    std::ostringstream faults;
    for (size_t i = 0; i < shown.size(); ++i) {
      const auto& a = *shown[i];
      if (a.cut) faults << "  cut: " << Describe(a) << "\n";
      if (!Inside(a.box, whole)) faults << "  off the screen: " << Describe(a) << "\n";
      else if (Meets(a.box, a.frame) && !Inside(a.box, a.frame)) faults << "  outside its box: " << Describe(a) << "\n";
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const auto& b = *shown[j];
        bool overlap = false;
        for (const TextSpan& sa : a.spans) {
          for (const TextSpan& sb : b.spans) overlap |= sa.y == sb.y && sa.x0 < sb.x1 && sb.x0 < sa.x1;
        }
        if (overlap) faults << "  overlap: " << Describe(a) << " and " << Describe(b) << "\n";
      }
    }
    for (const auto& picture : view_.placedPictures()) {
      if (picture.hidden) continue;
      if (!Inside(picture.cells, whole)) faults << "  picture off the screen: " << picture.path << "\n";
      for (const auto* t : shown) {
        for (const TextSpan& span : t->spans) {
          if (span.y >= picture.cells.y0 && span.y < picture.cells.y1 && span.x0 < picture.cells.x1 &&
              picture.cells.x0 < span.x1) {
            faults << "  picture over a text: " << picture.path << " and " << Describe(*t) << "\n";
          }
        }
      }
      // Controls under a picture count as hidden once it is drawn: every one is checked.
      for (const auto& c : view_.placedControls()) {
        if (Meets(picture.cells, c.cells)) faults << "  picture on a control: " << picture.path << " and " << c.path << "\n";
      }
    }
    std::set<std::string> names;
    CollectNames(h.engine().sceneRoot(), names);
    for (const auto& t : FightHub::config().gameGUI.templates) names.insert(t->name);
    for (const std::string& name : names) {
      if (LooksInternal(name) && screen.find(name) != std::string::npos) faults << "  internal name: " << name << "\n";
    }
    // No text or control on a frame's border: it would break the line or be cut by it.
    // An overlay (the banner) drawn over another canvas's frame is not its content.
    const auto canvasOf = [](const std::string& path) {
      size_t end = 0;
      for (int i = 0; i < 3 && end != std::string::npos; ++i) end = path.find('/', end + 1);
      return path.substr(0, end);
    };
    for (const auto& frame : view_.placedFrames()) {
      for (const auto* t : shown) {
        if (canvasOf(t->path) != canvasOf(frame.path)) continue;
        bool on = false;
        for (const TextSpan& span : t->spans) {
          for (int x = span.x0; x < span.x1 && !on; ++x) on = frame.OnVisibleBorder(x, span.y);
        }
        if (on) faults << "  text over a frame border: " << Describe(*t) << " on " << frame.path << "\n";
      }
      for (const auto& c : view_.placedControls()) {
        if (canvasOf(c.path) != canvasOf(frame.path)) continue;
        bool on = false;
        for (int y = c.cells.y0; y < c.cells.y1 && !c.hidden && !on; ++y) {
          for (int x = c.cells.x0; x < c.cells.x1 && !on; ++x) on = frame.OnVisibleBorder(x, y);
        }
        if (on) faults << "  control over a frame border: " << c.path << " on " << frame.path << "\n";
      }
    }
    // A control shows its own texts only, and a bar (a gauge, a frame meter's cell, its
    // key) shares no cell with a text, a control or another bar.
    const auto spansMeet = [](const TerminalView::PlacedText& t, const TerminalView::CellRect& r) {
      return std::any_of(t.spans.begin(), t.spans.end(), [&](const TextSpan& span) {
        return Meets(TerminalView::CellRect{span.x0, span.y, span.x1, span.y + 1}, r);
      });
    };
    const auto under = [](const std::string& path, const std::string& owner) { return path.starts_with(owner + "/"); };
    for (const auto& c : view_.placedControls()) {
      if (c.hidden) continue;
      for (const auto* t : shown) {
        if (!under(t->path, c.path) && spansMeet(*t, c.cells)) faults << "  text on a control: " << Describe(*t) << " on " << c.path << "\n";
      }
    }
    const auto& bars = view_.placedBars();
    for (size_t i = 0; i < bars.size(); ++i) {
      const auto& bar = bars[i];
      if (bar.hidden) continue;
      for (const auto* t : shown) {
        if (spansMeet(*t, bar.cells)) faults << "  bar under a text: " << bar.path << " and " << Describe(*t) << "\n";
      }
      for (const auto& c : view_.placedControls()) {
        if (!c.hidden && !under(bar.path, c.path) && Meets(bar.cells, c.cells)) faults << "  bar on a control: " << bar.path << " and " << c.path << "\n";
      }
      for (size_t j = i + 1; j < bars.size(); ++j) {
        if (!bars[j].hidden && Meets(bar.cells, bars[j].cells)) faults << "  bars overlap: " << bar.path << " and " << bars[j].path << "\n";
      }
    }
    // A fighter in the arena shares no cell with a text or a control: its head under a
    // readout, or a text drawn over its body, hides where it stands.
    for (const auto& figure : view_.placedFigures()) {
      if (figure.hidden) continue;
      for (const TextSpan& cell : figure.spans) {
        const TerminalView::CellRect row{cell.x0, cell.y, cell.x1, cell.y + 1};
        for (const auto* t : shown) {
          if (spansMeet(*t, row)) faults << "  figure under a text: " << figure.path << " and " << Describe(*t) << "\n";
        }
        for (const auto& c : view_.placedControls()) {
          if (!c.hidden && Meets(row, c.cells)) faults << "  figure on a control: " << figure.path << " and " << c.path << "\n";
        }
      }
    }
    // Controls share no cell either: a control moved for the banner may not land on another.
    std::vector<const TerminalView::PlacedControl*> controls;
    for (const auto& c : view_.placedControls()) {
      if (!c.hidden) controls.push_back(&c);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      for (size_t j = i + 1; j < controls.size(); ++j) {
        if (Meets(controls[i]->cells, controls[j]->cells)) {
          faults << "  controls overlap: " << controls[i]->path << " and " << controls[j]->path << "\n";
        }
      }
    }
    if (GetParam().banner) CheckBanner(faults);
    if (!faults.str().empty()) ADD_FAILURE() << what << "\n" << faults.str() << screen;
  }

  // Texts drawn last frame under a path.
  std::vector<const TerminalView::PlacedText*> TextsUnder(const std::string& path) const {
    std::vector<const TerminalView::PlacedText*> found;
    for (const auto& t : view_.placedTexts()) {
      if (t.path.find(path) != std::string::npos && !t.hidden && !t.spans.empty()) found.push_back(&t);
    }
    return found;
  }

  void Settle() {
    h.RunFor(2.5);  // fades and the first timed steps are over
  }

  testing::GameHarness h;
  FILE* out_;
  FILE* in_;
  std::unique_ptr<TerminalSession> session_;
  TerminalView view_;
};

TEST_P(TerminalLayoutTest, EveryScreenAndPanelFitsWithoutOverlapsCutsOrInternalNames) {
  GameGUI& gui = FightHub::config().gameGUI;
  std::vector<const ScreenTemplate*> templates;
  for (const auto& t : gui.templates) templates.push_back(t.get());
  ASSERT_GT(templates.size(), 10u);
  // The fighter choice lays out one panel of stats, or one per side, by the mode.
  std::vector<std::pair<const ScreenTemplate*, GameMode>> draws;
  for (const ScreenTemplate* screen : templates) {
    if (screen == gui.characterSelectionScreen) {
      for (GameMode mode : {GameMode::None, GameMode::LeagueMode, GameMode::VersusMode}) draws.emplace_back(screen, mode);
    } else if (screen == gui.battleGUI) {
      // Training shows its tools (frame meters, inputs, reach, the dummy) in the fight.
      for (GameMode mode : {GameMode::None, GameMode::TrainingRoom}) draws.emplace_back(screen, mode);
    } else {
      draws.emplace_back(screen, GameMode::None);
    }
  }
  for (const auto& [screen, mode] : draws) {
    const std::string what = screen->name + (mode == GameMode::None ? "" : " in mode " + std::to_string(static_cast<int>(mode)));
    SCOPED_TRACE(what);
    FightHub::gameMode() = mode;
    if (screen == gui.battleGUI || screen == gui.pauseScreen) {
      // The screens shown before may have changed the fighters; a fight needs both.
      GlobalInfo& config = FightHub::config();
      config.player1Character = config.characters[0].get();
      config.player2Character = config.characters[1].get();
      FightHub::StartGame(0);
      Settle();
      if (screen == gui.pauseScreen) {
        FightHub::PauseGame(true);
        FightHub::ShowScreen(gui.pauseScreen);
        h.Frame();
      }
    } else {
      FightHub::StartScreen(screen, screen->name, 0);
      Settle();
    }
    Check(what);
    // The fight's parts (training tools, specials, the debug buttons) show in the
    // combinations a player meets, checked in the fight's own test below.
    if (GameScreen* current = h.screen()) {
      std::vector<Node*> panels;
      CollectPanels(current->node(), panels);
      for (Node* panel : panels) {
        // A page shown in place of another (the same anchors and position: a page may size
        // itself to what it holds) hides it meanwhile.
        std::vector<Node*> replaced;
        if (Node* parent = panel->parent()) {
          auto* rect = panel->GetComponent<RectTransform>();
          for (const auto& sibling : parent->children()) {
            auto* other = sibling->GetComponent<RectTransform>();
            if (sibling.get() != panel && sibling->activeSelf() && rect && other &&
                rect->anchorMin == other->anchorMin && rect->anchorMax == other->anchorMax &&
                rect->anchoredPosition == other->anchoredPosition) {
              replaced.push_back(sibling.get());
            }
          }
        }
        for (Node* page : replaced) page->SetActive(false);
        panel->SetActive(true);
        h.Frame();
        Check(what + " with " + panel->name());
        panel->SetActive(false);
        for (Node* page : replaced) page->SetActive(true);
      }
    }
    if (FightHub::IsGamePaused()) FightHub::PauseGame(false);
    FightHub::gameMode() = GameMode::None;
    FightHub::StartMainMenuScreen(0);
    Settle();
  }
}

// A fight and a training fight with Debug on (its Win and Lose buttons), before and
// after the gauge brings up both special moves, at the sizes of their own table.
class TerminalFightLayoutTest : public TerminalLayoutTest {};

TEST_P(TerminalFightLayoutTest, TheFightAndTrainingFitWithDebugOn) {
  Prefs().SetInt(kDebugModeKey, 1);
  GlobalInfo& config = FightHub::config();
  for (GameMode mode : {GameMode::VersusMode, GameMode::TrainingRoom}) {
    const std::string what = mode == GameMode::TrainingRoom ? "training" : "a fight";
    SCOPED_TRACE(what);
    FightHub::gameMode() = mode;
    config.player1Character = config.characters[0].get();
    config.player2Character = config.characters[1].get();
    FightHub::StartGame(0);
    Settle();
    BattleGUI* fight = CurrentBattleGUI();
    ASSERT_NE(fight, nullptr);
    ASSERT_TRUE(fight->developerButtons && fight->developerButtons->activeInHierarchy()) << "Debug shows Win and Lose";
    ASSERT_EQ(fight->trainingTools->activeInHierarchy(), mode == GameMode::TrainingRoom);
    Check(what + " with Debug on");
    // A full gauge shows both special moves.
    FighterInfo& p1 = *fight->player1.character;
    p1.currentGaugePoints = static_cast<float>(p1.maxGaugePoints);
    h.Frames(2);
    ASSERT_TRUE(fight->specialMoveButton2->activeInHierarchy());
    Check(what + " with Debug on and both special moves");
    FightHub::gameMode() = GameMode::None;
    FightHub::StartMainMenuScreen(0);
    Settle();
  }
}

std::vector<LayoutCase> FightCases() {
  std::vector<LayoutCase> cases;
  for (Size size : {Size{60, 20}, Size{80, 24}, Size{100, 30}, Size{120, 40}}) {
    for (int language : {0, 1}) {
      for (bool banner : {false, true}) cases.push_back({size, language, banner});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, TerminalFightLayoutTest, ::testing::ValuesIn(FightCases()), CaseName);

// A replay watched again: its status line and controls in place of the fight's.
TEST_P(TerminalLayoutTest, TheReplayViewerFits) {
  GlobalInfo& config = FightHub::config();
  Replay replay;
  replay.configHash = config.assetHash;
  for (int i = 0; i < 2; ++i) {
    const CharacterInfo& c = *config.characters[static_cast<size_t>(i)];
    ReplayFighter& f = replay.fighters[static_cast<size_t>(i)];
    f.fighterIndex = i;
    f.name = c.characterName;
    f.isCpu = true;
    f.lifePoints = c.lifePoints;
    f.forwardSpeed = f.backSpeed = c.physics.moveForwardSpeed;
    f.maxGaugePoints = c.maxGaugePoints;
    f.configuredMoves = static_cast<int>(c.moves[0].configuredAttackMoves.size());
  }
  replay.stageIndex = 0;
  replay.stageWidth = config.stages[0].width;
  replay.steps = 100000;
  std::string error;
  ASSERT_TRUE(StartReplayViewer(replay, [] {}, error)) << error;
  Settle();
  CurrentBattleGUI()->ReplayPauseCallback();
  h.Frame();
  Check("the replay viewer, paused");
}

// The options name the computer's level in words: every level's name fits whole.
TEST_P(TerminalLayoutTest, TheOptionsFitWithEveryComputerLevel) {
  FightHub::StartScreen(FightHub::config().gameGUI.optionsScreen, "optionsScreen", 0);
  Settle();
  auto* options = dynamic_cast<OptionsScreen*>(h.screen());
  ASSERT_NE(options, nullptr);
  ASSERT_NE(options->difficultySlider, nullptr);
  const auto& levels = FightHub::config().aiOptions.difficultySettings;
  ASSERT_GT(levels.size(), 1u);
  for (size_t i = 0; i < levels.size(); ++i) {
    options->difficultySlider->SetValue(static_cast<float>(i));
    h.Frame();
    Check(std::string("optionsScreen at level ") + ToString(levels[i].difficultyLevel));
  }
}

// The main menu signed in: the name with "Sign out" in either language, a long name
// cut to its room, and the profile picture beside it wherever there is room for it.
TEST_P(TerminalLayoutTest, TheMainMenuSignedInFitsWithThePicture) {
  // A 16 x 16 picture, drawn by the test: blue over green.
  const std::filesystem::path file = h.dataFolder() / "player.png";
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 256; ++i) {
    const bool top = i < 128;
    pixels.insert(pixels.end(), {0, static_cast<std::uint8_t>(top ? 0 : 200), static_cast<std::uint8_t>(top ? 220 : 0), 255});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = 16;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));

  GameServiceSettings& profile = h.game().gameService->settings();
  profile.imageUrl = "file://" + file.string();
  GPGSManager* signIn = GPGSManager::Instance();
  ASSERT_NE(signIn, nullptr);
  const ScreenTemplate* menu = FightHub::config().gameGUI.mainMenuScreen;
  FightHub::StartScreen(menu, menu->name, 0);
  Settle();
  for (const std::string name : {"Kickoff Kid", "Maximiliano Alejandro de la Santísima Trinidad"}) {
    SCOPED_TRACE(name);
    profile.displayName = name;
    signIn->Login();
    for (int i = 0; i < 600 && !(signIn->IsUserLogged() && signIn->GetProfilePic()); ++i) h.Frame();
    ASSERT_TRUE(signIn->IsUserLogged());
    ASSERT_NE(signIn->GetProfilePic(), nullptr);
    h.Frame();
    Check("main menu signed in as " + name);
    const auto labels = TextsUnder("SignInButton/Label");
    ASSERT_EQ(labels.size(), 1u);
    const std::string& signedIn = FightHub::config().selectedLanguage->signedIn;
    const std::string tail = signedIn.substr(signedIn.find("%name%") + 6);
    const std::string& label = labels[0]->text;
    EXPECT_TRUE(label.ends_with(tail)) << label;
    EXPECT_TRUE(label.starts_with(name) || label.find("…") != std::string::npos) << "whole or cut: " << label;
    const bool roomy = GetParam().size.columns >= 80;
    if (roomy) {
      ASSERT_EQ(view_.placedPictures().size(), 1u) << "the picture has room at this size";
      const TerminalView::CellRect& cells = view_.placedPictures()[0].cells;
      // Beside the name: on its row, left of the button.
      EXPECT_LE(cells.y0, labels[0]->box.y0);
      EXPECT_GT(cells.y1, labels[0]->box.y0);
      EXPECT_LE(cells.x1, labels[0]->box.x0);
    }
    signIn->LogOut();
    h.Frame();
  }
}

// The experience and coin counters at their largest: each number whole, and a
// blank cell between every caption and its number.
TEST_P(TerminalLayoutTest, TheCountersFitTheLargestBalances) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  FightHub::config().playerExperience.IncreaseExp(kLargest);
  Coins().SetCoins(kLargest);
  GameGUI& gui = FightHub::config().gameGUI;
  struct Case {
    const ScreenTemplate* screen;
    GameMode mode;
    const char *expLabel, *exp, *coinLabel, *coins;
  };
  const Case cases[] = {
      {gui.mainMenuScreen, GameMode::VersusMode, "ExpLabel", "ExpValue", "CoinLabel", "CoinValue"},
      {gui.characterSelectionScreen, GameMode::VersusMode, "ExpLabel", "ExpValue", "CoinLabel", "CoinValue"},
      {gui.characterSelectionScreen, GameMode::LeagueMode, "ExpLabel", "ExpValue", "CoinLabel", "CoinValue"},
      {gui.resultScreen, GameMode::VersusMode, "ExpLabel", "Exp", "CoinsLabel", "Coins"},
  };
  const auto textOf = [this](const std::string& node) {
    std::vector<const TerminalView::PlacedText*> found;
    for (const auto* t : TextsUnder("/TopBar/" + node)) {
      if (t->path.ends_with("/TopBar/" + node)) found.push_back(t);
    }
    return found;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen->name);
    FightHub::gameMode() = c.mode;
    FightHub::StartScreen(c.screen, c.screen->name, 0);
    Settle();
    Check(c.screen->name + " with the largest balances");
    for (const auto& [label, value] : {std::pair{c.expLabel, c.exp}, {c.coinLabel, c.coins}}) {
      const auto captions = textOf(label);
      const auto numbers = textOf(value);
      ASSERT_EQ(captions.size(), 1u) << label;
      ASSERT_EQ(numbers.size(), 1u) << value;
      EXPECT_EQ(numbers[0]->text, std::to_string(kLargest));
      EXPECT_FALSE(numbers[0]->cut) << value;
      ASSERT_EQ(captions[0]->spans.size(), 1u);
      ASSERT_EQ(numbers[0]->spans.size(), 1u);
      EXPECT_EQ(captions[0]->spans[0].y, numbers[0]->spans[0].y) << "caption and number on one row";
      EXPECT_LT(captions[0]->spans[0].x1, numbers[0]->spans[0].x0) << label << " touches its number";
    }
  }
}

// A word written into a template shows in every language: only names and marks may be.
void CollectFixedWords(const NodeSpec& node, const std::string& path, std::vector<std::string>& found) {
  static const std::set<std::string> names = {"BRAWLNOVA", "Facebook", "Twitter", "English", "Español", "EXP",
                                              "P1", "P2", "P1 P2", "o", "Brawlnova Street", "Keeper Rush", "Derby Days"};
  static const std::regex letters("[A-Za-z]");
  for (const ComponentSpec& c : node.components) {
    if (c.type != "Text" || node.HasComponent("LocalizedText")) continue;
    const std::string* setting = c.Setting<std::string>("text");
    const std::string text = setting ? *setting : "";
    if (std::regex_search(text, letters) && !names.count(text)) found.push_back(path + " \"" + text + "\"");
  }
  for (const NodeSpec& child : node.children) CollectFixedWords(child, path + "/" + child.name, found);
}

TEST(TerminalLayout, TemplatesLeaveEveryWordToTheLanguages) {
  testing::GameHarness h;
  std::vector<std::string> found;
  for (const auto& t : FightHub::config().gameGUI.templates) {
    CollectFixedWords(t->root, t->name, found);
    for (const auto& [name, part] : t->prefabs) CollectFixedWords(part, t->name + "@" + name, found);
  }
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

std::vector<LayoutCase> Cases() {
  std::vector<LayoutCase> cases;
  for (Size size : {Size{60, 20}, Size{80, 24}, Size{100, 30}, Size{120, 40}, Size{160, 50}}) {
    for (int language : {0, 1}) {
      for (bool banner : {false, true}) cases.push_back({size, language, banner});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, TerminalLayoutTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace brawlnova
