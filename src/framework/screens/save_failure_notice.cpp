/*
 * Puts up a red strip with one line of text on a canvas of its own, then removes it after a wait.
 */
#include "framework/screens/save_failure_notice.h"

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

SaveFailureNotice* SaveFailureNotice::Show(Node& root, const Canvas& like, const LanguageOptions* language) {
  // A node already being destroyed is left to go by itself.
  if (Node* shown = root.Find(kNodeName); shown && !shown->destroying()) shown->Destroy();
  Node* node = root.AddChild(kNodeName);
  node->AddComponent<RectTransform>();
  auto* canvas = node->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->useScaler = like.useScaler;
  canvas->referenceWidth = like.referenceWidth;
  canvas->referenceHeight = like.referenceHeight;

  Node* panel = node->AddChild("Panel");
  auto* strip = panel->AddComponent<RectTransform>();
  // Anchors are shares of the parent: 0.1 to 0.9 covers 80% of the width, 0.02 to 0.12 a tenth of
  // the height.
  strip->anchorMin = {0.1f, 0.02f};
  strip->anchorMax = {0.9f, 0.12f};
  panel->AddComponent<Image>()->color = Color{0.55f, 0.05f, 0.05f, 0.9f};

  Node* label = panel->AddChild("Text");
  label->AddComponent<RectTransform>();
  auto* text = label->AddComponent<Text>();
  text->fontSize = 28;
  // A default-constructed LanguageOptions supplies the text when no language is given.
  const LanguageOptions fallback;
  text->text = ReplaceLineBreaks((language ? language : &fallback)->progressNotSaved);
  text->font = language ? language->font : nullptr;
  return node->AddComponent<SaveFailureNotice>();
}

void SaveFailureNotice::Start() { StartRoutine(WaitAndRemove()); }

Routine SaveFailureNotice::WaitAndRemove() {
  co_await RealSeconds{seconds};
  node().Destroy();
}

}  // namespace brawlnova
