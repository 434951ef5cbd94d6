#pragma once
#include <string>

#include "platform/ui/widgets.h"

namespace brawlnova {

// Small helpers the shop lists and screens share.
inline void SetLabel(Text* text, const std::string& value) {
  if (text) text->text = value;
}
inline void ShowButton(Button* button, bool shown) {
  if (button) button->node().SetActive(shown);
}

}  // namespace brawlnova
