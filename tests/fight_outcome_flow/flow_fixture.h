#pragma once
#include <gtest/gtest.h>

#include <string>

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "framework/stock/battle_gui.h"
#include "support/game_harness.h"

namespace brawlnova::testing {

// A booted game driven through its screens, with waits by screen name.
class FlowTest : public ::testing::Test {
 protected:
  GameHarness h;

  // Runs frames until the current screen's node has the name; false after the limit.
  bool WaitFor(const std::string& screenName, double maxSeconds = 10) {
    const double step = 1.0 / FightHub::config().fps;
    for (double t = 0; t < maxSeconds; t += step) {
      if (h.ScreenName() == screenName && h.FadeAlpha() == 0) return true;
      h.Frame();
    }
    return h.ScreenName() == screenName;
  }

  // Clicks a button of the current screen once it is shown and faded in.
  // Clicks a button of the screen once the screen is shown and the button can be pressed.
  void ClickOn(const std::string& screenName, const std::string& path, double maxSeconds = 10) {
    ASSERT_TRUE(WaitFor(screenName, maxSeconds)) << "waiting for " << screenName << ", on " << h.ScreenName();
    const double step = 1.0 / FightHub::config().fps;
    for (double t = 0; t < 3 && !Clickable(screenName + "/" + path); t += step) h.Frame();
    ASSERT_TRUE(h.Click(screenName + "/" + path)) << path;
  }

  bool Clickable(const std::string& path) const {
    Node* node = h.Find(path);
    auto* button = node ? node->GetComponent<Button>() : nullptr;
    return button && button->IsSelectable();
  }

  // Waits for the fight to run, then ends it with the developer shortcut.
  void DecideFight(bool win) {
    const double step = 1.0 / FightHub::config().fps;
    BattleGUI* gui = nullptr;
    for (double t = 0; t < 10 && !gui; t += step) {
      gui = CurrentBattleGUI();
      if (!gui || !gui->isRunning) {
        gui = nullptr;
        h.Frame();
      }
    }
    ASSERT_NE(gui, nullptr) << "no fight started (screen " << h.ScreenName() << ")";
    if (win) {
      gui->PressToWin();
    } else {
      gui->PressToLose();
    }
  }

  // Lets the advert network fill its loads, so that a requested video shows.
  void FillAdverts() { h.game().adNetwork->SetFillRate(1); }

  LeagueMode& league() { return FightHub::config().leagueMode; }
  ChampionshipMode& championship() { return FightHub::config().championshipMode; }
  int coins() { return Coins().GetCoins(); }
  int exp() { return FightHub::config().playerExperience.GetExp(); }
};

}  // namespace brawlnova::testing
