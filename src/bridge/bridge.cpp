#include "bridge/bridge.h"

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"

namespace brawlnova {

namespace {
constexpr const char* kBridgeNode = "GameBridge";
}

void AdsSeam::ShowInterstitial() {
  ++interstitialRequests;
  if (showInterstitial) {
    showInterstitial();
  } else {
    Game::Current().log.Write("interstitial requested (no ads manager)");
  }
}

BridgeRuntime& Bridge() {
  Node& root = Game::Current().engine.persistentRoot();
  if (Node* node = root.Find(kBridgeNode)) {
    if (auto* bridge = node->GetComponent<BridgeRuntime>()) return *bridge;
  }
  return *root.AddChild(kBridgeNode)->AddComponent<BridgeRuntime>();
}

void StartBridge(Game& game) {
  BridgeRuntime& bridge = Bridge();
  PreferencesStore& prefs = game.storage->prefs();
  game.hub.totalWinsEver = prefs.GetInt(FightHub::kTotalWinsKey);
  const int quality =
      prefs.HasKey(kQualityLevelKey) ? prefs.GetInt(kQualityLevelKey) : BridgeRuntime::kDefaultQualityLevel;
  bridge.graphicsQualityLevel = quality;
  prefs.SetInt(kQualityLevelKey, quality);
  game.EndFrame();
  game.log.Write("Set graphic quality: " + std::to_string(quality));
  InstallFightScene(game);
}

}  // namespace brawlnova
