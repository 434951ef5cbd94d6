/*
 * Small handlers that pass their configured setting on to the animator, the link opener or the
 * engine, and a timer that removes its node.
 */
#include "ui/small_components.h"

#include "framework/screen_hub.h"
#include "framework/services.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

void PlayAnimationScript::PlayInAnim() { PlayClip(0); }
void PlayAnimationScript::PlayOutAnim() { PlayClip(1); }

void PlayAnimationScript::PlayClip(size_t index) {
  // A list that holds just the in clip is accepted: asking for the out clip then does nothing and
  // logs nothing.
  if (index >= AnimNames.size()) return;
  auto* animator = node().GetComponent<Animator>();
  if (!animator || !animator->Play(AnimNames[index])) {
    WriteLog("PlayAnimationScript: no clip \"" + AnimNames[index] + "\" on " + node().Path());
  }
}

void DestroyAfterTime::Start() { StartRoutine(WaitAndDestroy()); }

Routine DestroyAfterTime::WaitAndDestroy() {
  co_await Seconds{seconds};
  node().Destroy();
}

void OpenLinkAction::OpenLink() { Links().Open(url); }

void LoadSceneAction::LoadScene() {
  if (Engine* e = engine()) e->LoadScene(sceneName);
}

}  // namespace brawlnova
