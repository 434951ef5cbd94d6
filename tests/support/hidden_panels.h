#pragma once
#include <vector>

#include "platform/engine/node.h"

namespace brawlnova::testing {

// The panels a player can open over a screen, hidden now: inactive nodes under active
// ones, named as panels, that hold a control.
std::vector<Node*> HiddenPanels(Node& root);

}  // namespace brawlnova::testing
