#pragma once
#include <gtest/gtest.h>

#include <string>

#include "bridge/bridge.h"
#include "framework/fight_hub.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"
#include "support/game_harness.h"

namespace brawlnova::testing {

// A booted game on the main menu (so the data start-up has run) with the HUD's
// developer buttons shown and no pre-battle screen (a started fight begins at
// once), and helpers that play a fight through the harness.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game().storage->prefs().SetInt("DebugMode", 1);
    config().gameGUI.loadingBattleScreen = nullptr;
    FightHub::StartMainMenuScreen(0);
    h.Frame();
  }

  Game& game() { return h.game(); }
  GlobalInfo& config() { return FightHub::config(); }
  CharacterInfo* Fighter(int position) { return config().characters[static_cast<size_t>(position)].get(); }
  int Interstitials() { return h.CountLogged("interstitial shown") + h.CountLogged("interstitial not loaded yet"); }

  void SetFighters(int p1, int p2) {
    config().player1Character = Fighter(p1);
    config().player2Character = Fighter(p2);
    if (!config().selectedStage) FightHub::SetStage(&config().stages[0]);
  }

  // Starts the fight at once and runs its first frame.
  void StartFight() {
    FightHub::StartGame(0);
    h.Frame();
    ASSERT_NE(CurrentBattleGUI(), nullptr) << "no fight HUD";
  }

  // Decides the running fight with the HUD's developer buttons and plays it out.
  void Decide(bool win) {
    ASSERT_NE(CurrentBattleGUI(), nullptr);
    ASSERT_TRUE(h.Click(win ? "BattleGUI/DeveloperButtons/WinButton" : "BattleGUI/DeveloperButtons/LoseButton"));
    for (int i = 0; i < 60 * 30 && CurrentBattleGUI(); ++i) h.Frame();
    ASSERT_EQ(CurrentBattleGUI(), nullptr) << "the fight did not end";
  }

  void PlayFight(bool win) {
    StartFight();
    Decide(win);
  }

  // The story continue screen on show; fails the test when another screen is.
  ContinueScreen* Continue() {
    auto* screen = dynamic_cast<ContinueScreen*>(h.screen());
    EXPECT_NE(screen, nullptr) << "on " << h.ScreenName();
    return screen;
  }

  GameHarness h;
};

}  // namespace brawlnova::testing
