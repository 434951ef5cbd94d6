#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "draw_list/draw_list.h"
#include "draw_list/figure.h"
#include "draw_list/picture_book.h"

namespace brawlnova {

class Engine;
class Node;
class BattleGUI;
class Text;
struct FightState;

// Width in pixels of one line of UTF-8 text at a size in pixels.
using TextMeasure = std::function<float(const std::string& utf8, float size, bool bold)>;
// A measure close to the window's sans-serif font, for building without one.
float ApproximateTextWidth(const std::string& utf8, float size, bool bold);

// Builds a frame's draw list from the UI tree: canvases scaled to the window's
// height, texts fitted into their boxes, images as pictures from the picture book,
// controls in their interactable and highlighted looks, scroll views clipped, the
// fade on top; a running fight as its stage, the two fighters as figures, hit
// sparks and a shake. It keeps the little state that spans frames (the fighters'
// blended poses, sparks, shake).
class DrawListBuilder {
 public:
  explicit DrawListBuilder(const PictureBook& book, TextMeasure measure = ApproximateTextWidth);

  // Lays out every canvas for a window of width x height pixels and builds the
  // list; `seconds` is the real time since the last build (poses and sparks).
  void Build(Engine& engine, float width, float height, double seconds, DrawList& out);

  // Lines of text wrapped to a width (at spaces where possible, at line feeds always).
  std::vector<std::string> Wrap(const std::string& text, float size, bool bold, float width) const;

  // Where the last fight frame put its fighters (window pixels), for tests.
  struct FighterSpot {
    float footX = 0, groundY = 0, height = 0;
  };
  const std::array<FighterSpot, 2>& fighterSpots() const { return spots_; }

  // The hits the last build saw land, for the sound of the fight.
  struct Hit {
    bool blocked = false, heavy = false, knockOut = false;
  };
  const std::vector<Hit>& hits() const { return hits_; }

 private:
  struct Spark {
    float x, height, age, size;  // x in stage units; height as a share of the body
    bool blocked;
  };
  void DrawNode(const Node& node, float scale, const DrawRect* clip, DrawList& out);
  void DrawImage(const Node& node, const DrawRect& box, float scale, const DrawRect* clip, DrawList& out);
  void DrawText(const Node& node, const DrawRect& box, float scale, const DrawRect* clip, DrawList& out);
  void DrawFight(const BattleGUI& gui, const DrawRect& box, const DrawRect* arena, DrawList& out);
  void DrawPreview(const Node& node, const DrawRect& box, DrawList& out);
  void DrawCall(const Text& text, const DrawRect& box, float scale, DrawList& out);
  void Push(DrawItem item, const DrawRect* clip, DrawList& out) const;

  const PictureBook& book_;
  TextMeasure measure_;
  double seconds_ = 0, time_ = 0;
  // Fight state carried between frames.
  const void* fight_ = nullptr;
  std::array<FigureAnimator, 2> figures_;
  std::array<float, 2> lastLife_{};
  std::vector<Spark> sparks_;
  float shake_ = 0;
  float camera_ = -1;
  float zoom_ = 1;  // share of the full figure size the view is zoomed out to
  int lastHitSteps_ = 0;
  std::array<FighterSpot, 2> spots_{};
  std::vector<Hit> hits_;
  // This build's fight node and the top of its stage below the HUD band (pixels), if any.
  const Node* fightNode_ = nullptr;
  float stageTop_ = 0;
};

DrawColor ToDrawColor(float r, float g, float b, float a);

}  // namespace brawlnova
