#pragma once
#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// The five bars of a stat panel. Each bar node has two fill images as children:
// "bar" (the current value) and "max_upgrading_bar" (the value reachable by upgrading).
struct StatBar {
  Node* speedBar = nullptr;
  Node* strengthBar = nullptr;
  Node* techniqueBar = nullptr;
  Node* comboPowerBar = nullptr;
  Node* averageBar = nullptr;

  static constexpr const char* kCurrentFill = "bar";
  static constexpr const char* kMaxFill = "max_upgrading_bar";

  // The fill image of a bar by child name; null when the bar or image is missing.
  static Image* FillOf(Node* bar, const char* childName);
  // Sets both fills of a bar (fractions, clamped to 0..1); a missing image is skipped.
  static void SetFills(Node* bar, float current, float reachable);
};

}  // namespace brawlnova
