#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_list/draw_list_builder.h"
#include "bridge/global_info.h"
#include "draw_list/picture_book.h"
#include "framework/fight_hub.h"
#include "framework/stock/battle_gui.h"
#include "platform/asset_files.h"
#include "support/game_harness.h"

namespace brawlnova::testing {

// The game booted headless with the default picture book, brought to the screens
// the window tests look at: the main menu, the character selection, a fight.
class WindowScreens {
 public:
  explicit WindowScreens(GameOptions options = {}) : h(options) {
    std::vector<const CharacterInfo*> fighters;
    for (const auto& c : FightHub::config().characters) fighters.push_back(c.get());
    std::string error;
    const AssetFiles files = AssetFiles::Embedded();
    const std::string* pictures = files.Find("pictures.json");
    EXPECT_TRUE(pictures && book.Load(*pictures, fighters, error)) << error;
    auto& vars = FightHub::config().expAndCoinConfigs;
    vars.DisableKey(vars.selectLanguageForTheFirstTimeKey);
    h.Frame();
  }

  void MainMenu() {
    FightHub::StartMainMenuScreen(0);
    h.Frames(3);
  }
  void CharacterSelection() {
    FightHub::gameMode() = GameMode::VersusMode;
    FightHub::StartCharacterSelectionScreen(0);
    h.Frames(3);
  }
  // A versus fight of two computer sides on the first stage, a second into its first round.
  void Fight(size_t player1 = 0, size_t player2 = 1) {
    FightHub::config().InitData();
    FightHub::gameMode() = GameMode::VersusMode;
    FightHub::config().player1Character = FightHub::config().characters[player1].get();
    FightHub::config().player2Character = FightHub::config().characters[player2].get();
    FightHub::SetCPU(1, true);
    FightHub::SetCPU(2, true);
    FightHub::SetStage(&FightHub::config().stages[0]);
    FightHub::config().gameGUI.loadingBattleScreen = nullptr;
    FightHub::StartGame(0);
    h.Frames(70);
    ASSERT_NE(CurrentBattleGUI(), nullptr);
  }

  GameHarness h;
  PictureBook book;
};

}  // namespace brawlnova::testing
