/*
 * Checks which control holds the keyboard highlight when a screen or panel opens, and that a
 * button which cannot do its job shows a message. The fixture prepares a stage, two fighters, a
 * league and a championship, because the opened screens show or continue them. Open starts a
 * screen without a fade and lets simulated time pass; the tests then click nodes by path and read
 * the highlighted name or a label's text.
 */
#include <gtest/gtest.h>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/languages/language_options.h"
#include "framework/screen_hub.h"
#include "framework/services.h"
#include "framework/screens/game_gui.h"
#include "platform/ui/event_system.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

// Which control Enter presses when a screen or panel opens.
class FocusDefaultsTest : public ::testing::Test {
 protected:
  // The harness is a member, so it is built before this body runs and the config used here is
  // already loaded.
  FocusDefaultsTest() {
    GlobalInfo& config = FightHub::config();
    // A first start asks for the language; with the flag disabled that question does not come
    // between the test and the menu.
    config.expAndCoinConfigs.DisableKey(config.expAndCoinConfigs.selectLanguageForTheFirstTimeKey);
    config.InitData();
    config.player1Character = config.characters[0].get();
    config.player2Character = config.characters[1].get();
    FightHub::SetStage(&config.stages[0]);
    EXPECT_TRUE(config.leagueMode.StartNewLeague({}));
    EXPECT_TRUE(config.championshipMode.InitPlayers());
    h.Frame();
  }
  std::string Highlighted() {
    Selectable* s = h.engine().eventSystem ? h.engine().eventSystem->selected() : nullptr;
    // A selected control that can no longer be used counts as no highlight and gives an empty
    // name.
    return s && s->IsSelectable() ? s->node().name() : "";
  }
  void Open(const ScreenTemplate* screen) {
    // A failed assertion only leaves this helper, not the calling test, which then goes on with
    // the screen shown before.
    ASSERT_NE(screen, nullptr);
    FightHub::StartScreen(screen, screen->name, 0);
    h.RunFor(2.5);
  }
  testing::GameHarness h;
};

TEST_F(FocusDefaultsTest, StandingsAndBracketOpenOnContinue) {
  const GameGUI& gui = FightHub::config().gameGUI;
  // Both screens are built from the league and championship prepared in the constructor.
  for (const ScreenTemplate* screen : {gui.leaderBoardScreen, gui.championshipMatchBoardScreen}) {
    SCOPED_TRACE(screen->name);
    Open(screen);
    EXPECT_EQ(Highlighted(), "ContinueButton");
  }
}

TEST_F(FocusDefaultsTest, ALockedFightersPanelOpensOnCloseAndANotEnoughPanelOnItsButton) {
  Open(FightHub::config().gameGUI.characterSelectionScreen);
  const int locked = 9;
  // Guards the assumption of the whole test: if fighter 9 were unlocked, a click on its portrait
  // would not be a purchase at all.
  ASSERT_FALSE(FightHub::config().expAndCoinConfigs.IsCharacterUnlocked(locked));
  ASSERT_TRUE(h.Click("CharacterSelectionScreen/AllPanel/Portraits/Portrait9"));
  h.Frames(2);
  ASSERT_TRUE(h.IsActive("CharacterSelectionScreen/AllPanel/UnlockPanel"));
  EXPECT_EQ(Highlighted(), "CloseButton") << "Enter must not buy";
  // Confirm goes to whatever is highlighted. The panel must close and the fighter stay locked,
  // which shows that the key reached the close button and not a purchase.
  h.Press(MenuKey::Confirm);
  h.Frames(2);
  EXPECT_FALSE(h.IsActive("CharacterSelectionScreen/AllPanel/UnlockPanel"));
  EXPECT_FALSE(FightHub::config().expAndCoinConfigs.IsCharacterUnlocked(locked));

  // Not enough experience: the panel that says so takes the highlight.
  ASSERT_TRUE(h.Click("CharacterSelectionScreen/AllPanel/Portraits/Portrait9"));
  h.Frames(2);
  ASSERT_TRUE(h.Click("CharacterSelectionScreen/AllPanel/UnlockPanel/ExpButton"));
  h.Frames(2);
  ASSERT_TRUE(h.IsActive("CharacterSelectionScreen/NotEnoughExpPanel"));
  EXPECT_EQ(Highlighted(), "CloseButton");
}

// A button that cannot do its job says why on screen.
TEST_F(FocusDefaultsTest, ALinkThatCannotOpenAPaidRetryWithoutCoinsAndAMissingVideoSaySo) {
  const LanguageOptions& texts = *FightHub::config().selectedLanguage;
  // Nothing on this desktop opens a store address or its web page.
  Links().schemeHandler = [](const std::string&) { return std::optional<std::string>(""); };
  Open(FightHub::config().gameGUI.mainMenuScreen);
  ASSERT_TRUE(h.Click("MainMenuScreen/MainMenuPanel/RateButton"));
  h.Frame();
  // Comparing with the selected language's own text keeps the check independent of the wording.
  // The same text has to appear on both screens that open links.
  EXPECT_EQ(h.Label("MainMenuScreen/Notice"), texts.cannotOpenLink);
  Open(FightHub::config().gameGUI.moreGamesScreen);
  ASSERT_TRUE(h.Click("MoreGamesScreen/Game0Panel/DownloadButton"));
  h.Frame();
  EXPECT_EQ(h.Label("MoreGamesScreen/Notice"), texts.cannotOpenLink);

  // With no coins the paid retry must fail, and its reason is written into the label beside the
  // button.
  Coins().SetCoins(0);
  Open(FightHub::config().gameGUI.championshipContinueScreen);
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/MainPanel/PayButton"));
  h.Frame();
  EXPECT_EQ(h.Label("ChampionshipContinueScreen/MainPanel/SpendCoinText"), texts.notEnoughCoinsToContinue);
  ASSERT_TRUE(h.Click("ChampionshipContinueScreen/MainPanel/VideoButton"));
  h.RunFor(1);  // the advert network fills nothing in tests: the load fails after its latency
  h.Frame();
  EXPECT_EQ(h.Label("ChampionshipContinueScreen/MainPanel/VideoText"), texts.videoNotAvailable);
}

}  // namespace
}  // namespace brawlnova
