#include "terminal/terminal_view.h"

#include <curses.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw_list/draw_list_builder.h"
#include "draw_list/raster.h"
#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/stock/arena_view.h"
#include "platform/asset_files.h"
#include "progression/character_info.h"
#include "framework/stock/virtual_joystick.h"
#include "platform/ui/event_system.h"
#include "terminal/arena_figures.h"
#include "terminal/half_blocks.h"
#include "terminal/mouse_reports.h"
#include "terminal/terminal_session.h"
#include "platform/ui/unicode_text.h"

namespace brawlnova {

namespace {

// One cell of a single-column glyph (UTF-8) in the given attributes and colour pair,
// so a run of it is written by curses in one call instead of decoded byte by byte.
cchar_t CellOf(const char* utf8, int attributes) {
  const auto* b = reinterpret_cast<const unsigned char*>(utf8);
  wchar_t glyph[2] = {static_cast<wchar_t>(b[0]), 0};
  if (b[0] >= 0xf0 && b[1] && b[2] && b[3])
    glyph[0] = static_cast<wchar_t>(((b[0] & 0x07) << 18) | ((b[1] & 0x3f) << 12) | ((b[2] & 0x3f) << 6) | (b[3] & 0x3f));
  else if (b[0] >= 0xe0 && b[1] && b[2])
    glyph[0] = static_cast<wchar_t>(((b[0] & 0x0f) << 12) | ((b[1] & 0x3f) << 6) | (b[2] & 0x3f));
  else if (b[0] >= 0xc0 && b[1])
    glyph[0] = static_cast<wchar_t>(((b[0] & 0x1f) << 6) | (b[1] & 0x3f));
  cchar_t cell;
  setcchar(&cell, glyph, static_cast<attr_t>(attributes) & ~A_COLOR, static_cast<short>(PAIR_NUMBER(attributes)), nullptr);
  return cell;
}

// Bytes of the first `columns` display columns of a UTF-8 string.
std::string FitColumns(const std::string& s, int columns) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length: 0xE2 >> 4 is 14, so a box sign takes 3 bytes. A stray byte,
    // or a sequence broken off by the end of the string, counts as one byte, so the loop moves on
    // in every case.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    const std::string ch = s.substr(i, len);
    const int w = DisplayWidth(ch);
    // Stops before a character that would overrun, so a two-column sign with one column left is
    // dropped whole and the result can be narrower than asked.
    if (used + w > columns) break;
    out += ch;
    used += w;
    i += len;
  }
  return out;
}

// The fight's buttons on the letters under the right hand, as keyboard fighting
// games lay them out: the top row U I O P jab, cross, header and the second
// special, the home row J K L kick, slide tackle and the first special.
int ActionButtonOfKey(int ch) {
  switch (ch) {
    case 'u': case 'U': return 1;
    case 'i': case 'I': return 2;
    case 'j': case 'J': return 3;
    case 'o': case 'O': return 4;
    case 'k': case 'K': return 5;
    case 'l': case 'L': return 6;
    case 'p': case 'P': return 7;
    case 't': case 'T': return 8;  // no move: training's dummy setting
    default: return 0;
  }
}

// The alpha is not looked at here: DrawNode() hands such an image to Dim(), which decides by it,
// unless the node is also a control.
bool IsFade(const Image& image) {
  return image.sprite.empty() && image.color.r == 0 && image.color.g == 0 && image.color.b == 0;
}

// Pictures too small for a box that mean something drawn as one glyph: the standings' markers.
struct Mark {
  const char* sprite;
  const char* glyph;
  Color color;
};
constexpr Mark kMarks[] = {{"arrow_up", "▲", {0.24f, 0.81f, 0.42f, 1}},
                           {"arrow_down", "▼", {0.88f, 0.28f, 0.28f, 1}},
                           {"arrow_equal", "=", {0.78f, 0.78f, 0.78f, 1}}};

const Mark* MarkOf(const Image& image) {
  for (const Mark& m : kMarks) {
    if (image.sprite == m.sprite) return &m;
  }
  // Null lets DrawNode() go on to its strip and box cases.
  return nullptr;
}

// A control whose picture is tinted down to this is shown dimmed.
bool Darkened(const Image& image) { return std::max({image.color.r, image.color.g, image.color.b}) < 0.6f; }

// A dimming this dark hides what is under it.
constexpr float kBlankingAlpha = 0.6f;
// A box this opaque covers what was drawn under it.
constexpr float kOpaqueAlpha = 0.9f;

// Climbs to the root and puts each parent's name in front: node C under B under A gives "A/B/C".
std::string NodePath(const Node& node) {
  std::string path = node.name();
  for (const Node* p = node.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace

// Splits at line breaks first, then folds each part to `width` columns. At width 7, "hello world"
// first fits "hello w", goes back to the space at index 5 and gives "hello" and "world". `cut` may
// be null; it reports text left out or a word broken in two.
std::vector<std::string> WrapForCells(const std::string& text, int width, int maxLines, bool* cut) {
  std::vector<std::string> lines;
  bool wasCut = false;
  if (width <= 0 || maxLines <= 0) {
    if (cut) *cut = !text.empty();
    return lines;
  }
  size_t start = 0;
  // With <= an empty text still gives one empty line, and a line break at the very end gives an
  // empty last line.
  while (start <= text.size()) {
    if (static_cast<int>(lines.size()) >= maxLines) {
      wasCut = true;  // lines left over
      break;
    }
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Long lines wrap at spaces where they can.
    while (DisplayWidth(line) > width) {
      // This also ends the loop when no character fits. A two-column sign at width 1 gives an
      // empty head and leaves `line` unchanged, so the growing number of lines is what stops it.
      if (static_cast<int>(lines.size()) >= maxLines) break;
      std::string head = FitColumns(line, width);
      const size_t cutAt = head.rfind(' ');
      const bool atSpace = cutAt != std::string::npos && cutAt > 0;
      // A word wider than the line, or the next character a letter of the same word, is cut.
      if (!atSpace && line.size() > head.size() && line[head.size()] != ' ') wasCut = true;
      if (atSpace) head = head.substr(0, cutAt);
      lines.push_back(head);
      // The space wrapped at is dropped together with those after it, so the next row does not
      // start with a blank.
      size_t next = head.size() + (atSpace ? 1 : 0);
      while (next < line.size() && line[next] == ' ') ++next;
      line = line.substr(std::min(line.size(), next));
    }
    if (static_cast<int>(lines.size()) < maxLines) {
      lines.push_back(line);
    } else if (!line.empty()) {
      wasCut = true;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (cut) *cut = wasCut;
  return lines;
}

TerminalView::TerminalView(Engine& engine, std::function<std::string()> tooSmallNotice,
                           std::filesystem::path configFolder)
    : engine_(engine), tooSmallNotice_(std::move(tooSmallNotice)), configFolder_(std::move(configFolder)) {
  colors_ = has_colors();
  if (colors_) {
    start_color();
    use_default_colors();
    // Pairs 1-7: the seven colours on the default background.
    for (short c = 1; c <= 7; ++c) init_pair(c, c, -1);
  }
  SyncSize();
}

// The engine's units are one column wide and half a row high, so a terminal of 80 x 24 becomes a
// screen of 80 x 48. The size is pushed as an event and also stored in the engine, where
// DrawTree() reads it for the layout.
void TerminalView::SyncSize() {
  getmaxyx(stdscr, rows_, columns_);
  InputEvent resize;
  resize.kind = InputEvent::Kind::Resize;
  resize.x = static_cast<float>(columns_);
  resize.y = static_cast<float>(rows_) * 2;
  engine_.PushInput(resize);
  engine_.screenWidth = resize.x;
  engine_.screenHeight = resize.y;
}

bool TerminalView::PollInput() {
  for (int ch = getch(); ch != ERR; ch = getch()) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    switch (ch) {
      case KEY_UP: event.key = MenuKey::Up; break;
      case KEY_DOWN: event.key = MenuKey::Down; break;
      case KEY_LEFT: event.key = MenuKey::Left; break;
      case KEY_RIGHT: event.key = MenuKey::Right; break;
      case '\n':
      case '\r':
      case KEY_ENTER:
      case ' ': event.key = MenuKey::Confirm; break;
      case 27:
      case KEY_BACKSPACE: event.key = MenuKey::Cancel; break;
      case 'w': case 'W': event.key = MenuKey::Up; break;
      case 's': case 'S': event.key = MenuKey::Down; break;
      case 'a': case 'A': event.key = MenuKey::Left; break;
      case 'd': case 'D': event.key = MenuKey::Right; break;
      case KEY_RESIZE:
        SyncSize();
        continue;
      case TerminalSession::kSgrMouseKey:
      case TerminalSession::kX10MouseKey:
        if (!ReadMouseReport(ch == TerminalSession::kSgrMouseKey, event)) continue;
        break;
      case 3:  // Ctrl-C when the terminal delivers it as a key
        return false;
      default:
        event.action = ActionButtonOfKey(ch);
        if (event.action == 0) continue;
        event.kind = InputEvent::Kind::Action;
        break;
    }
    // Keys and clicks on a screen too small to show anything would act unseen.
    if (columns_ < kMinColumns || rows_ < kMinRows) continue;
    engine_.PushInput(event);
  }
  return true;
}

namespace {
// The next character of a report already under way: the terminal sends a report
// whole, so a short wait covers one split between two reads.
int NextReportChar() {
  // The 20 ms wait stays in force until it is changed, so nodelay() is restored at once. Without
  // that, PollInput() would pause at the end of its queue in each frame.
  wtimeout(stdscr, 20);
  const int ch = getch();
  nodelay(stdscr, TRUE);
  return ch;
}
}  // namespace

bool TerminalView::ReadMouseReport(bool sgr, InputEvent& event) {
  std::optional<MouseReport> report;
  if (sgr) {
    std::string params;
    int ch = NextReportChar();
    // Stops at the final letter, at a timeout or after 24 characters, so a broken report cannot
    // swallow input without end.
    for (; ch != ERR && ch != 'M' && ch != 'm' && params.size() < 24; ch = NextReportChar()) {
      params += static_cast<char>(ch);
    }
    if (ch == 'M' || ch == 'm') report = ParseSgrMouseReport(params, static_cast<char>(ch));
  } else {
    int bytes[3];
    for (int& b : bytes) b = NextReportChar();
    if (bytes[0] != ERR && bytes[1] != ERR && bytes[2] != ERR) {
      report = ParseX10MouseReport(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]),
                                   static_cast<unsigned char>(bytes[2]));
    }
  }
  if (!report) return false;
  // The left button steers the pointer: its press, its drag (motion while it is
  // held) and its release; a release in the older form names no button.
  switch (report->kind) {
    case MouseReport::Kind::Press:
      if (report->button != 0) return false;
      event.kind = InputEvent::Kind::PointerDown;
      break;
    case MouseReport::Kind::Motion:
      if (report->button != 0) return false;
      event.kind = InputEvent::Kind::Drag;
      break;
    case MouseReport::Kind::Release:
      if (report->button != 0 && report->button != 3) return false;
      event.kind = InputEvent::Kind::PointerUp;
      break;
  }
  // The pointer is put in the middle of the cell. Column 9, row 4 gives x 9.5 and y 9, as a row is
  // two units high.
  event.x = static_cast<float>(report->column) + 0.5f;
  event.y = (static_cast<float>(report->row) + 0.5f) * 2;
  return true;
}

// Rounds the two edges rather than the size, so rectangles that touch in the layout also touch in
// cells. At scale 1, y 3 with height 4 gives y0 = lround(1.5) = 2 and y1 = lround(3.5) = 4. x1 and
// y1 lie one past the last cell.
TerminalView::CellRect TerminalView::ToCells(const Rect& rect, float scale) const {
  CellRect c;
  c.x0 = static_cast<int>(std::lround(rect.x * scale));
  c.x1 = static_cast<int>(std::lround((rect.x + rect.width) * scale));
  c.y0 = static_cast<int>(std::lround(rect.y * scale / 2));
  c.y1 = static_cast<int>(std::lround((rect.y + rect.height) * scale / 2));
  // A thin rectangle whose edges round to the same cell would vanish; it gets one cell instead.
  // One with no size at all stays empty.
  if (rect.width > 0 && c.x1 == c.x0) ++c.x1;
  if (rect.height > 0 && c.y1 == c.y0) ++c.y1;
  return c;
}

int TerminalView::ColorFor(const Color& color) const {
  if (!colors_) return 0;
  // The nearest of the seven terminal colours by channel (black means default).
  const int r = color.r > 0.5f, g = color.g > 0.5f, b = color.b > 0.5f;
  // (1, 0.8, 0.2) sets the bits for red and green, 1 | 2 = 3, which is yellow. The constructor
  // gave each pair the number of its colour, so the index serves as the pair number too.
  const int index = r | (g << 1) | (b << 2);  // curses: 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
  return index == 0 ? 0 : COLOR_PAIR(index);
}

// Writes one line of text within both `maxColumns` and the clip, and returns the columns really
// drawn, which DrawText() compares with the full width to notice a cut. With x -2, a clip from 0
// to 80 and "hello" in 5 columns, skip is 2 and room is 5, so "llo" is drawn at column 0 and the
// result is 3.
int TerminalView::Put(int y, int x, const std::string& utf8, int maxColumns, int attributes, const CellRect& clip) {
  if (y < clip.y0 || y >= clip.y1 || maxColumns <= 0) return 0;
  int skip = std::max(0, clip.x0 - x);
  // Room counts from x, not from the clip's left edge, so the skipped columns are still part of
  // it.
  int room = std::min(maxColumns, clip.x1 - x);
  if (room - skip <= 0) return 0;
  std::string visible = FitColumns(utf8, room);
  if (skip > 0) {
    // Drop the columns left of the clip.
    std::string rest;
    int col = 0;
    for (size_t i = 0; i < visible.size();) {
      const unsigned char c = static_cast<unsigned char>(visible[i]);
      size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      const std::string ch = visible.substr(i, len);
      if (col >= skip) rest += ch;
      col += DisplayWidth(ch);
      i += len;
    }
    visible = rest;
    x += skip;
  }
  attron(attributes);
  mvaddstr(y, x, visible.c_str());
  attroff(attributes);
  return DisplayWidth(visible);
}

void TerminalView::FillRow(int y, int x0, int x1, const char* cell, int attributes, const CellRect& clip) {
  if (y < clip.y0 || y >= clip.y1) return;
  x0 = std::max(x0, clip.x0);
  x1 = std::min(x1, clip.x1);
  if (x1 <= x0) return;
  const cchar_t glyph = CellOf(cell, attributes);
  mvhline_set(y, x0, &glyph, x1 - x0);
}

// Tells whether the frame's line at this cell can still be seen: the cell must be on the outermost
// ring of the frame, inside its clip and outside each area that was covered later.
bool TerminalView::PlacedFrame::OnVisibleBorder(int x, int y) const {
  const auto inside = [x, y](const CellRect& r) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; };
  if (!inside(cells) || !inside(clip)) return false;
  if (x != cells.x0 && x != cells.x1 - 1 && y != cells.y0 && y != cells.y1 - 1) return false;
  return std::none_of(coveredBy.begin(), coveredBy.end(), inside);
}

void TerminalView::Cover(const CellRect& area) {
  for (PlacedText& placed : texts_) {
    for (const TextSpan& span : placed.spans) {
      if (span.y >= area.y0 && span.y < area.y1 && span.x0 < area.x1 && span.x1 > area.x0) placed.hidden = true;
    }
  }
  for (PlacedControl& control : controls_) {
    const CellRect& c = control.cells;
    if (c.x0 < area.x1 && area.x0 < c.x1 && c.y0 < area.y1 && area.y0 < c.y1) control.hidden = true;
  }
  for (PlacedFrame& frame : frames_) frame.coveredBy.push_back(area);
  for (PlacedPicture& picture : pictures_) {
    const CellRect& c = picture.cells;
    if (c.x0 < area.x1 && area.x0 < c.x1 && c.y0 < area.y1 && area.y0 < c.y1) picture.hidden = true;
  }
  for (PlacedBar& bar : bars_) {
    const CellRect& c = bar.cells;
    if (c.x0 < area.x1 && area.x0 < c.x1 && c.y0 < area.y1 && area.y0 < c.y1) bar.hidden = true;
  }
  for (PlacedFigure& figure : figures_) {
    for (const TextSpan& span : figure.spans) {
      if (span.y >= area.y0 && span.y < area.y1 && span.x0 < area.x1 && span.x1 > area.x0) figure.hidden = true;
    }
  }
}

void TerminalView::Dim(const CellRect& area, float alpha) {
  if (alpha <= 0.05f) return;
  const int x0 = std::max(0, area.x0), x1 = std::min(columns_, area.x1);
  if (x1 <= x0) return;
  for (int y = std::max(0, area.y0); y < std::min(rows_, area.y1); ++y) {
    if (alpha >= kBlankingAlpha) {
      mvhline(y, x0, ' ', x1 - x0);
    } else {
      mvchgat(y, x0, x1 - x0, A_DIM, 0, nullptr);
    }
  }
  if (alpha >= kBlankingAlpha) Cover(area);
}

void TerminalView::DrawBox(const CellRect& cells, int attr, bool opaque, const CellRect& clip) {
  if (opaque) {
    for (int y = cells.y0; y < cells.y1; ++y) FillRow(y, cells.x0, cells.x1, " ", 0, clip);
    Cover(CellRect{std::max(cells.x0, clip.x0), std::max(cells.y0, clip.y0), std::min(cells.x1, clip.x1),
                   std::min(cells.y1, clip.y1)});
  }
  if (cells.x1 - cells.x0 < 2 || cells.y1 - cells.y0 < 2) {
    Put(cells.y0, cells.x0, "┌", cells.x1 - cells.x0, attr, clip);
    return;
  }
  // Corners one by one, the sides as runs of one glyph.
  const auto edge = [&](int y, const char* left, const char* right) {
    Put(y, cells.x0, left, 1, attr, clip);
    FillRow(y, cells.x0 + 1, cells.x1 - 1, "─", attr, clip);
    Put(y, cells.x1 - 1, right, 1, attr, clip);
  };
  edge(cells.y0, "┌", "┐");
  const int y0 = std::max(cells.y0 + 1, clip.y0), y1 = std::min(cells.y1 - 1, clip.y1);
  if (y1 > y0) {
    const cchar_t side = CellOf("│", attr);
    for (int x : {cells.x0, cells.x1 - 1}) {
      if (x >= clip.x0 && x < clip.x1) mvvline_set(y0, x, &side, y1 - y0);
    }
  }
  edge(cells.y1 - 1, "└", "┘");
}

void TerminalView::DrawText(const Node& node, const Text& text, const CellRect& cells, bool inControl, int attr,
                            const CellRect& clip, const CellRect& frame) {
  // Inside a control the brackets take a column on each side.
  const int width = cells.x1 - cells.x0 - (inControl ? 2 : 0);
  const int height = std::max(1, cells.y1 - cells.y0);
  PlacedText placed;
  placed.path = NodePath(node);
  placed.text = text.text;
  placed.box = cells;
  placed.frame = frame;
  std::vector<std::string> lines = WrapForCells(text.text, width, height, &placed.cut);
  const int top = cells.y0 + std::max(0, (height - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int w = DisplayWidth(lines[i]);
    int x = cells.x0 + (inControl ? 1 : 0);
    if (text.alignment == TextAlignment::Center) x += std::max(0, (width - w) / 2);
    if (text.alignment == TextAlignment::Right) x += std::max(0, width - w);
    const int y = top + static_cast<int>(i);
    if (inControl && lines.size() > 1) {
      // Each row of a label in several lines sits in the control's brackets.
      const bool lit = attr & A_REVERSE;
      FillRow(y, cells.x0, cells.x1, " ", attr & ~A_DIM, clip);
      Put(y, cells.x0, lit ? "▶" : "[", 1, attr, clip);
      Put(y, cells.x1 - 1, lit ? "◀" : "]", 1, attr, clip);
    }
    // A call written over the arena (the fight's "K.O.") keeps a blank cell around it on the stage.
    if (!inControl && y >= arenaCells_.y0 && y < arenaCells_.y1) FillRow(y, x - 1, x + w + 1, " ", 0, clip);
    const int drawn = Put(y, x, lines[i], width, attr, clip);
    if (drawn < w) placed.cut = true;  // clipped by the screen or a scrolling view
    const int x0 = std::max(x, clip.x0);
    if (drawn > 0) placed.spans.push_back(TextSpan{y, x0, x0 + drawn});
  }
  texts_.push_back(std::move(placed));
}

void TerminalView::DrawArena(const Node& node, const ArenaView& arena, const CellRect& cells, const CellRect& clip) {
  const int width = cells.x1 - cells.x0;
  const int height = cells.y1 - cells.y0;
  if (width < 12 || height < 5) return;
  arenaCells_ = cells;
  const int ground = cells.y1 - 1;
  // An arena with room for them gets the large figures and its stage around them.
  const bool large = height >= 10 && width >= 60;
  const int figureRows = large ? kLargeFigureRows : kSmallFigureRows;
  auto column = [&](float x) { return cells.x0 + 4 + static_cast<int>(std::lround(x * static_cast<float>(width - 9))); };
  if (large) DrawStage(arena, cells, ground, ground - figureRows - 3, clip);
  FillRow(ground, cells.x0, cells.x1, "▔", large ? ColorFor(Color{0.2f, 0.8f, 0.2f, 1}) : A_DIM, clip);
  const Color colours[2] = {{0.2f, 0.8f, 1, 1}, {1, 0.8f, 0.2f, 1}};
  for (int i = 0; i < 2; ++i) {
    const ArenaFighter& f = arena.fighters[static_cast<size_t>(i)];
    const int cx = column(f.x);
    const FigureRows figure = FigureFor(f.pose, f.facing, f.striking, f.step, figureRows);
    int attr = ColorFor(colours[i]) | A_BOLD;
    if (f.pose == FighterPose::Hit || f.pose == FighterPose::Down) attr = ColorFor(Color{1, 0.2f, 0.2f, 1}) | A_BOLD;
    const int top = ground - static_cast<int>(figure.rows.size());
    PlacedFigure placed{NodePath(node) + (i == 0 ? "#1" : "#2"), {}};
    // The cells within the clip from `x0` to `x1` on row `y`, as drawn.
    const auto took = [&](int y, int x0, int x1) {
      x0 = std::max(x0, clip.x0);
      x1 = std::min(x1, clip.x1);
      if (y >= clip.y0 && y < clip.y1 && x1 > x0) placed.spans.push_back(TextSpan{y, x0, x1});
    };
    for (size_t r = 0; r < figure.rows.size(); ++r) {
      // Blank cells of a figure let the other one show through.
      const std::string& row = figure.rows[r];
      const int y = top + static_cast<int>(r);
      int x = cx + figure.left[r], first = -1, last = -1;
      for (size_t b = 0; b < row.size();) {
        const unsigned char c = static_cast<unsigned char>(row[b]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (row[b] != ' ') {
          Put(y, x, row.substr(b, len), 1, attr, clip);
          if (first < 0) first = x;
          last = x;
        }
        ++x;
        b += len;
      }
      if (first >= 0) took(y, first, last + 1);
    }
    // Which side is which, on the ground line between the feet: the rows over the heads
    // are left to the texts a short arena shares with the fight's readouts.
    if (f.pose != FighterPose::Down) {
      Put(ground, cx, i == 0 ? "1" : "2", 1, ColorFor(colours[i]) | A_BOLD, clip);
      took(ground, cx, cx + 1);
    }
    figures_.push_back(std::move(placed));
  }
  const ArenaHit& hit = arena.hit;
  if (hit.attacker == 0 || hit.stepsLeft <= 0) return;
  // The spark sits on the fighter hit, as high on the body as the move struck.
  const int hx = column(hit.x);
  const int hy = ground - 1 - static_cast<int>(std::lround(std::clamp(hit.height, 0.0f, 1.0f) * (figureRows - 1)));
  const int hitAttr = hit.blocked ? A_DIM | A_BOLD : ColorFor(Color{1, 0.2f, 0.2f, 1}) | A_BOLD;
  if (hit.special || (hit.heavy && large)) {
    Put(hy - 1, hx - 1, "\\|/", 3, hitAttr, clip);
    Put(hy, hx - 1, hit.blocked ? "-#-" : "-*-", 3, hitAttr, clip);
    Put(hy + 1, hx - 1, "/|\\", 3, hitAttr, clip);
  } else {
    Put(hy, hx, hit.blocked ? "#" : "*", 1, hitAttr, clip);
  }
  std::string label = hit.special ? "★ " + ToUpperCase(hit.label) + " ★" : hit.label;
  const int w = DisplayWidth(label);
  const int lx = std::clamp(hx - w / 2, cells.x0, std::max(cells.x0, cells.x1 - w));
  const int ly = std::max(cells.y0, ground - figureRows - (hit.special ? 2 : 1));
  Put(ly, lx, label, width, hit.special ? (hitAttr | A_REVERSE) : hitAttr, clip);
}

void TerminalView::DrawStage(const ArenaView& arena, const CellRect& cells, int ground, int stands,
                             const CellRect& clip) {
  // The stands with their crowd and floodlights above, the boards along the pitch
  // (naming the stage), and a goal at each end of the pitch.
  const int crowd = ColorFor(Color{0.8f, 0.8f, 0.8f, 1}) | A_DIM;
  const int boardRow = std::max(cells.y0, stands);
  for (int y = cells.y0; y < boardRow; ++y) {
    std::string row;
    for (int x = cells.x0; x < cells.x1; ++x) row += ((x * 7 + y * 3) % 5 == 0) ? "o" : "░";
    Put(y, cells.x0, row, cells.x1 - cells.x0, crowd, clip);
  }
  if (boardRow > cells.y0) {
    const int lights = ColorFor(Color{1, 1, 0.3f, 1}) | A_BOLD;
    for (int x : {cells.x0 + 2, cells.x1 - 6}) Put(cells.y0, x, "✶✶✶✶", 4, lights, clip);
  }
  const int boards = ColorFor(Color{0.2f, 0.6f, 1, 1});
  FillRow(boardRow, cells.x0, cells.x1, "▄", boards, clip);
  if (!arena.stageName.empty()) {
    const std::string name = " " + ToUpperCase(arena.stageName) + " ";
    const int w = DisplayWidth(name);
    Put(boardRow, cells.x0 + std::max(0, (cells.x1 - cells.x0 - w) / 2), name, cells.x1 - cells.x0,
        boards | A_REVERSE | A_BOLD, clip);
  }
  const int goal = ColorFor(Color{1, 1, 1, 1}) | A_BOLD;
  const int net = A_DIM;
  const int bar = std::max(boardRow + 1, ground - kLargeFigureRows);
  for (int side = 0; side < 2; ++side) {
    const int post = side == 0 ? cells.x0 + 2 : cells.x1 - 3;
    const int back = side == 0 ? cells.x0 : cells.x1 - 2;
    Put(bar, std::min(post, back), side == 0 ? "━━┓" : "┏━━", 3, goal, clip);
    for (int y = bar + 1; y < ground; ++y) {
      Put(y, post, "┃", 1, goal, clip);
      Put(y, back, "╳╳", 2, net, clip);
    }
  }
}

// Lays the picture out for the full cells and clips afterwards, so a picture that is partly
// scrolled away keeps its size and does not shrink into the visible part.
void TerminalView::DrawPicture(const Node& node, const Picture& picture, const CellRect& cells, const CellRect& clip) {
  const HalfBlockPicture blocks = HalfBlocks(picture, cells.x1 - cells.x0, cells.y1 - cells.y0, colors_ ? COLORS : 0);
  if (blocks.empty()) return;  // no room, or no colours to show it with
  const int left = cells.x0 + blocks.x, top = cells.y0 + blocks.y;
  const CellRect area{std::max(left, clip.x0), std::max(top, clip.y0), std::min(left + blocks.columns, clip.x1),
                      std::min(top + blocks.rows, clip.y1)};
  if (area.empty()) return;
  for (int row = 0; row < blocks.rows; ++row) {
    for (int column = 0; column < blocks.columns; ++column) {
      const int x = left + column, y = top + row;
      const HalfBlockCell& cell = blocks.at(column, row);
      if (x < area.x0 || x >= area.x1 || y < area.y0 || y >= area.y1 || (cell.top < 0 && cell.bottom < 0)) continue;
      // The upper half as the glyph over the lower as the background; a lone lower half
      // takes the lower block on the terminal's own background.
      const bool lowerOnly = cell.top < 0;
      // An index of -1 means the terminal's own background, which the constructor made available.
      // If no pair can be had, the cell is left as it was.
      int pair = alloc_pair(lowerOnly ? cell.bottom : cell.top, lowerOnly ? -1 : cell.bottom);
      if (pair < 0) continue;
      cchar_t glyph;
      // The pair goes in through the last argument, an int, because pair numbers can outgrow the
      // short parameter before it.
      setcchar(&glyph, lowerOnly ? L"▄" : L"▀", A_NORMAL, 0, &pair);
      mvadd_wch(y, x, &glyph);
    }
  }
  Cover(area);
  pictures_.push_back(PlacedPicture{NodePath(node), area});
}

const std::vector<Shape>* TerminalView::PlacePicture(const std::string& sprite) {
  if (sprite.rfind("stage_", 0) != 0 && sprite.rfind("portrait_", 0) != 0) return nullptr;
  if (!bookRead_) {
    bookRead_ = true;
    std::vector<const CharacterInfo*> fighters;
    for (const auto& c : FightHub::config().characters) fighters.push_back(c.get());
    std::string error;
    if (!book_.Load(AssetFiles::TextOf(configFolder_, "pictures.json"), fighters, error)) return nullptr;
  }
  return book_.Find(sprite);
}

// Looks for visible texts and controls on columns x0 to x1 - 1 of a row. Ranges are half open, so
// a text that ends at 10 does not block one that starts at 10. Hidden records do not count, as
// their cells have been painted over.
bool TerminalView::CellsFree(int y, int x0, int x1) const {
  for (const PlacedText& text : texts_) {
    if (text.hidden) continue;
    for (const TextSpan& span : text.spans) {
      if (span.y == y && span.x0 < x1 && x0 < span.x1) return false;
    }
  }
  for (const PlacedControl& control : controls_) {
    const CellRect& c = control.cells;
    if (!control.hidden && y >= c.y0 && y < c.y1 && c.x0 < x1 && x0 < c.x1) return false;
  }
  return true;
}

// Runs after the other nodes of its canvas, when the records show which rows are taken. It sizes
// the ring, cuts it down to free rows, draws it, and last puts the knob at the joystick's offset
// from the centre.
void TerminalView::DrawJoystick(const PendingJoystick& pending) {
  const VirtualJoystick& joystick = *pending.joystick;
  const CellRect& cells = pending.cells;
  const CellRect& clip = pending.clip;
  // The ring, at least 3 rows and 7 columns about its centre, within the joystick's
  // box, and odd both ways so that the knob has a middle cell.
  CellRect ring = joystick.ring ? ToCells(joystick.ring->rect, pending.scale) : cells;
  // Raises the size to `least`, makes it odd and fits it between min and max around the old
  // centre. From 10..16 with least 7 and limits 0..40, the size is 7, the centre 12 and the result
  // 9..16. Where just 6 cells are available, the size falls to 5 to stay odd.
  const auto grow = [](int& lo, int& hi, int least, int min, int max) {
    int size = std::max(hi - lo, least);
    if (size % 2 == 0) ++size;
    size = std::min(size, max - min);
    if (size % 2 == 0) --size;
    const int centre = (lo + hi - 1) / 2;
    lo = std::clamp(centre - size / 2, min, std::max(min, max - size));
    hi = lo + std::max(size, 0);
  };
  grow(ring.x0, ring.x1, 7, std::max(cells.x0, clip.x0), std::min(cells.x1, clip.x1));
  grow(ring.y0, ring.y1, 3, std::max(cells.y0, clip.y0), std::min(cells.y1, clip.y1));
  // Rows a text or a control already holds (a legend moved up for the banner) stay
  // theirs: the ring keeps the longest run of free rows.
  int runStart = ring.y0, bestStart = ring.y0, bestLength = 0;
  // Goes one past the last row so that a run reaching the bottom is closed as well. With rows 20
  // to 24 and row 20 taken, the run is 21 to 24, and its length of 4 is then cut to 3.
  for (int y = ring.y0; y <= ring.y1; ++y) {
    if (y < ring.y1 && CellsFree(y, ring.x0, ring.x1)) continue;
    if (y - runStart > bestLength) {
      bestStart = runStart;
      bestLength = y - runStart;
    }
    runStart = y + 1;
  }
  // With no free row the length goes from 0 to -1, and the check below leaves without drawing.
  if (bestLength % 2 == 0) --bestLength;
  if (ring.x1 - ring.x0 < 3 || bestLength < 1) return;
  ring.y0 = bestStart;
  ring.y1 = bestStart + bestLength;
  // Recorded without Cover(): the rows were chosen free of visible texts and controls, so there
  // are none of those to hide.
  pictures_.push_back(PlacedPicture{NodePath(joystick.node()), ring});
  const int w = ring.x1 - ring.x0, h = ring.y1 - ring.y0;
  const int ringAttr = joystick.held() ? ColorFor(Color{0.85f, 0.9f, 1, 1}) : A_DIM;
  for (int y = ring.y0; y < ring.y1; ++y) FillRow(y, ring.x0, ring.x1, " ", 0, clip);
  if (h == 1) {
    Put(ring.y0, ring.x0, "(", 1, ringAttr, clip);
    Put(ring.y0, ring.x1 - 1, ")", 1, ringAttr, clip);
  } else {
    std::string top = "╭", bottom = "╰";
    for (int x = 1; x < w - 1; ++x) {
      top += "─";
      bottom += "─";
    }
    Put(ring.y0, ring.x0, top + "╮", w, ringAttr, clip);
    Put(ring.y1 - 1, ring.x0, bottom + "╯", w, ringAttr, clip);
    for (int y = ring.y0 + 1; y < ring.y1 - 1; ++y) {
      Put(y, ring.x0, "│", 1, ringAttr, clip);
      Put(y, ring.x1 - 1, "│", 1, ringAttr, clip);
    }
  }
  // The knob moves inside the ring; in a ring of three rows it reaches the rim.
  const int cx = ring.x0 + (w - 1) / 2, cy = ring.y0 + (h - 1) / 2;
  // The knob stays one column off the side lines: a ring 7 wide lets it move 2 columns from the
  // centre. A narrow ring still gets one column of movement.
  const int reachX = std::max(1, (w - 1) / 2 - 1);
  // Five rows leave one row of movement inside the rim and three rows give one onto it. A single
  // row gives 0, so the knob cannot move up or down there.
  const int reachY = h >= 5 ? (h - 1) / 2 - 1 : (h - 1) / 2;
  const Vec2 offset = joystick.offset();
  // With a reach of 2, an offset of 0.5 moves the knob one column.
  const int kx = cx + static_cast<int>(std::lround(offset.x * static_cast<float>(reachX)));
  const int ky = cy + static_cast<int>(std::lround(offset.y * static_cast<float>(reachY)));
  const Image* knobImage = joystick.knob ? joystick.knob->node().GetComponent<Image>() : nullptr;
  const int knobAttr = ColorFor(knobImage ? knobImage->color : Color{0.2f, 0.8f, 1, 1}) | A_BOLD;
  // A dot marks the centre once the knob has left it, so the direction of the push can be read.
  if (kx != cx || ky != cy) Put(cy, cx, "·", 1, A_DIM, clip);
  // A ring of one row shows the knob pushed up or down by its shape.
  const char* knobGlyph = h > 1 || std::abs(offset.y) < 0.5f ? "●" : offset.y < 0 ? "▲" : "▼";
  Put(ky, kx, knobGlyph, 1, knobAttr, clip);
}

void TerminalView::DrawNode(const Node& node, float scale, CellRect clip, CellRect frame) {
  if (!node.activeSelf() || node.destroying()) return;
  auto* rt = node.GetComponent<RectTransform>();
  const CellRect cells = rt ? ToCells(rt->rect, scale) : clip;
  if (auto* joystick = node.GetComponent<VirtualJoystick>(); joystick && joystick->isActiveAndEnabled()) {
    joysticks_.push_back(PendingJoystick{joystick, cells, clip, scale});
    return;  // its ring and knob pictures are drawn in cells of their own
  }
  auto* selectable = node.GetComponent<Selectable>();
  if (selectable && rt) {
    const CellRect shown{std::max(cells.x0, clip.x0), std::max(cells.y0, clip.y0), std::min(cells.x1, clip.x1),
                         std::min(cells.y1, clip.y1)};
    if (!shown.empty()) controls_.push_back(PlacedControl{NodePath(node), shown});
  }
  const bool highlighted = selectable && selectable->highlighted();
  const bool disabled = selectable && !selectable->interactable;
  auto* animator = node.GetComponent<Animator>();
  const bool flagged = animator && std::any_of(animator->flags.begin(), animator->flags.end(),
                                               [](const auto& f) { return f.second; });

  if (auto* image = node.GetComponent<Image>(); image && image->isActiveAndEnabled() && image->color.a > 0.01f) {
    if (IsFade(*image) && !selectable) {
      Dim(CellRect{std::max(cells.x0, clip.x0), std::max(cells.y0, clip.y0), std::min(cells.x1, clip.x1),
                   std::min(cells.y1, clip.y1)},
          image->color.a);
    } else if (image->type == Image::Type::Filled) {
      // A bar: the filled part, then the rest.
      const int width = cells.x1 - cells.x0;
      const int filled = static_cast<int>(std::lround(image->fillAmount * static_cast<float>(width)));
      const int y = cells.y0 + (cells.y1 - cells.y0 - 1) / 2;
      FillRow(y, cells.x0, cells.x0 + filled, "█", ColorFor(image->color), clip);
      FillRow(y, cells.x0 + filled, cells.x1, "░", 0, clip);
      const CellRect row{std::max(cells.x0, clip.x0), y, std::min(cells.x1, clip.x1), y + 1};
      if (!row.empty() && y >= clip.y0 && y < clip.y1) bars_.push_back(PlacedBar{NodePath(node), row});
    } else if (selectable) {
      const int attr = highlighted ? A_REVERSE | A_BOLD : (disabled || Darkened(*image) ? A_DIM : 0);
      for (int y = cells.y0; y < cells.y1; ++y) FillRow(y, cells.x0, cells.x1, " ", attr, clip);
      const int y = cells.y0 + (cells.y1 - cells.y0 - 1) / 2;
      Put(y, cells.x0, highlighted ? "▶" : "[", 1, attr, clip);
      Put(y, cells.x1 - 1, highlighted ? "◀" : "]", 1, attr, clip);
    } else if (const Mark* mark = MarkOf(*image)) {
      Put(cells.y0 + (cells.y1 - cells.y0 - 1) / 2, cells.x0 + (cells.x1 - cells.x0 - 1) / 2, mark->glyph, 1,
          ColorFor(mark->color) | A_BOLD, clip);
    } else if (image->sprite.empty() && image->color.a >= kOpaqueAlpha && cells.y1 - cells.y0 < 3 &&
               cells.x0 <= 0 && cells.x1 >= columns_ && node.parent() && node.parent()->GetComponent<Canvas>()) {
      // A plain strip laid straight on a canvas across the whole screen (the banner
      // advert) covers its rows.
      const CellRect strip{std::max(cells.x0, clip.x0), std::max(cells.y0, clip.y0), std::min(cells.x1, clip.x1),
                           std::min(cells.y1, clip.y1)};
      for (int y = strip.y0; y < strip.y1; ++y) FillRow(y, strip.x0, strip.x1, " ", 0, clip);
      Cover(strip);
    } else if (const std::vector<Shape>* shapes = selectable ? nullptr : PlacePicture(image->sprite);
               shapes && cells.y1 - cells.y0 >= 3 && cells.x1 - cells.x0 >= 4) {
      // A stage or a fighter's picture, in half blocks: two pixels a cell.
      DrawPicture(node, RasterPicture(*shapes, cells.x1 - cells.x0, (cells.y1 - cells.y0) * 2, ToDrawColor(image->color.r, image->color.g, image->color.b, image->color.a)),
                  cells, clip);
    } else if (cells.y1 - cells.y0 >= 3 && cells.x1 - cells.x0 >= 4) {
      // A frame with room inside; thinner images (a bar's back) show nothing.
      DrawBox(cells, ColorFor(image->color), image->color.a >= kOpaqueAlpha, clip);
      frames_.push_back(PlacedFrame{NodePath(node), cells, clip, {}});
    }
  }

  if (auto* toggle = node.GetComponent<Toggle>()) {
    // Highlighted as a button is: the pointers in place of its brackets.
    const char* box = highlighted ? (toggle->isOn ? "▶x◀" : "▶ ◀") : (toggle->isOn ? "[x]" : "[ ]");
    Put(cells.y0 + (cells.y1 - cells.y0 - 1) / 2, cells.x0, box, 3, highlighted ? A_REVERSE | A_BOLD : 0, clip);
  }
  if (auto* slider = node.GetComponent<Slider>()) {
    const int width = cells.x1 - cells.x0;
    const int filled = static_cast<int>(std::lround(slider->normalizedValue() * static_cast<float>(width)));
    const int y = cells.y0 + (cells.y1 - cells.y0 - 1) / 2;
    FillRow(y, cells.x0, cells.x0 + filled, "━", highlighted ? A_REVERSE | A_BOLD : 0, clip);
    FillRow(y, cells.x0 + filled, cells.x1, "─", highlighted ? A_REVERSE : A_DIM, clip);
    // Highlighted as a button is: the whole track lit, its ends the pointers (inside
    // the track, where no label's letter can be lost).
    if (highlighted && width >= 3) {
      Put(y, cells.x0, "▶", 1, A_REVERSE | A_BOLD, clip);
      Put(y, cells.x1 - 1, "◀", 1, A_REVERSE | A_BOLD, clip);
    }
  }
  if (auto* arena = node.GetComponent<ArenaView>(); arena && arena->isActiveAndEnabled()) DrawArena(node, *arena, cells, clip);
  if (auto* raw = node.GetComponent<RawImage>(); raw && raw->isActiveAndEnabled() && raw->texture) {
    DrawPicture(node, *raw->texture, cells, clip);
  }

  if (auto* text = node.GetComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
    // The label of a highlighted button takes the button's highlight.
    const Node* parent = node.parent();
    auto* owner = parent ? parent->GetComponent<Selectable>() : nullptr;
    const bool lit = highlighted || (owner && owner->highlighted());
    int attr = ColorFor(text->color);
    if (lit) attr = A_REVERSE | A_BOLD;
    if ((owner && !owner->interactable) || disabled) attr |= A_DIM;
    // A control darkened by its tint (a locked fighter) reads dimmed.
    if (auto* ownerImage = parent ? parent->GetComponent<Image>() : nullptr; owner && ownerImage && Darkened(*ownerImage)) {
      attr |= A_DIM;
    }
    if (flagged) attr |= A_BOLD;
    DrawText(node, *text, cells, lit || owner, attr, clip, frame);
  }
  // What this node frames: a control, or an image drawn as a box.
  auto* image = node.GetComponent<Image>();
  if (selectable || (image && image->color.a > 0.01f && !IsFade(*image) && image->type != Image::Type::Filled &&
                     cells.y1 - cells.y0 >= 3)) {
    frame = cells;
  }

  CellRect childClip = clip;
  if (node.GetComponent<ScrollRect>()) {
    childClip = CellRect{std::max(clip.x0, cells.x0), std::max(clip.y0, cells.y0), std::min(clip.x1, cells.x1),
                         std::min(clip.y1, cells.y1)};
  }
  for (const auto& child : node.children()) DrawNode(*child, scale, childClip, frame);
}

void TerminalView::Draw() {
  erase();
  texts_.clear();
  controls_.clear();
  pictures_.clear();
  bars_.clear();
  frames_.clear();
  figures_.clear();
  arenaCells_ = {0, 0, 0, 0};
  if (columns_ < kMinColumns || rows_ < kMinRows) {
    DrawTooSmall();
  } else {
    DrawTree();
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalView::DrawTooSmall() {
  // The notice may come back empty, as TooSmallNotice() gives no text while no language is
  // selected; the English line then stands in.
  std::string notice = tooSmallNotice_ ? tooSmallNotice_() : "";
  if (notice.empty()) notice = "make the terminal at least %columns% x %rows%";
  for (const auto& [mark, value] : {std::pair<std::string, int>{"%columns%", kMinColumns}, {"%rows%", kMinRows}}) {
    // Replaces the first occurrence of each mark and leaves a notice without it as it is.
    if (const size_t at = notice.find(mark); at != std::string::npos) notice.replace(at, mark.size(), std::to_string(value));
  }
  const CellRect screen{0, 0, columns_, rows_};
  // Wrapping to the real size lets the notice show on a terminal below the minimum; what does not
  // fit is left out.
  const std::vector<std::string> rows = WrapForCells(notice, columns_, rows_);
  const int top = std::max(0, (rows_ - static_cast<int>(rows.size())) / 2);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int x = std::max(0, (columns_ - DisplayWidth(rows[i])) / 2);
    Put(top + static_cast<int>(i), x, rows[i], columns_, A_BOLD, screen);
  }
}

void TerminalView::DrawTree() {
  const CellRect screen{0, 0, columns_, rows_};
  std::vector<Canvas*> canvases = CanvasesInDrawOrder(engine_.sceneRoot());
  for (Canvas* c : CanvasesInDrawOrder(engine_.persistentRoot())) canvases.push_back(c);
  // A stable sort keeps scene canvases below persistent ones of the same order, because the
  // scene's were put into the list first.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases) {
    // Must come before DrawNode(), which reads the rectangles and the scale. It is repeated each
    // frame, so a new terminal size takes effect at the next drawing.
    LayoutCanvas(*canvas, engine_.screenWidth, engine_.screenHeight);
    DrawNode(canvas->node(), canvas->scale, screen, screen);
    // Done for each canvas rather than at the very end, so that a canvas with a higher order can
    // still paint over the joystick. Clearing the list keeps it from being drawn again with the
    // next canvas.
    for (const PendingJoystick& joystick : joysticks_) DrawJoystick(joystick);
    joysticks_.clear();
  }
}

}  // namespace brawlnova
