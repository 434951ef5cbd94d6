/*
 * Connects the game's config to its stored preferences at start-up and keeps a runtime component
 * for the bridge's state. StartBridge restores the computer difficulty and the graphics quality,
 * ends a frame, and installs the outcome routing last. Bridge finds the runtime by node name under
 * the persistent root.
 */
#include "bridge/bridge.h"

#include "bridge/global_info.h"
#include "bridge/outcome_routing.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/stock_flows.h"
#include "platform/ads/advert_service.h"

namespace brawlnova {

namespace {
constexpr const char* kBridgeNode = "GameBridge";

// The record chosen in an earlier run, stored by position; before any choice,
// the level that matches the player's difficulty (Easy when none was chosen).
void RestoreComputerDifficulty(GlobalInfo& config, const PreferencesStore& prefs) {
  AIOptions& options = config.aiOptions;
  const int stored = prefs.GetInt(FightHub::kDifficultyLevelKey);
  // With three records, stored positions 0 to 2 are accepted; a missing key or a position outside
  // the list falls through to the player's difficulty. The selection points into the list itself,
  // so the list must stay in place while it is selected.
  if (prefs.HasKey(FightHub::kDifficultyLevelKey) && stored >= 0 &&
      stored < static_cast<int>(options.difficultySettings.size())) {
    options.selectedDifficulty = &options.difficultySettings[stored];
    options.selectedDifficultyLevel = options.selectedDifficulty->difficultyLevel;
    return;
  }
  AIDifficultyLevel level = AIDifficultyLevel::Easy;
  switch (config.expAndCoinConfigs.GetDifficulty()) {
    case GameDifficulty::Normal: level = AIDifficultyLevel::Normal; break;
    case GameDifficulty::Hard: level = AIDifficultyLevel::Hard; break;
    default: break;
  }
  if (const AIDifficultySettings* record = FightHub::GetAIDifficulty(level)) {
    options.selectedDifficulty = record;
    options.selectedDifficultyLevel = level;
  }
}
}  // namespace

void ShowInterstitialAdvert() {
  if (AdvertService* ads = AdvertService::Live()) {
    ads->ShowInterstitial();
  } else {
    Game::Current().log.Write("interstitial requested (no ads manager)");
  }
}

// Creates the node and its component on the first call; later calls find them again by name.
BridgeRuntime& Bridge() {
  Node& root = Game::Current().engine.persistentRoot();
  if (Node* node = root.Find(kBridgeNode)) {
    if (auto* bridge = node->GetComponent<BridgeRuntime>()) return *bridge;
  }
  return *root.AddChild(kBridgeNode)->AddComponent<BridgeRuntime>();
}

void StartBridge(Game& game) {
  GlobalInfo& config = FightHub::config();
  PreferencesStore& prefs = game.storage->prefs();
  // A pointer, so the shop manager sees later changes to the experience.
  config.comboShopManager.playerExperience = &config.playerExperience;
  RestoreComputerDifficulty(config, prefs);
  BridgeRuntime& bridge = Bridge();
  const int quality =
      prefs.HasKey(kQualityLevelKey) ? prefs.GetInt(kQualityLevelKey) : BridgeRuntime::kDefaultQualityLevel;
  bridge.graphicsQualityLevel = quality;
  // Written back even when it was the default, so the key exists from now on.
  prefs.SetInt(kQualityLevelKey, quality);
  game.EndFrame();
  game.log.Write("Set graphic quality: " + std::to_string(quality));
  InstallOutcomeRouting(game);
}

}  // namespace brawlnova
