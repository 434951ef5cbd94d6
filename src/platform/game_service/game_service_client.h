#pragma once
#include <functional>
#include <string>
#include <vector>

namespace brawlnova {

// How the simulated game service answers, and the local player's profile.
struct GameServiceSettings {
  bool signInSucceeds = true;
  int answerFrames = 30;  // frames between an authentication request and its answer
  std::string displayName = "Player";
  std::string imageUrl;
  std::string serverAuthCode;
};

// A stand-in of a game-service client: configured and activated once, it
// authenticates the local player asynchronously (the answer comes on a later
// frame of the main loop, from Tick) and then offers the player's profile.
class GameServiceClient {
 public:
  struct Configuration {
    std::vector<std::string> scopes;
  };

  explicit GameServiceClient(GameServiceSettings settings) : settings_(std::move(settings)) {}

  GameServiceSettings& settings() { return settings_; }
  void EnableDebugLog(bool enabled) { debugLog_ = enabled; }
  bool debugLog() const { return debugLog_; }
  void Initialize(Configuration configuration);
  const Configuration& configuration() const { return configuration_; }
  void Activate() { active_ = initialized_; }
  bool active() const { return active_; }

  // Answers on the frame `answerFrames` ticks later; an inactive client refuses
  // on the next tick. A request while another is pending replaces its callback.
  void Authenticate(std::function<void(bool success)> onAnswer);
  bool authenticating() const { return static_cast<bool>(pending_); }
  void SignOut() { signedIn_ = false; }
  bool signedIn() const { return signedIn_; }

  // The profile of the signed-in player; empty while signed out.
  std::string GetServerAuthCode() const { return signedIn_ ? settings_.serverAuthCode : ""; }
  std::string GetUserDisplayName() const { return signedIn_ ? settings_.displayName : ""; }
  std::string GetUserImageUrl() const { return signedIn_ ? settings_.imageUrl : ""; }

  // Once per frame from the main loop.
  void Tick();

 private:
  GameServiceSettings settings_;
  Configuration configuration_;
  bool debugLog_ = false, initialized_ = false, active_ = false, signedIn_ = false;
  std::function<void(bool)> pending_;
  int framesLeft_ = 0;
};

}  // namespace brawlnova
