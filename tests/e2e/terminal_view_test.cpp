/*
 * Draws the running game into an off-screen curses terminal and checks the glyphs, attributes and
 * colour pairs that come back from its cells. A drawing test sets up a screen through FightHub or
 * the node tree, runs frames on the harness, calls Draw on a view and then reads the curses
 * screen. That screen belongs to the open session, so the session must exist while cells are drawn
 * and read, and must end before its two streams close. The fight tests build on the same fixture
 * and push keys, actions and pointer events into the engine. The mouse tests parse reports
 * directly or send raw bytes through a pipe, and the wrapping test needs no terminal at all.
 */
#include <curses.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <functional>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "bridge/global_info.h"
#include "framework/fight/fight.h"
#include "framework/fight_hub.h"
#include "framework/stock/battle_gui.h"
#include "platform/ads/ad_network.h"
#include "platform/asset_files.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/unicode_text.h"
#include "platform/ui/widgets.h"
#include "screen_rows.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"
#include "terminal/mouse_reports.h"
#include "terminal/terminal_app.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_view.h"

namespace brawlnova {
namespace {

// The colour pairs of the half blocks in the cells, and how many cells are half blocks.
std::set<short> HalfBlockColours(const TerminalView::CellRect& cells, int& blocks) {
  // The count starts afresh here, so a caller may reuse its variable. The ends x1 and y1 are
  // exclusive, which makes the area (x1 - x0) * (y1 - y0).
  blocks = 0;
  std::set<short> colours;
  for (int y = cells.y0; y < cells.y1; ++y) {
    for (int x = cells.x0; x < cells.x1; ++x) {
      cchar_t cell;
      // getcchar writes the cell's characters and a closing null, hence one place more than
      // CCHARW_MAX.
      wchar_t wide[CCHARW_MAX + 1] = {};
      attr_t attrs;
      short pair = 0;
      mvin_wch(y, x, &cell);
      getcchar(&cell, wide, &attrs, &pair, nullptr);
      if (wide[0] == L'▀' || wide[0] == L'▄') {
        ++blocks;
        // A pair joins a foreground and a background, so the set counts combinations: a picture of
        // one plain colour gives a single pair, however many cells it covers.
        colours.insert(pair);
      }
    }
  }
  return colours;
}

// The placed picture whose node path ends with the name, or null.
const TerminalView::PlacedPicture* PictureEndingWith(const TerminalView& view, const std::string& end) {
  for (const auto& p : view.placedPictures()) {
    // The size check must come first: with a path shorter than the ending, the unsigned
    // subtraction would wrap round and compare would throw. The first match wins, and the pointer
    // leads into the view's own list, so read it before another Draw may rebuild that list.
    if (p.path.size() >= end.size() && p.path.compare(p.path.size() - end.size(), std::string::npos, end) == 0) return &p;
  }
  return nullptr;
}

// The game drawn into an off-screen curses terminal of 80 x 24 cells, read back cell by cell.
class TerminalViewTest : public ::testing::Test {
 protected:
  // Output goes to /dev/null because the tests read the cells curses keeps in memory, and input
  // from /dev/null is at its end at once. The frame run here gives the engine a first step before
  // a test adds its own nodes or screens.
  TerminalViewTest()
      : out_(std::fopen("/dev/null", "w")),
        in_(std::fopen("/dev/null", "r")),
        session_(std::make_unique<TerminalSession>(out_, in_, "xterm-256color", 80, 24)),
        view_(h.engine()) {
    h.Frame();
  }
  // The session is ended by hand because the streams it was given are closed here, before the
  // members' own destructors run.
  ~TerminalViewTest() override {
    session_.reset();
    std::fclose(out_);
    std::fclose(in_);
  }
  static std::string Row(int y) { return ScreenRow(y); }
  static std::string Screen() { return ScreenText(); }
  // The mask drops the character but keeps the colour bits along with the attributes, so test the
  // result with & for one attribute and not with ==.
  static attr_t AttributesAt(int y, int x) {
    return static_cast<attr_t>(mvinch(y, x) & A_ATTRIBUTES);
  }
  // Places a node in canvas units measured from the top left corner, with y growing downwards:
  // zero anchors and pivot make the position the box's own corner. At 80 x 24 a box at x 150, y
  // 300 starts in column 150 / 15 = 10, row 300 / 30 = 10.
  Node* AddBox(const std::string& name, Rect rect) {
    Node* n = h.game().screens.canvas->AddChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {rect.x, rect.y};
    rt->sizeDelta = {rect.width, rect.height};
    return n;
  }

  // The order of these members matters: the session is built from the two streams and the view
  // from the harness's engine. Destruction runs backwards, so the engine outlives the view.
  testing::GameHarness h;
  FILE* out_;
  FILE* in_;
  std::unique_ptr<TerminalSession> session_;
  TerminalView view_;
};

TEST_F(TerminalViewTest, TheMenuShowsItsTextsAndTheHighlightedButton) {
  FightHub::SetLanguage(1);
  // A language was chosen before: the menu shows its buttons from the first tick.
  FightHub::config().expAndCoinConfigs.DisableKey(FightHub::config().expAndCoinConfigs.selectLanguageForTheFirstTimeKey);
  FightHub::StartMainMenuScreen(0);
  h.Frame();
  view_.Draw();
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Créditos"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("menu_background"), std::string::npos) << "a picture's name is not for the player";
  int highlighted = -1;
  for (int y = 0; y < LINES; ++y) {
    if (Row(y).find("Modo liga") != std::string::npos) highlighted = y;
  }
  ASSERT_GE(highlighted, 0);
  const std::string row = Row(highlighted);
  // These are byte offsets in UTF-8 text, not columns, which is enough here because just their
  // order is compared.
  const size_t arrow = row.find("▶"), league = row.find("Modo liga"), other = row.find("Eliminatorias");
  ASSERT_NE(arrow, std::string::npos) << row;
  EXPECT_LT(arrow, league);
  ASSERT_NE(other, std::string::npos) << "the other button of the row";
  // rfind looks backwards from the other button's label for the nearest bracket. The next check
  // wants it to the right of "Modo liga", so a bracket belonging to an earlier button does not
  // count.
  EXPECT_NE(row.rfind("[", other), std::string::npos);
  EXPECT_GT(row.rfind("[", other), league) << "it keeps its brackets: not highlighted";
}

// A highlighted toggle shows the button's pointers in place of its brackets, on or off;
// the others keep their brackets.
TEST_F(TerminalViewTest, AHighlightedToggleOrSliderShowsTheButtonsPointers) {
  FightHub::config().expAndCoinConfigs.DisableKey(FightHub::config().expAndCoinConfigs.selectLanguageForTheFirstTimeKey);
  FightHub::StartScreen(FightHub::config().gameGUI.optionsScreen, "optionsScreen", 0);
  h.RunFor(2.5);
  Node* music = h.Find("OptionsScreen/MainOptionPanel/MusicToggle");
  ASSERT_NE(music, nullptr);
  auto* toggle = music->GetComponent<Toggle>();
  // The row holding a label and what its toggle shows there.
  const auto rowOf = [&](const std::string& label) {
    // The topmost row with the label is taken. When no row has it the result is empty, and a check
    // that looks for a glyph in it then fails.
    for (int y = 0; y < LINES; ++y) {
      if (Row(y).find(label) != std::string::npos) return Row(y);
    }
    return std::string();
  };
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    toggle->SetIsOn(on);
    // Selecting comes before the frame and the drawing, so the highlight is in place when the row
    // is read. Both states are tried because the pointers must keep the toggle's mark between
    // them: an x when on, a space when off.
    h.engine().eventSystem->SetSelected(toggle);
    h.Frame();
    view_.Draw();
    EXPECT_NE(rowOf("Music").find(on ? "▶x◀" : "▶ ◀"), std::string::npos) << Screen();
    EXPECT_NE(rowOf("Sound FX").find("[x]"), std::string::npos) << "an unlit toggle keeps its brackets\n" << Screen();
  }
  // A slider: the pointers at its track's ends, which an unlit slider lacks.
  auto* quality = h.Find("OptionsScreen/MainOptionPanel/QualitySlider")->GetComponent<Slider>();
  h.engine().eventSystem->SetSelected(quality);
  h.Frame();
  view_.Draw();
  const std::string lit = rowOf("Quality Level");
  // The track must begin with the thick line and end with the thin one, so this pair of checks
  // needs a quality value somewhere between the slider's two ends.
  EXPECT_NE(lit.find("▶━"), std::string::npos) << Screen();
  EXPECT_NE(lit.find("─◀"), std::string::npos) << Screen();
  EXPECT_NE(lit.find("Quality Level"), std::string::npos) << "the label keeps its letters\n" << Screen();
  EXPECT_EQ(rowOf("Computer").find("▶"), std::string::npos) << Screen();
}

TEST_F(TerminalViewTest, CellsMapTheCanvasAndBarsFadesAndClipsDrawAsSuch) {
  // 80 x 24 cells are 80 x 48 pixels: the canvas is 720 high and 1200 wide, 15 units a column, 30 a row.
  Node* bar = AddBox("Bar", Rect{150, 300, 300, 30});  // columns 10-29, row 10
  auto* fill = bar->AddComponent<Image>();
  fill->type = Image::Type::Filled;
  fill->SetFill(0.25f);
  Node* label = AddBox("Label", Rect{0, 600, 1200, 30});  // row 20
  label->AddComponent<Text>()->text = "Ñandú";
  h.Frame();
  view_.Draw();
  // The bar is 300 / 15 = 20 columns wide, and a fill of 0.25 gives 5 full cells followed by the
  // lighter ones. Finding the text at offset 0 also fixes the bar's column: the frame, nine
  // spaces, then column 10.
  const std::string row = Row(10);
  // The intro's frame at column 0, then the bar from column 10.
  EXPECT_EQ(row.find("│         █████░"), 0u) << row;
  // Six full cells in a run would mean the fill was rounded up or drawn too wide.
  EXPECT_EQ(row.find("██████"), std::string::npos) << "a quarter of 20 cells";
  EXPECT_NE(Row(20).find("Ñandú"), std::string::npos) << Row(20);

  // A half fade dims everything; a full fade blanks it.
  h.game().screens.fade->color.a = 0.5f;
  // The fade is read while drawing, so its new alpha shows without another frame of the game.
  view_.Draw();
  // Column 40 lies in the middle of the label, which spans 1200 / 15 = 80 columns.
  EXPECT_TRUE(AttributesAt(20, 40) & A_DIM);
  EXPECT_NE(Row(20).find("Ñandú"), std::string::npos);
  h.game().screens.fade->color.a = 1;
  view_.Draw();
  EXPECT_EQ(Row(20).find("Ñandú"), std::string::npos);
}

// The stage's picture on the stage selection and the loading screen, and the fighters'
// pictures of a conversation, are drawn in half blocks of several colours, not as empty boxes.
TEST_F(TerminalViewTest, StageAndConversationPicturesDrawInHalfBlocks) {
  struct Case {
    const char* screen;
    std::function<void()> start;
    const char* node;  // the end of the picture's node path
  };
  // Both story screens need two chosen characters and a stage before they start. Disabling the
  // first-time key keeps the choice of difficulty from being asked for.
  const auto story = [] {
    auto& vars = FightHub::config().expAndCoinConfigs;
    vars.DisableKey(vars.selectDifficultyForTheFirstTimeKey);
    FightHub::config().player1Character = FightHub::config().characters[0].get();
    FightHub::config().player2Character = FightHub::config().characters[1].get();
    FightHub::SetStage(&FightHub::config().stages[1]);
  };
  // The screens run one after another in the same game, so each start takes over from the screen
  // before it. The node endings pick the picture out of whatever else is placed.
  const Case cases[] = {
      {"stage selection", [] { FightHub::StartStageSelectionScreen(); }, "/Screenshot"},
      {"loading", [&] { story(); FightHub::StartLoadingBattleScreen(); }, "/Stage/Screenshot"},
      {"conversation", [&] {
         story();
         FightHub::StartLeagueModeBeforeConversationScreen();
       }, "/P1/Avatar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.start();
    h.RunFor(2.5);
    view_.Draw();
    const TerminalView::PlacedPicture* picture = PictureEndingWith(view_, c.node);
    ASSERT_NE(picture, nullptr) << Screen();
    const auto& cells = picture->cells;
    // The size is checked first so that a picture shrunk to a few cells cannot meet the proportion
    // below by chance.
    ASSERT_GE(cells.x1 - cells.x0, 8);
    ASSERT_GE(cells.y1 - cells.y0, 3);
    int blocks = 0;
    const std::set<short> colours = HalfBlockColours(cells, blocks);
    const int area = (cells.x1 - cells.x0) * (cells.y1 - cells.y0);
    // At least half the cells must be half blocks; doubling the count avoids a rounded division.
    // The smallest picture let through, 8 x 3 = 24 cells, needs 12.
    EXPECT_GE(blocks * 2, area) << "a picture of half blocks:\n" << Screen();
    EXPECT_GE(colours.size(), 3u) << "in the picture's colours";
  }
}

// Started with a configuration folder, the terminal draws that folder's pictures, as
// the rest of the game reads its rules there: a stage painted one plain colour shows so.
TEST(TerminalConfigFolder, PicturesComeFromTheGivenFolder) {
  testing::TempFolder asset;
  for (const EmbeddedAsset& file : EmbeddedAssetFiles()) {
    // Asset paths may contain subfolders, so the parent is made for each file; a folder that
    // exists already is no error.
    std::filesystem::create_directories((asset.path() / std::string(file.path)).parent_path());
    // The stream is a temporary that closes at the end of the statement, so each file is fully
    // written before the game opens the folder.
    std::ofstream(asset.path() / std::string(file.path)) << file.text;
  }
  nlohmann::json pictures = nlohmann::json::parse(*AssetFiles::Embedded().Find("pictures.json"));
  for (auto& [name, shapes] : pictures["pictures"].items()) {
    // The binding refers to the value inside the document, so this assignment changes what is
    // dumped below. Each stage becomes a list of one shape, whose rect fills the picture; pictures
    // with other names keep their shapes.
    if (name.rfind("stage_", 0) == 0) shapes = nlohmann::json::array({{{"rect", {0, 0, 1, 1}}, {"color", "#d02020"}}});
  }
  // This replaces the copy the loop above wrote, and has to happen before the harness and the view
  // are given the folder.
  std::ofstream(asset.path() / "pictures.json", std::ios::trunc) << pictures.dump();
  GameOptions options;
  options.configFolder = asset.path();
  testing::GameHarness h(options);
  FILE* out = std::fopen("/dev/null", "w");
  FILE* in = std::fopen("/dev/null", "r");
  auto session = std::make_unique<TerminalSession>(out, in, "xterm-256color", 80, 24);
  {
    // Both views share one engine and one curses screen, and differ in where their pictures come
    // from. They end with this block, before the session closes.
    TerminalView shipped(h.engine());
    TerminalView given(h.engine(), {}, asset.path());
    FightHub::StartStageSelectionScreen();
    h.RunFor(2.5);
    // The same screen drawn from the shipped pictures, then from the folder's.
    for (const bool fromFolder : {false, true}) {
      SCOPED_TRACE(fromFolder ? "the folder's pictures" : "the shipped pictures");
      // The second drawing goes over the first on the same screen, so the cells are read within
      // the pass that drew them.
      TerminalView& view = fromFolder ? given : shipped;
      view.Draw();
      const TerminalView::PlacedPicture* picture = PictureEndingWith(view, "/Screenshot");
      ASSERT_NE(picture, nullptr) << ScreenText();
      int blocks = 0;
      const std::set<short> colours = HalfBlockColours(picture->cells, blocks);
      const int area = (picture->cells.x1 - picture->cells.x0) * (picture->cells.y1 - picture->cells.y0);
      EXPECT_GE(blocks * 2, area) << ScreenText();
      // With a single colour the upper and lower half of each block match, which leaves one pair.
      // The shipped pictures drawn just before show that the plain colour comes from the folder.
      if (fromFolder) EXPECT_EQ(colours.size(), 1u) << "one plain colour";
      else EXPECT_GE(colours.size(), 3u) << "the shipped stage's colours";
    }
  }
  session.reset();
  std::fclose(out);
  std::fclose(in);
}

TEST_F(TerminalViewTest, TheStandingsMarkersDrawAsArrowsInASingleRow) {
  // Each marker is 30 x 20 units: two columns of a row that is too thin for a box.
  struct Case {
    const char* sprite;
    int row;
    const char* glyph;
  };
  const Case cases[] = {{"arrow_up", 4, "▲"}, {"arrow_down", 6, "▼"}, {"arrow_equal", 8, "="}, {"", 12, nullptr}};
  for (const Case& c : cases) {
    // The offset of 5 centres the 20 units in a row of 30: for row 4 the marker runs from 125 to
    // 145, inside 120 to 150. Its columns are 600 / 15 = 40 and 41.
    auto* image = AddBox(std::string("Mark") + c.sprite, Rect{600, c.row * 30.0f + 5, 30, 20})->AddComponent<Image>();
    image->sprite = c.sprite;
    image->color = {0.8f, 0.8f, 0.8f, 1};
  }
  h.Frame();
  view_.Draw();
  for (const Case& c : cases) {
    const std::string row = Row(c.row);
    SCOPED_TRACE(row);
    // A null glyph marks the case whose image must stay a plain picture, so none of the three
    // markers may appear in its row.
    if (c.glyph) {
      EXPECT_NE(row.find(c.glyph), std::string::npos) << c.sprite;
    } else {
      for (const char* glyph : {"▲", "▼", "="}) EXPECT_EQ(row.find(glyph), std::string::npos) << "a plain picture";
    }
  }
}

// A fight between two standing fighters (no computer), drawn at 80 x 24.
class TerminalFightTest : public TerminalViewTest {
 protected:
  // The computer is switched off for both sides so that neither fighter moves unless a test makes
  // it. Characters and stage have to be chosen before StartGame.
  TerminalFightTest() {
    FightHub::SetCPU(1, false);
    FightHub::SetCPU(2, false);
    FightHub::config().player1Character = FightHub::config().characters[0].get();
    FightHub::config().player2Character = FightHub::config().characters[1].get();
    FightHub::SetStage(&FightHub::config().stages[0]);
    FightHub::StartGame(0);
    h.RunFor(1.2);  // past the round's intro
  }
  BattleGUI& Gui() { return *CurrentBattleGUI(); }
  // The event keeps its default kind, which is a key press. It is queued for the engine, so
  // callers run a frame before they look for its effect.
  void Key(MenuKey key) {
    InputEvent event;
    event.key = key;
    h.engine().PushInput(event);
  }
  void Action(int button) {
    InputEvent event;
    event.kind = InputEvent::Kind::Action;
    event.action = button;
    h.engine().PushInput(event);
  }
  // Walks player 1 up to player 2 with repeated Right presses, as a held key repeats.
  void WalkIn() {
    // At most 200 presses of 0.04 s each, 8 s of game time, so a walk that gets stuck still ends.
    // The loop then leaves without a failure of its own, and it is the caller's wait for a hit
    // that reports it.
    for (int i = 0; i < 200 && Gap() > 0.9f; ++i) {
      Key(MenuKey::Right);
      h.RunFor(0.04);
    }
    // A walk lasts a little beyond its last Right press. Down takes its place at once, so the
    // fighters hold their distance for the move that follows.
    Key(MenuKey::Down);
    h.Frame();
  }
  float Gap() {
    // One snapshot serves both positions. The result is signed and counts on player 1 standing to
    // the left: it turns negative if the fighters change sides, which also ends WalkIn.
    const FightState state = Gui().fight()->State();
    return state.fighters[1].x - state.fighters[0].x;
  }
  // Frames until the arena shows a hit, drawing each; the screen when it did, or "".
  std::string UntilHitShown() {
    // The wait is limited to 60 frames, so a move that misses gives an empty string and not an
    // endless loop.
    for (int i = 0; i < 60; ++i) {
      h.Frame();
      // A hit still on show from an earlier move would match straight away. Tests with several
      // hits therefore let game time pass before the next action.
      if (Gui().arenaView->hit.attacker != 0 && Gui().arenaView->hit.stepsLeft > 0) {
        view_.Draw();
        return Screen();
      }
    }
    return "";
  }
};

TEST_F(TerminalFightTest, BothFightersStandOnTheGroundOverTheirMarksWithTheKeyLegendBelow) {
  view_.Draw();
  const std::string screen = Screen();
  int ground = -1;
  for (int y = 0; y < LINES; ++y) {
    // Ten marks in a row tell the ground line from a stray one; the numbers of the fighters
    // interrupt it but leave runs this long.
    if (Row(y).find("▔▔▔▔▔▔▔▔▔▔") != std::string::npos) ground = y;
  }
  ASSERT_GT(ground, 4) << screen;
  // The column of the first cell of row y showing the character, or -1.
  const auto column = [](int y, char c) {
    for (int x = 0; x < COLS; ++x) {
      // The masked value holds a single-byte character, so this lookup serves for ASCII such as
      // '1' or 'o', not for the block and line glyphs.
      if (static_cast<char>(mvinch(y, x) & A_CHARTEXT) == c) return x;
    }
    return -1;
  };
  EXPECT_NE(column(ground, '1'), -1) << "player 1's mark on the ground line\n" << screen;
  // The head is three rows above the ground line, and the scan from the left meets player 1 first.
  // The ASSERT_GT on the ground row keeps these rows on the screen.
  EXPECT_EQ(column(ground - 3, 'o'), column(ground, '1')) << "player 1's head over its mark\n" << screen;
  EXPECT_NE(column(ground, '2'), -1) << screen;
  EXPECT_GT(column(ground, '2'), column(ground, '1')) << screen;
  EXPECT_NE(Row(ground - 1).find("/ \\"), std::string::npos) << "legs on the ground\n" << screen;
  EXPECT_NE(screen.find("U jab"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Esc pause"), std::string::npos) << screen;
  EXPECT_NE(screen.find("○○"), std::string::npos) << "no round won yet, two to win\n" << screen;
}

TEST_F(TerminalFightTest, KeyRepeatsWalkAndLettingGoStops) {
  const float start = Gui().fight()->State().fighters[0].x;
  Key(MenuKey::Right);
  h.RunFor(0.2);
  const float afterPress = Gui().fight()->State().fighters[0].x;
  EXPECT_GT(afterPress, start) << "a press walks at once";
  // Repeats every 40 ms keep it walking past the first burst...
  for (int i = 0; i < 15; ++i) {
    // Fifteen repeats make 0.6 s, longer than one press carries the fighter, so the walk checked
    // below depends on the repeats.
    Key(MenuKey::Right);
    h.RunFor(0.04);
  }
  EXPECT_EQ(Gui().fight()->State().fighters[0].action, FighterAction::Walking);
  // ...and a short while after the last one it stands.
  h.RunFor(0.3);
  EXPECT_EQ(Gui().fight()->State().fighters[0].action, FighterAction::Idle);
  // The position is taken once the fighter is idle; half a second later it must be the same, which
  // rules out a slow drift that the action alone would not show.
  const float stopped = Gui().fight()->State().fighters[0].x;
  h.RunFor(0.5);
  EXPECT_FLOAT_EQ(Gui().fight()->State().fighters[0].x, stopped);
}

TEST_F(TerminalFightTest, EveryMoveHasAKeyAndItsHitShowsWhereItLands) {
  struct Case {
    int button;
    const char* label;  // what the arena names the hit
  };
  const Case cases[] = {{1, "P1 Jab"}, {2, "P1 Cross"}, {3, "P1 Kick"}, {4, "P1 Header"}, {5, "P1 Slide"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one fight, and a hit may have moved the fighters apart, so the distance is
    // closed again before each move.
    WalkIn();
    h.RunFor(0.6);  // the last hit's show and stun are over
    Action(c.button);
    const std::string screen = UntilHitShown();
    ASSERT_FALSE(screen.empty()) << "the hit never landed";
    EXPECT_NE(screen.find(c.label), std::string::npos) << screen;
    EXPECT_NE(screen.find("*"), std::string::npos) << "a spark where it hit\n" << screen;
    EXPECT_FALSE(Gui().arenaView->hit.blocked);
  }
}

TEST_F(TerminalFightTest, ABlockedHitShowsAsBlockedAndASpecialComboByNameWithABurst) {
  WalkIn();
  // Player 2's guard goes straight into the fight, as the keys steer player 1. It is held until
  // another direction replaces it, so it is still up when the jab arrives.
  Gui().fight()->PushInput(2, FightInput::Hold(FightDirection::Guard));
  // One frame lets the guard take effect before the attack is queued.
  h.Frame();
  Action(1);
  std::string screen = UntilHitShown();
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(Gui().arenaView->hit.blocked);
  EXPECT_NE(screen.find("Blocked"), std::string::npos) << screen;
  EXPECT_NE(screen.find("#"), std::string::npos) << "the guard takes it\n" << screen;

  // Neutral lowers the guard, and the time after it lets the blocked hit leave the screen;
  // otherwise UntilHitShown would return that old hit.
  Gui().fight()->PushInput(2, FightInput::Hold(FightDirection::Neutral));
  h.RunFor(0.8);
  FighterInfo* p1 = Gui().player1.character;
  // The gauge is filled directly, so the special combo does not depend on how many hits were
  // landed before.
  p1->currentGaugePoints = static_cast<float>(p1->maxGaugePoints);
  WalkIn();
  Action(6);
  screen = UntilHitShown();
  ASSERT_FALSE(screen.empty()) << "the special combo never landed";
  // The arena shows the name in capitals while the hit keeps it as written. No frame has run since
  // the drawing, so this is still the hit on the screen.
  const std::string name = ToUpperCase(Gui().arenaView->hit.label);
  EXPECT_TRUE(Gui().arenaView->hit.special);
  EXPECT_NE(screen.find("★ " + name + " ★"), std::string::npos) << screen;
  EXPECT_NE(screen.find("-*-"), std::string::npos) << screen;
}

TEST_F(TerminalFightTest, TheJoystickShowsItsKnobWhereTheDragHoldsIt) {
  // The knob's cell in the ring: its row and the column of "●".
  const auto knob = [&] {
    view_.Draw();
    const auto& pictures = view_.placedPictures();
    // Exactly one joystick must be placed: none and two both fail. The view is drawn on each call,
    // so the lambda reflects the latest frame.
    EXPECT_EQ(std::count_if(pictures.begin(), pictures.end(),
                            [](const auto& p) { return p.path.ends_with("/Joystick"); }),
              1)
        << "the joystick is drawn\n" << Screen();
    for (int y = 0; y < LINES; ++y) {
      // The byte offset is turned into a column, since frame glyphs take several bytes: in "│  ●"
      // the knob is at byte 5 but in column 3.
      if (size_t at = Row(y).find("●"); at != std::string::npos) return std::pair{y, DisplayWidth(Row(y).substr(0, at))};
    }
    ADD_FAILURE() << "no knob\n" << Screen();
    return std::pair{-1, -1};
  };
  const auto centre = knob();
  ASSERT_GE(centre.first, 0);
  const std::string ring = Row(centre.first - 1);
  EXPECT_NE(ring.find("╭"), std::string::npos) << "the ring round the knob\n" << Screen();
  // The drag begins at the centre of the arena, not on the joystick: the knob shows how far the
  // pointer has moved from where it went down.
  const auto [x, y] = h.ScreenCentre("BattleGUI/Arena");
  h.Pointer(InputEvent::Kind::PointerDown, x, y);
  h.Pointer(InputEvent::Kind::Drag, x + 10, y);  // ten columns: the edge of the ring
  h.Frame();
  const auto right = knob();
  EXPECT_EQ(right.first, centre.first);
  EXPECT_GT(right.second, centre.second) << Screen();
  EXPECT_NE(Row(centre.first).find("·"), std::string::npos) << "the centre stays marked";
  // Pointer positions count two units to a row, so 6 units are three rows; y grows downwards,
  // which makes this a push up. The sideways part of the first drag is gone, as x is back at the
  // press.
  h.Pointer(InputEvent::Kind::Drag, x, y - 6);
  h.Frame();
  EXPECT_LT(knob().first, centre.first) << "pushed up\n" << Screen();
  h.Pointer(InputEvent::Kind::PointerUp, x, y - 6);
  h.Frame();
  // Row and column must both match the first reading, so letting go has to undo the push
  // completely.
  EXPECT_EQ(knob(), centre) << "back in the middle";
}

TEST(TerminalMouse, ReportsParseInBothFormsAndOnlyWholeOnes) {
  using K = MouseReport::Kind;
  struct Case {
    const char* params;
    char final;
    bool valid;
    K kind;
    int button, column, row;
  };
  // Columns and rows count from 1 in a report and from 0 in the result. In the first number 32
  // marks motion, so 34 is button 2 moving; 4 is a modifier and is dropped; 64 is kept as the
  // button. Too few or too many numbers, a zero column, a letter or another final character must
  // give no report.
  const Case sgr[] = {
      {"0;10;5", 'M', true, K::Press, 0, 9, 4},    {"0;10;5", 'm', true, K::Release, 0, 9, 4},
      {"32;12;5", 'M', true, K::Motion, 0, 11, 4}, {"34;1;1", 'M', true, K::Motion, 2, 0, 0},
      {"4;3;3", 'M', true, K::Press, 0, 2, 2},     {"64;3;3", 'M', true, K::Press, 64, 2, 2},
      {"0;10", 'M', false, K::Press, 0, 0, 0},     {"0;10;5;1", 'M', false, K::Press, 0, 0, 0},
      {"0;0;5", 'M', false, K::Press, 0, 0, 0},    {"a;1;1", 'M', false, K::Press, 0, 0, 0},
      {"0;1;1", 'x', false, K::Press, 0, 0, 0},
  };
  for (const Case& c : sgr) {
    const auto report = ParseSgrMouseReport(c.params, c.final);
    ASSERT_EQ(report.has_value(), c.valid) << c.params << c.final;
    // For an invalid report the remaining columns of the table are fillers and are not compared.
    if (!report) continue;
    EXPECT_EQ(report->kind, c.kind) << c.params << c.final;
    EXPECT_EQ(report->button, c.button) << c.params;
    EXPECT_EQ(report->column, c.column) << c.params;
    EXPECT_EQ(report->row, c.row) << c.params;
  }
  // The older form: 32 + button, 33 + column, 33 + row; a release names no button.
  auto x10 = ParseX10MouseReport(' ', '*', '%');
  // The characters are 32, 42 and 37, which give button 0, column 42 - 33 = 9 and row 37 - 33 = 4:
  // the same press as "0;10;5" in the other form.
  ASSERT_TRUE(x10);
  EXPECT_EQ(x10->kind, K::Press);
  EXPECT_EQ(x10->column, 9);
  EXPECT_EQ(x10->row, 4);
  // '#' is 35, and 35 - 32 = 3 is the code for a release.
  EXPECT_EQ(ParseX10MouseReport('#', '*', '%')->kind, K::Release);
  // '@' is 64, and 64 - 32 = 32 is the motion flag with button 0.
  EXPECT_EQ(ParseX10MouseReport('@', '*', '%')->kind, K::Motion);
  // A space as the column gives 32 - 33 = -1, which is off the screen, so no report comes back.
  EXPECT_FALSE(ParseX10MouseReport(' ', ' ', '%'));
}

// What the terminal reads from its input, as the engine's input events.
std::vector<InputEvent> ReadTerminalInput(const std::string& bytes, const char* terminalType) {
  // The bytes go through a pipe so that the session reads them as it would read a terminal. They
  // are written before anyone reads, so they must fit the pipe's buffer or the write would block.
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // Closing the write end puts the end of input after the last byte, so reading cannot wait for
  // more.
  close(fds[1]);
  FILE* out = std::fopen("/dev/null", "w");
  // The stream takes over the descriptor, and fclose at the end closes both.
  FILE* in = fdopen(fds[0], "r");
  std::vector<InputEvent> got;
  {
    TerminalSession session(out, in, terminalType, 80, 24);
    Engine engine;
    engine.inputHandler = [&got](const std::vector<InputEvent>& events) {
      for (const InputEvent& e : events) {
        // Resize events are left out because the callers compare just what the bytes produced.
        if (e.kind != InputEvent::Kind::Resize) got.push_back(e);
      }
    };
    TerminalView view(engine);
    // A single poll has to take in all the bytes; the frame after it passes the queued events to
    // the handler. Both happen inside this block, while the session is open.
    EXPECT_TRUE(view.PollInput());
    engine.RunFrame(1.0 / 60);
  }
  std::fclose(out);
  std::fclose(in);
  return got;
}

TEST(TerminalMouse, APressItsDragsAndTheReleaseComeInOrderFromOneReadWithKeysBetween) {
  // Terminal descriptions may differ in their mouse entries, yet the same bytes must give the same
  // events under both.
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(term);
    // Left press, two drags, a right-button press (ignored), the release; then a click
    // in the older form, and a key after each.
    const std::vector<InputEvent> got = ReadTerminalInput(
        "\033[<0;10;5M\033[<32;12;5Mu\033[<32;14;4M\033[<2;1;1M\033[<0;14;4m\033[M *%\033[M#*%d", term);
    using K = InputEvent::Kind;
    // A pointer position is the middle of its cell, two units to a row: x is column + 0.5 and y is
    // 2 * row + 1. The report "0;10;5" is column 9, row 4, hence 9.5 and 9; "32;14;4" is column
    // 13, row 3, hence 13.5 and 7. The right-button press has no entry, and the zeros of keys and
    // actions are not compared.
    const std::vector<std::tuple<K, float, float>> expected = {
        {K::PointerDown, 9.5f, 9},  {K::Drag, 11.5f, 9},       {K::Action, 0, 0}, {K::Drag, 13.5f, 7},
        {K::PointerUp, 13.5f, 7},   {K::PointerDown, 9.5f, 9}, {K::PointerUp, 9.5f, 9}, {K::Key, 0, 0}};
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, std::get<0>(expected[i])) << i;
      if (got[i].kind == K::Key || got[i].kind == K::Action) continue;
      EXPECT_FLOAT_EQ(got[i].x, std::get<1>(expected[i])) << i;
      EXPECT_FLOAT_EQ(got[i].y, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(got[2].action, 1) << "U jabs";
    EXPECT_EQ(got[7].key, MenuKey::Right);
  }
}

// The banner advert is a strip of its own across the bottom rows: what the screen
// drew there (the intro's frame) gives way to it.
TEST(TerminalBanner, TheStripBlanksItsRowsAndShowsItsLabel) {
  GameOptions options;
  options.adsFill = 1;
  options.steppedAdverts = true;
  testing::GameHarness h(options);
  FILE* out = std::fopen("/dev/null", "w");
  FILE* in = std::fopen("/dev/null", "r");
  auto session = std::make_unique<TerminalSession>(out, in, "xterm-256color", 80, 24);
  TerminalView view(h.engine());
  h.RunFor(1);
  // The adverts are raised before the two frames, so the banner is up by the time the view draws.
  h.game().adNetwork->RaiseAll();
  h.Frames(2);
  view.Draw();
  // 50 of 720 units on 24 rows: the last two, 22 and 23.
  EXPECT_EQ(ScreenRow(21).rfind("│", 0), 0u) << "above the strip the frame stays: " << ScreenRow(21);
  // The two rows are joined so that the label may stand in either of them.
  const std::string strip = ScreenRow(22) + ScreenRow(23);
  EXPECT_NE(strip.find("Test advert · banner"), std::string::npos) << strip;
  // find_first_of compares single bytes, so any character that shares a UTF-8 byte with these four
  // fails as well. The "·" of the label shares none of them.
  EXPECT_EQ(strip.find_first_of("│└┘─"), std::string::npos) << "the frame shows through: " << strip;
  session.reset();
  std::fclose(out);
  std::fclose(in);
}

// Below 60 x 20 the terminal asks to be made larger, in the player's language only.
TEST(TerminalTooSmall, AsksForALargerTerminalInThePlayersLanguage) {
  // Each case names a piece of the other language's notice, which must be missing.
  struct Case {
    int language;
    const char* notice;
    const char* other;
  };
  for (const Case& c : {Case{0, "make the terminal at least 60 x 20", "agranda"},
                        Case{1, "agranda la terminal a 60 x 20", "make the terminal"}}) {
    SCOPED_TRACE(c.notice);
    testing::GameHarness h;
    FILE* out = std::fopen("/dev/null", "w");
    FILE* in = std::fopen("/dev/null", "r");
    {
      // One column short and exactly high enough, so the width alone has to bring up the notice.
      TerminalSession session(out, in, "xterm-256color", 59, 20);
      // The notice is passed as a function and the language is set afterwards, so the text must be
      // chosen when the view draws.
      TerminalView view(h.engine(), TooSmallNotice);
      FightHub::SetLanguage(c.language);
      view.Draw();
      const std::string screen = ScreenText();
      EXPECT_NE(screen.find(c.notice), std::string::npos) << screen;
      EXPECT_EQ(screen.find(c.other), std::string::npos) << screen;
    }
    std::fclose(out);
    std::fclose(in);
  }
}

TEST(TerminalText, LinesSplitAtBreaksAndWrapAtSpacesWithinTheWidth) {
  EXPECT_EQ(WrapForCells("UPGRADE\nSHOP", 10, 3), (std::vector<std::string>{"UPGRADE", "SHOP"}));
  // "Elige la" takes 8 cells and the next word would not fit beside it; "dificultad" has exactly
  // 10, so a word as wide as the limit stays whole.
  EXPECT_EQ(WrapForCells("Elige la dificultad", 10, 3), (std::vector<std::string>{"Elige la", "dificultad"}));
  // "three four" needs 10 cells, one too many, so "four" would start a third line; past the limit
  // of two lines it is dropped.
  EXPECT_EQ(WrapForCells("one two three four", 9, 2), (std::vector<std::string>{"one two", "three"}));
  // Width counts cells, not bytes: each É takes two bytes but one cell. A word too long for the
  // line is cut at the width, and with one line allowed the rest is lost.
  EXPECT_EQ(WrapForCells("ÉÉÉÉÉÉ", 4, 1), (std::vector<std::string>{"ÉÉÉÉ"}));
  // A width of zero gives no lines at all, so a box without columns needs no special case in the
  // caller.
  EXPECT_TRUE(WrapForCells("x", 0, 3).empty());
}

}  // namespace
}  // namespace brawlnova
