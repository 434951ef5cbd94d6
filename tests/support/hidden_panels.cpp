/*
 * Walks a node tree depth first and gathers the topmost hidden panels that hold a control, in
 * child order.
 */
#include "support/hidden_panels.h"

#include "platform/ui/widgets.h"

namespace brawlnova::testing {

namespace {

void Collect(Node& node, std::vector<Node*>& panels) {
  for (const auto& child : node.children()) {
    if (!child->activeSelf()) {
      if (child->name().ends_with("Panel") && !child->GetComponentsInChildren<Selectable>(true).empty()) {
        panels.push_back(child.get());
      }
      // Panels nested in a hidden node are left out.
      continue;
    }
    Collect(*child, panels);
  }
}

}  // namespace

std::vector<Node*> HiddenPanels(Node& root) {
  std::vector<Node*> panels;
  Collect(root, panels);
  return panels;
}

}  // namespace brawlnova::testing
