#pragma once
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"

namespace brawlnova {

// The program's first scene: asks once for consent to the privacy terms, while the
// main scene loads in the background, and then switches the main scene in. On later
// starts it waits for the opening interstitial (8 s at most) instead.
class GDPR : public Component {
 public:
  static constexpr const char* kConsentKey = "GDPR";
  static constexpr const char* kSceneName = "Consent";
  static constexpr const char* kMainScene = "Pellarium";
  static constexpr double kTimeOutSeconds = 8;

  Node* gdprPanel = nullptr;
  std::shared_ptr<SceneLoad> loading;
  bool timeOut = false;  // kept as the scene has it; nothing reads it
  std::string privacyPolicyUrl;

  void Start() override;
  void Update() override;
  void OnAcceptButton();
  void OnLinkButton();
  Routine TimeOut();

 private:
  Routine StartRoutineOfScene();
  void LoadMainSceneHeld();
};

// Builds the consent scene: the canvas with the consent panel (title, message,
// Accept and the privacy-policy link) and the GDPR component.
void BuildConsentScene(Node& root, const std::string& privacyPolicyUrl);

}  // namespace brawlnova
