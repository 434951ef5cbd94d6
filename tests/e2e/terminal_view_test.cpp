#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "framework/fight_hub.h"
#include "platform/ui/widgets.h"
#include "support/game_harness.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_view.h"

namespace brawlnova {
namespace {

// The game drawn into an off-screen curses terminal of 80 x 24 cells, read back cell by cell.
class TerminalViewTest : public ::testing::Test {
 protected:
  TerminalViewTest()
      : out_(std::fopen("/dev/null", "w")),
        in_(std::fopen("/dev/null", "r")),
        session_(std::make_unique<TerminalSession>(out_, in_, "xterm-256color", 80, 24)),
        view_(h.engine()) {
    h.Frame();
  }
  ~TerminalViewTest() override {
    session_.reset();
    std::fclose(out_);
    std::fclose(in_);
  }
  // The characters of a screen row, as UTF-8.
  static std::string Row(int y) {
    std::string row;
    for (int x = 0; x < COLS; ++x) {
      cchar_t cell;
      wchar_t wide[CCHARW_MAX + 1] = {};
      attr_t attrs;
      short pair;
      mvin_wch(y, x, &cell);
      getcchar(&cell, wide, &attrs, &pair, nullptr);
      char bytes[MB_LEN_MAX * (CCHARW_MAX + 1)] = {};
      std::wcstombs(bytes, wide, sizeof bytes);
      row += bytes;
    }
    return row;
  }
  static std::string Screen() {
    std::string all;
    for (int y = 0; y < LINES; ++y) all += Row(y) + "\n";
    return all;
  }
  static attr_t AttributesAt(int y, int x) {
    return static_cast<attr_t>(mvinch(y, x) & A_ATTRIBUTES);
  }
  Node* AddBox(const std::string& name, Rect rect) {
    Node* n = h.game().screens.canvas->AddChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {rect.x, rect.y};
    rt->sizeDelta = {rect.width, rect.height};
    return n;
  }

  testing::GameHarness h;
  FILE* out_;
  FILE* in_;
  std::unique_ptr<TerminalSession> session_;
  TerminalView view_;
};

TEST_F(TerminalViewTest, TheMenuShowsItsTextsAndTheHighlightedButton) {
  FightHub::SetLanguage(1);
  // A language was chosen before: the menu shows its buttons from the first tick.
  h.game().config.expAndCoinConfigs.DisableKey(h.game().config.expAndCoinConfigs.selectLanguageForTheFirstTimeKey);
  FightHub::StartMainMenuScreen(0);
  h.Frame();
  view_.Draw();
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Créditos"), std::string::npos) << screen;
  EXPECT_NE(screen.find("menu_background"), std::string::npos) << "images are labelled boxes";
  int highlighted = -1;
  for (int y = 0; y < LINES; ++y) {
    if (Row(y).find("Modo liga") != std::string::npos) highlighted = y;
  }
  ASSERT_GE(highlighted, 0);
  const std::string row = Row(highlighted);
  const size_t arrow = row.find("▶"), league = row.find("Modo liga"), other = row.find("Eliminatorias");
  ASSERT_NE(arrow, std::string::npos) << row;
  EXPECT_LT(arrow, league);
  ASSERT_NE(other, std::string::npos) << "the other button of the row";
  EXPECT_NE(row.rfind("[", other), std::string::npos);
  EXPECT_GT(row.rfind("[", other), league) << "it keeps its brackets: not highlighted";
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
  const std::string row = Row(10);
  // The intro's frame at column 0, then the bar from column 10.
  EXPECT_EQ(row.find("│         █████░"), 0u) << row;
  EXPECT_EQ(row.find("██████"), std::string::npos) << "a quarter of 20 cells";
  EXPECT_NE(Row(20).find("Ñandú"), std::string::npos) << Row(20);

  // A half fade dims everything; a full fade blanks it.
  h.game().screens.fade->color.a = 0.5f;
  view_.Draw();
  EXPECT_TRUE(AttributesAt(20, 40) & A_DIM);
  EXPECT_NE(Row(20).find("Ñandú"), std::string::npos);
  h.game().screens.fade->color.a = 1;
  view_.Draw();
  EXPECT_EQ(Row(20).find("Ñandú"), std::string::npos);
}

TEST(TerminalText, LinesSplitAtBreaksAndWrapAtSpacesWithinTheWidth) {
  EXPECT_EQ(WrapForCells("UPGRADE\nSHOP", 10, 3), (std::vector<std::string>{"UPGRADE", "SHOP"}));
  EXPECT_EQ(WrapForCells("Elige la dificultad", 10, 3), (std::vector<std::string>{"Elige la", "dificultad"}));
  EXPECT_EQ(WrapForCells("one two three four", 9, 2), (std::vector<std::string>{"one two", "three"}));
  EXPECT_EQ(WrapForCells("ÉÉÉÉÉÉ", 4, 1), (std::vector<std::string>{"ÉÉÉÉ"}));
  EXPECT_TRUE(WrapForCells("x", 0, 3).empty());
}

}  // namespace
}  // namespace brawlnova
