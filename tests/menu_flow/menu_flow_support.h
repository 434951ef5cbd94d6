#pragma once
#include <string>
#include <vector>

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "support/game_harness.h"

namespace brawlnova::testing {

// A harness on a fresh data folder with the links recorded instead of opened.
class MenuFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.game().screens.links.launcher = [this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    };
    h.game().screens.links.schemeHandler = [](const std::string&) { return std::optional<std::string>("app.desktop"); };
  }
  GlobalInfo& config() { return FightHub::config(); }
  ExpAndCoinConfigs& variables() { return config().expAndCoinConfigs; }

  // From the intro to the main menu; on a first start the language is chosen by
  // the button named (empty: leave the picker open).
  void EnterMenu(const std::string& languageButton = "EnglishButton") {
    h.Click("IntroScreen/StartButton");
    h.Frame();
    if (!languageButton.empty()) {
      h.Click("MainMenuScreen/LanguageSelectionPanel/" + languageButton);
      h.Frame();
    }
  }
  // Runs frames until the named screen is current, at most `seconds`; false if never.
  bool RunUntilScreen(const std::string& name, double seconds) {
    const double end = h.engine().realTime() + seconds;
    while (h.engine().realTime() < end) {
      if (h.ScreenName() == name) return true;
      h.Frame();
    }
    return h.ScreenName() == name;
  }
  bool FightRunning() { return h.game().screens.fightRunning; }

  GameHarness h;
  std::vector<std::string> opened;
};

}  // namespace brawlnova::testing
