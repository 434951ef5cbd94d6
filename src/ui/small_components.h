#pragma once
#include <string>
#include <vector>

#include "platform/engine/node.h"

namespace brawlnova {

// Plays an "in" and an "out" clip (AnimNames[0] and [1]) on the animator of its node.
class PlayAnimationScript : public Component {
 public:
  std::vector<std::string> AnimNames;
  void PlayInAnim();
  void PlayOutAnim();

 private:
  void PlayClip(size_t index);
};

// Removes its node once the configured seconds of game time have passed.
class DestroyAfterTime : public Component {
 public:
  float seconds = 1;
  void Start() override;

 private:
  Routine WaitAndDestroy();
};

// Opens the configured web or store link when its handler runs.
class OpenLinkAction : public Component {
 public:
  std::string url;
  void OpenLink();
};

// Loads the configured scene by name when its handler runs.
class LoadSceneAction : public Component {
 public:
  std::string sceneName;
  void LoadScene();
};

}  // namespace brawlnova
