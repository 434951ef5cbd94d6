/*
 * Looks up a bar's fill images by child name on each call and keeps no pointers, so a replaced
 * child is picked up.
 */
#include "ui/stat_bar.h"

namespace brawlnova {

Image* StatBar::FillOf(Node* bar, const char* childName) {
  if (!bar) return nullptr;
  Node* child = bar->Find(childName);
  return child ? child->GetComponent<Image>() : nullptr;
}

void StatBar::SetFills(Node* bar, float current, float reachable) {
  if (Image* image = FillOf(bar, kCurrentFill)) image->SetFill(current);
  if (Image* image = FillOf(bar, kMaxFill)) image->SetFill(reachable);
}

}  // namespace brawlnova
