#include "terminal/terminal_view.h"

#include <curses.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/event_system.h"
#include "platform/ui/unicode_text.h"

namespace brawlnova {

namespace {

// Bytes of the first `columns` display columns of a UTF-8 string.
std::string FitColumns(const std::string& s, int columns) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    const std::string ch = s.substr(i, len);
    const int w = DisplayWidth(ch);
    if (used + w > columns) break;
    out += ch;
    used += w;
    i += len;
  }
  return out;
}

bool IsFade(const Image& image) {
  return image.sprite.empty() && image.color.r == 0 && image.color.g == 0 && image.color.b == 0;
}

}  // namespace

std::vector<std::string> WrapForCells(const std::string& text, int width, int maxLines) {
  std::vector<std::string> lines;
  if (width <= 0 || maxLines <= 0) return lines;
  size_t start = 0;
  while (start <= text.size() && static_cast<int>(lines.size()) < maxLines) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Long lines wrap at spaces where they can.
    while (DisplayWidth(line) > width && static_cast<int>(lines.size()) < maxLines) {
      std::string head = FitColumns(line, width);
      size_t cut = head.rfind(' ');
      if (cut != std::string::npos && cut > 0) head = head.substr(0, cut);
      lines.push_back(head);
      line = line.substr(std::min(line.size(), head.size() + (cut != std::string::npos && cut > 0 ? 1 : 0)));
    }
    if (static_cast<int>(lines.size()) < maxLines) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TerminalView::TerminalView(Engine& engine) : engine_(engine) {
  colors_ = has_colors();
  if (colors_) {
    start_color();
    use_default_colors();
    // Pairs 1-7: the seven colours on the default background.
    for (short c = 1; c <= 7; ++c) init_pair(c, c, -1);
  }
  SyncSize();
}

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
      case KEY_RESIZE:
        SyncSize();
        continue;
      case KEY_MOUSE: {
        MEVENT mouse;
        if (getmouse(&mouse) != OK) continue;
        // A press taps, or a click when curses folds the press and its release into
        // one; a release after a press only lifts the pointer, so a click taps once.
        if (mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) event.kind = InputEvent::Kind::PointerDown;
        else if (mouse.bstate & BUTTON1_RELEASED) event.kind = InputEvent::Kind::PointerUp;
        else continue;
        event.x = static_cast<float>(mouse.x) + 0.5f;
        event.y = (static_cast<float>(mouse.y) + 0.5f) * 2;
        break;
      }
      case 3:  // Ctrl-C when the terminal delivers it as a key
        return false;
      default: continue;
    }
    engine_.PushInput(event);
  }
  return true;
}

TerminalView::CellRect TerminalView::ToCells(const Rect& rect, float scale) const {
  CellRect c;
  c.x0 = static_cast<int>(std::lround(rect.x * scale));
  c.x1 = static_cast<int>(std::lround((rect.x + rect.width) * scale));
  c.y0 = static_cast<int>(std::lround(rect.y * scale / 2));
  c.y1 = static_cast<int>(std::lround((rect.y + rect.height) * scale / 2));
  if (rect.width > 0 && c.x1 == c.x0) ++c.x1;
  if (rect.height > 0 && c.y1 == c.y0) ++c.y1;
  return c;
}

int TerminalView::ColorFor(const Color& color) const {
  if (!colors_) return 0;
  // The nearest of the seven terminal colours by channel (black means default).
  const int r = color.r > 0.5f, g = color.g > 0.5f, b = color.b > 0.5f;
  const int index = r | (g << 1) | (b << 2);  // curses: 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
  return index == 0 ? 0 : COLOR_PAIR(index);
}

void TerminalView::Put(int y, int x, const std::string& utf8, int maxColumns, int attributes, const CellRect& clip) {
  if (y < clip.y0 || y >= clip.y1 || maxColumns <= 0) return;
  int skip = std::max(0, clip.x0 - x);
  int room = std::min(maxColumns, clip.x1 - x);
  if (room - skip <= 0) return;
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
}

void TerminalView::FillRow(int y, int x0, int x1, const char* cell, int attributes, const CellRect& clip) {
  if (y < clip.y0 || y >= clip.y1) return;
  x0 = std::max(x0, clip.x0);
  x1 = std::min(x1, clip.x1);
  if (x1 <= x0) return;
  std::string row;
  for (int x = x0; x < x1; ++x) row += cell;
  attron(attributes);
  mvaddstr(y, x0, row.c_str());
  attroff(attributes);
}

void TerminalView::Dim(const CellRect& area, float alpha) {
  if (alpha <= 0.05f) return;
  for (int y = std::max(0, area.y0); y < std::min(rows_, area.y1); ++y) {
    if (alpha >= 0.95f) {
      move(y, std::max(0, area.x0));
      for (int x = std::max(0, area.x0); x < std::min(columns_, area.x1); ++x) addch(' ');
    } else {
      mvchgat(y, std::max(0, area.x0), std::min(columns_, area.x1) - std::max(0, area.x0), A_DIM, 0, nullptr);
    }
  }
}

void TerminalView::DrawNode(const Node& node, float scale, CellRect clip) {
  if (!node.activeSelf() || node.destroying()) return;
  auto* rt = node.GetComponent<RectTransform>();
  const CellRect cells = rt ? ToCells(rt->rect, scale) : clip;
  const bool highlighted = [&] {
    auto* s = node.GetComponent<Selectable>();
    return s && s->highlighted();
  }();
  auto* selectable = node.GetComponent<Selectable>();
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
    } else if (selectable) {
      const int attr = highlighted ? A_REVERSE | A_BOLD : (disabled ? A_DIM : 0);
      for (int y = cells.y0; y < cells.y1; ++y) FillRow(y, cells.x0, cells.x1, " ", attr, clip);
      const int y = cells.y0 + (cells.y1 - cells.y0 - 1) / 2;
      Put(y, cells.x0, highlighted ? "▶" : "[", 1, attr, clip);
      Put(y, cells.x1 - 1, highlighted ? "◀" : "]", 1, attr, clip);
    } else if (cells.y1 - cells.y0 >= 2 && cells.x1 - cells.x0 >= 4) {
      // A labelled box: its border and the sprite's name.
      const int attr = ColorFor(image->color);
      std::string top = "┌", bottom = "└";
      for (int x = cells.x0 + 1; x < cells.x1 - 1; ++x) {
        top += "─";
        bottom += "─";
      }
      top += "┐";
      bottom += "┘";
      Put(cells.y0, cells.x0, top, cells.x1 - cells.x0, attr, clip);
      for (int y = cells.y0 + 1; y < cells.y1 - 1; ++y) {
        Put(y, cells.x0, "│", 1, attr, clip);
        Put(y, cells.x1 - 1, "│", 1, attr, clip);
      }
      Put(cells.y1 - 1, cells.x0, bottom, cells.x1 - cells.x0, attr, clip);
      if (!image->sprite.empty()) Put(cells.y0, cells.x0 + 2, " " + image->sprite + " ", cells.x1 - cells.x0 - 4, A_DIM, clip);
    }
  }

  if (auto* toggle = node.GetComponent<Toggle>()) {
    Put(cells.y0 + (cells.y1 - cells.y0 - 1) / 2, cells.x0, toggle->isOn ? "[x]" : "[ ]", 3,
        highlighted ? A_REVERSE : 0, clip);
  }
  if (auto* slider = node.GetComponent<Slider>()) {
    const int width = cells.x1 - cells.x0;
    const int filled = static_cast<int>(std::lround(slider->normalizedValue() * static_cast<float>(width)));
    const int y = cells.y0 + (cells.y1 - cells.y0 - 1) / 2;
    FillRow(y, cells.x0, cells.x0 + filled, "━", highlighted ? A_REVERSE : 0, clip);
    FillRow(y, cells.x0 + filled, cells.x1, "─", A_DIM, clip);
  }

  if (auto* text = node.GetComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
    // The label of a highlighted button takes the button's highlight.
    const Node* parent = node.parent();
    auto* owner = parent ? parent->GetComponent<Selectable>() : nullptr;
    const bool lit = highlighted || (owner && owner->highlighted());
    int attr = ColorFor(text->color);
    if (lit) attr = A_REVERSE | A_BOLD;
    if ((owner && !owner->interactable) || disabled) attr |= A_DIM;
    if (flagged) attr |= A_BOLD;
    const int width = cells.x1 - cells.x0 - (lit || owner ? 2 : 0);
    const int height = std::max(1, cells.y1 - cells.y0);
    std::vector<std::string> lines = WrapForCells(text->text, width, height);
    const int top = cells.y0 + std::max(0, (height - static_cast<int>(lines.size())) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int w = DisplayWidth(lines[i]);
      int x = cells.x0 + (lit || owner ? 1 : 0);
      if (text->alignment == TextAlignment::Center) x += std::max(0, (width - w) / 2);
      if (text->alignment == TextAlignment::Right) x += std::max(0, width - w);
      Put(top + static_cast<int>(i), x, lines[i], width, attr, clip);
    }
  }

  if (animator && animator->IsPlaying()) {
    const std::string mark = "~" + animator->currentClip();
    Put(cells.y0, std::max(cells.x0, cells.x1 - DisplayWidth(mark)), mark, DisplayWidth(mark), A_DIM, clip);
  }

  CellRect childClip = clip;
  if (node.GetComponent<ScrollRect>()) {
    childClip = CellRect{std::max(clip.x0, cells.x0), std::max(clip.y0, cells.y0), std::min(clip.x1, cells.x1),
                         std::min(clip.y1, cells.y1)};
  }
  for (const auto& child : node.children()) DrawNode(*child, scale, childClip);
}

void TerminalView::Draw() {
  erase();
  const CellRect screen{0, 0, columns_, rows_};
  std::vector<Canvas*> canvases = CanvasesInDrawOrder(engine_.sceneRoot());
  for (Canvas* c : CanvasesInDrawOrder(engine_.persistentRoot())) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases) {
    LayoutCanvas(*canvas, engine_.screenWidth, engine_.screenHeight);
    DrawNode(canvas->node(), canvas->scale, screen);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace brawlnova
