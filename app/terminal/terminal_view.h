#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "draw_list/picture_book.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

class ArenaView;
class VirtualJoystick;

// One row of a drawn text, in cells (x1 past the last column).
struct TextSpan {
  int y = 0, x0 = 0, x1 = 0;
};

// Draws the UI tree into the current curses screen and turns keys, mouse presses
// and resizes into the engine's input events. It sees the game only through the
// tree (canvases, their nodes and widgets) and the input queue.
//
// A terminal cell is taken as one pixel wide and two high, so a canvas matching the
// height keeps its proportions. Texts are UTF-8; buttons show the highlight;
// images are boxes, filled images bars; a full-screen black image is the fade,
// drawn as a dimming; pictures made at run time are half-block cells in colour. Below 60 x 20 cells it asks for a larger terminal instead.
class TerminalView {
 public:
  static constexpr int kMinColumns = 60;
  static constexpr int kMinRows = 20;

  // `tooSmallNotice` gives the notice shown below the smallest size, in the player's
  // language, with %columns% and %rows% for the size; English without it. Pictures
  // come from the configuration folder the game was started with, else the embedded asset.
  explicit TerminalView(Engine& engine, std::function<std::string()> tooSmallNotice = {},
                        std::filesystem::path configFolder = {});

  // Reads the terminal's size and tells the engine (at start and on KEY_RESIZE).
  void SyncSize();
  // Draws a whole frame and refreshes the terminal.
  void Draw();
  // Reads every pending key; false once the player asked to leave the program.
  bool PollInput();

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  struct CellRect {
    int x0, y0, x1, y1;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  // A text of the last frame: its node, its box and the cells it took; `cut` when
  // it did not fit its box whole, `hidden` when something opaque was drawn over it.
  struct PlacedText {
    std::string path;
    std::string text;
    CellRect box{};
    CellRect frame{};  // the box of the control or framed image it belongs to, or the screen
    std::vector<TextSpan> spans;
    bool cut = false;
    bool hidden = false;
  };
  const std::vector<PlacedText>& placedTexts() const { return texts_; }
  // A control of the last frame: its node and the cells it took on screen;
  // `hidden` when something opaque was drawn over it.
  struct PlacedControl {
    std::string path;
    CellRect cells{};
    bool hidden = false;
  };
  const std::vector<PlacedControl>& placedControls() const { return controls_; }
  // The cells a canvas rectangle covers at the canvas's scale.
  CellRect ToCells(const Rect& rect, float scale) const;
  // A picture of the last frame (a RawImage) and the cells its half blocks took.
  struct PlacedPicture {
    std::string path;
    CellRect cells{};
    bool hidden = false;  // something opaque was drawn over it
  };
  const std::vector<PlacedPicture>& placedPictures() const { return pictures_; }
  // A bar of the last frame (a filled image: a gauge, a frame meter's cell) and its row of cells.
  struct PlacedBar {
    std::string path;
    CellRect cells{};
    bool hidden = false;  // something opaque was drawn over it
  };
  const std::vector<PlacedBar>& placedBars() const { return bars_; }
  // A frame of the last frame drawn (an image shown as a box): its cells within
  // `clip`, and the areas drawn over it since (its border does not show there).
  struct PlacedFrame {
    std::string path;
    CellRect cells{};
    CellRect clip{};
    std::vector<CellRect> coveredBy;
    // Whether the cell is on the border as the player sees it.
    bool OnVisibleBorder(int x, int y) const;
  };
  const std::vector<PlacedFrame>& placedFrames() const { return frames_; }
  // A fighter of the last frame's arena: the cells its figure and its side's mark took, a span a row.
  struct PlacedFigure {
    std::string path;
    std::vector<TextSpan> spans;
    bool hidden = false;  // something opaque was drawn over it
  };
  const std::vector<PlacedFigure>& placedFigures() const { return figures_; }

 private:
  // Reads the rest of a mouse report whose start getch gave; false when it is not
  // one the game uses.
  bool ReadMouseReport(bool sgr, InputEvent& event);
  void DrawTooSmall();
  void DrawTree();
  void DrawNode(const Node& node, float scale, CellRect clip, CellRect frame);
  // Writes at most maxColumns columns within the clip; returns the columns written.
  int Put(int y, int x, const std::string& utf8, int maxColumns, int attributes, const CellRect& clip);
  void FillRow(int y, int x0, int x1, const char* cell, int attributes, const CellRect& clip);
  void Dim(const CellRect& area, float alpha);
  void DrawBox(const CellRect& cells, int attr, bool opaque, const CellRect& clip);
  void DrawText(const Node& node, const Text& text, const CellRect& cells, bool inControl, int attr,
                const CellRect& clip, const CellRect& frame);
  void DrawArena(const Node& node, const ArenaView& arena, const CellRect& cells, const CellRect& clip);
  void DrawStage(const ArenaView& arena, const CellRect& cells, int ground, int stands, const CellRect& clip);
  void DrawPicture(const Node& node, const Picture& picture, const CellRect& cells, const CellRect& clip);
  // A joystick is drawn once the rest of its canvas is, in the cells its texts left free.
  struct PendingJoystick {
    const VirtualJoystick* joystick;
    CellRect cells, clip;
    float scale;
  };
  void DrawJoystick(const PendingJoystick& pending);
  bool CellsFree(int y, int x0, int x1) const;
  // Marks the texts and controls under an area that was drawn over.
  void Cover(const CellRect& area);
  int ColorFor(const Color& color) const;
  // The picture book's shapes of a stage or a fighter's portrait, read on first use.
  const std::vector<Shape>* PlacePicture(const std::string& sprite);

  Engine& engine_;
  std::function<std::string()> tooSmallNotice_;
  std::filesystem::path configFolder_;
  int columns_ = 80, rows_ = 24;
  bool colors_ = false;
  PictureBook book_;
  bool bookRead_ = false;
  std::vector<PlacedText> texts_;
  std::vector<PlacedControl> controls_;
  std::vector<PlacedPicture> pictures_;
  std::vector<PlacedBar> bars_;
  std::vector<PlacedFrame> frames_;
  std::vector<PlacedFigure> figures_;
  CellRect arenaCells_{0, 0, 0, 0};  // where this frame's arena was drawn
  std::vector<PendingJoystick> joysticks_;
};

// Cell rows of text in a rectangle: split at line feeds, wrapped at spaces, cut to
// the width and the lines; `cut` tells whether a word or a line was lost.
std::vector<std::string> WrapForCells(const std::string& text, int width, int maxLines, bool* cut = nullptr);

}  // namespace brawlnova
