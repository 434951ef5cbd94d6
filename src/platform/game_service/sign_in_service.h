#pragma once
#include <memory>
#include <string>

#include "platform/picture.h"

namespace brawlnova {

// The game's sign-in manager as the screens reach it (they sit below services);
// the manager registers itself as the live one.
class SignInService {
 public:
  virtual ~SignInService() = default;
  // The live manager, or null before one starts (or after it is gone).
  static SignInService* Live() { return live_; }

  virtual bool IsUserLogged() const = 0;
  virtual void Login() = 0;
  virtual void LogOut() = 0;
  // The signed-in player's display name, empty while signed out.
  virtual std::string GetName() const = 0;
  // The signed-in player's downloaded picture; null before it came or when it failed.
  virtual std::shared_ptr<const Picture> GetProfilePic() const = 0;

 protected:
  static void SetLive(SignInService* service) { live_ = service; }

 private:
  static inline SignInService* live_ = nullptr;
};

}  // namespace brawlnova
