#pragma once
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// Draws the UI tree into the current curses screen and turns keys, mouse presses
// and resizes into the engine's input events. It sees the game only through the
// tree (canvases, their nodes and widgets) and the input queue.
//
// A terminal cell is taken as one pixel wide and two high, so a canvas matching the
// height keeps its proportions. Texts are UTF-8; buttons show the highlight;
// images are labelled boxes, filled images bars; a full-screen black image is the
// fade, drawn as a dimming; a playing animator clip is named at its box's corner.
class TerminalView {
 public:
  explicit TerminalView(Engine& engine);

  // Reads the terminal's size and tells the engine (at start and on KEY_RESIZE).
  void SyncSize();
  // Draws a whole frame and refreshes the terminal.
  void Draw();
  // Reads every pending key; false once the player asked to leave the program.
  bool PollInput();

  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  struct CellRect {
    int x0, y0, x1, y1;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  void DrawNode(const Node& node, float scale, CellRect clip);
  CellRect ToCells(const Rect& rect, float scale) const;
  void Put(int y, int x, const std::string& utf8, int maxColumns, int attributes, const CellRect& clip);
  void FillRow(int y, int x0, int x1, const char* cell, int attributes, const CellRect& clip);
  void Dim(const CellRect& area, float alpha);
  int ColorFor(const Color& color) const;

  Engine& engine_;
  int columns_ = 80, rows_ = 24;
  bool colors_ = false;
};

// Cell rows of text in a rectangle: split at line feeds, cut to the width.
std::vector<std::string> WrapForCells(const std::string& text, int width, int maxLines);

}  // namespace brawlnova
