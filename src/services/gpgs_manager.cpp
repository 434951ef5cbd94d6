/*
 * Keeps one sign-in manager alive and passes its calls to the game service client. Awake claims
 * the instance and sets the client up, Update ticks the client, and the answer to a login arrives
 * through a callback that stores the state, starts the picture download and then tells the
 * listeners.
 */
#include "services/gpgs_manager.h"

#include <memory>

#include "framework/services.h"
#include "platform/engine/engine.h"

namespace brawlnova {

void GPGSManager::Awake() {
  if (instance && instance != this) {
    node().Destroy();
    return;
  }
  _isUserLogged = false;
  instance = this;
  SetLive(this);
  if (client) {
    client->EnableDebugLog(true);
    client->Initialize(GameServiceClient::Configuration{{"profile"}});
    client->Activate();
  }
}

void GPGSManager::OnDestroy() {
  // Both checks keep a destroyed duplicate from clearing the registration of the manager in use.
  if (instance == this) instance = nullptr;
  if (Live() == this) SetLive(nullptr);
}

void GPGSManager::Update() {
  if (client && instance == this) client->Tick();
}

void GPGSManager::Log(const std::string& line) {
  if (Engine* e = engine()) e->WriteLog(line);
}

void GPGSManager::Login() {
  if (_isUserLogged) {
    Log("User is already Logged!");
    onGPGSLogin.Run(false);
    return;
  }
  if (!client) {
    onGPGSLogin.Run(false);
    return;
  }
  client->Authenticate([this](bool success) {
    // The state is stored before the event runs, so a listener that asks IsUserLogged gets the new
    // answer.
    _isUserLogged = success;
    if (success) StartRoutine(StartPictureDownload());
    Prefs().SetInt(kLoggedKey, success ? 1 : 0);
    Log(success ? "signed in as " + GetName() : "sign-in failed");
    onGPGSLogin.Run(success);
  });
}

void GPGSManager::LogOut() {
  if (client) client->SignOut();
  _isUserLogged = false;
  Prefs().SetInt(kLoggedKey, 0);
  Log("signed out");
  onGPGSLogin.Run(false);
}

void GPGSManager::OnPlayFabLogin(bool success) {
  if (!success && _isUserLogged) LogOut();
}

Routine GPGSManager::StartPictureDownload() {
  auto download = std::make_shared<PictureDownload>(GetAvatarURL());
  while (!download->done()) co_await NextFrame{};
  // The old picture is dropped first, so after a failed download listeners find none instead of
  // the previous one.
  profilePic.reset();
  if (download->picture()) profilePic = std::make_shared<const Picture>(*download->picture());
  if (!profilePic) Log("profile picture not downloaded: " + download->error());
  onPictureDownloaded.Run();
}

}  // namespace brawlnova
