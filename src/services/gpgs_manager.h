#pragma once
#include <memory>
#include <string>

#include "platform/engine/node.h"
#include "platform/game_service/game_service_client.h"
#include "platform/game_service/sign_in_service.h"
#include "platform/image_download.h"
#include "platform/owned_event.h"

namespace brawlnova {

// Sign-in to the game service: sets the client up once, signs the player in and
// out, remembers whether the player is signed in, downloads the profile picture
// after a successful sign-in, and announces both results.
class GPGSManager : public Component, public SignInService {
 public:
  static constexpr const char* kLoggedKey = "GPGSLogged";
  static inline GPGSManager* instance = nullptr;
  static GPGSManager* Instance() { return instance; }
  // After every sign-in attempt and sign-out, with the resulting signed-in state.
  static inline OwnedEvent<bool> onGPGSLogin;
  // When the profile picture download has ended, with or without a picture.
  static inline OwnedActions onPictureDownloaded;

  // Set by whoever places the manager, before it wakes.
  GameServiceClient* client = nullptr;

  bool _isUserLogged = false;
  std::shared_ptr<const Picture> profilePic;

  void Login() override;
  void LogOut() override;
  bool IsUserLogged() const override { return _isUserLogged; }
  std::string GetServerAuthCode() const { return client ? client->GetServerAuthCode() : ""; }
  std::string GetName() const override { return client ? client->GetUserDisplayName() : ""; }
  std::string GetAvatarURL() const { return client ? client->GetUserImageUrl() : ""; }
  Routine StartPictureDownload();
  std::shared_ptr<const Picture> GetProfilePic() const override { return profilePic; }
  // The result of a back-end login: a failure while signed in signs out.
  void OnPlayFabLogin(bool success);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Log(const std::string& line);
};

}  // namespace brawlnova
