#pragma once
#include <string>

#include "platform/engine/node.h"
#include "platform/ui/widgets.h"
#include "framework/screens/game_screen.h"

namespace brawlnova {

class CharacterInfo;
class TemplateRegistry;

// Lets a template's buttons show or hide a panel (closing an offer, dismissing a
// warning) without a handler of the screen.
class PanelSwitch : public Component {
 public:
  void Show() { node().SetActive(true); }
  void Hide() { node().SetActive(false); }
};

// The page the shop buttons open until the shops exist: it says the shop is coming
// and its back button returns to where the player came from.
class ShopComingScreen : public GameScreen {
 public:
  std::function<void()> backAction;
  void OnShow() override;
  void DoFixedUpdate() override;
  void TakeScreenAction(std::function<void()> action) override { backAction = std::move(action); }
  // Runs the back action once; without one, the main menu.
  virtual void BackButtonCallback();

 private:
  bool left_ = false;
};

// A colour written in a template setting as "#RRGGBB" or "#RRGGBBAA"; white when
// the text is not one.
Color ColorFromHex(const std::string& hex);

// Shows a fighter's small picture, whole and centred, on an image (null is skipped).
void ShowPicture(Image* image, const CharacterInfo* fighter);

// Upper case of a UTF-8 text ("Émile" becomes "ÉMILE").
std::string UpperText(const std::string& text);

// Shows or hides a node (null is skipped).
inline void SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

void RegisterFlowSupport(TemplateRegistry& registry);

}  // namespace brawlnova

namespace brawlnova {
// Fades the view in from black over the given seconds (no fade for 0 or less).
void FadeInFromBlack(float seconds);
}  // namespace brawlnova
