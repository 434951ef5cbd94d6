/*
 * Holds one authentication request, counts it down by one in each Tick, and hands the result to
 * its callback.
 */
#include "platform/game_service/game_service_client.h"

namespace brawlnova {

void GameServiceClient::Initialize(Configuration configuration) {
  configuration_ = std::move(configuration);
  initialized_ = true;
}

void GameServiceClient::Authenticate(std::function<void(bool success)> onAnswer) {
  pending_ = std::move(onAnswer);
  framesLeft_ = active_ ? (settings_.answerFrames > 1 ? settings_.answerFrames : 1) : 1;
}

void GameServiceClient::Tick() {
  if (!pending_ || --framesLeft_ > 0) return;
  const bool success = active_ && settings_.signInSucceeds;
  signedIn_ = success;
  // Moved out and cleared before the call, so a callback that asks again keeps its new request.
  auto answer = std::move(pending_);
  pending_ = nullptr;
  answer(success);
}

}  // namespace brawlnova
