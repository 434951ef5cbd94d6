/*
 * Tests the main menu: the language picker of a first start, the buttons and top bar, the sharing
 * reward, the links and the way into each mode. Tests enter either through EnterMenu, which can
 * answer the picker, or by disabling the first-time key and clicking the intro button themselves.
 * Coins, experience, preferences and the selected language are shared state that outlives a single
 * showing of the menu. Much of the display is refreshed on a tick, so the tests differ on purpose
 * in whether they run a frame before a check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/services.h"
#include "screens/main_menu_screen.h"
#include "menu_flow/menu_flow_support.h"

namespace brawlnova {
namespace {

using testing::MenuFlowTest;

constexpr const char* kPanel = "MainMenuScreen/MainMenuPanel";
constexpr const char* kLanguagePanel = "MainMenuScreen/LanguageSelectionPanel";
constexpr const char* kTopBar = "MainMenuScreen/TopBar";

// Gives null when the current screen is not the main menu, so call it after the menu is open. The
// pointer belongs to that showing and must not be kept across a screen change.
MainMenuScreen* Menu(testing::GameHarness& h) { return dynamic_cast<MainMenuScreen*>(h.screen()); }

TEST_F(MenuFlowTest, FirstStartAsksForTheLanguageAndSpanishShowsSpanishTexts) {
  EnterMenu("");
  ASSERT_EQ(h.ScreenName(), "MainMenuScreen");
  // One tick would normally reveal the buttons; running three shows that the picker holds them
  // back.
  h.Frames(3);
  EXPECT_TRUE(h.IsActive(kLanguagePanel));
  EXPECT_FALSE(h.IsActive(kPanel)) << "only the language picker on a first start";
  EXPECT_FALSE(h.IsActive(kTopBar));

  ASSERT_TRUE(h.Click(std::string(kLanguagePanel) + "/SpanishButton"));
  // The selected language points into the configured list, so the address is compared and not the
  // texts.
  EXPECT_EQ(config().selectedLanguage, &config().languages[1]);
  EXPECT_EQ(Prefs().GetInt(variables().selectLanguageForTheFirstTimeKey), 1);
  EXPECT_FALSE(h.IsActive(kLanguagePanel));
  EXPECT_TRUE(h.IsActive(kPanel));
  EXPECT_FALSE(h.IsActive(kTopBar)) << "the top bar waits for the next tick";
  h.Frame();
  EXPECT_TRUE(h.IsActive(kTopBar));
  EXPECT_EQ(h.Label(std::string(kPanel) + "/LeagueButton/Label"), "Modo liga");
  EXPECT_EQ(h.Label(std::string(kPanel) + "/CreditsButton/Label"), "Créditos");
  EXPECT_EQ(h.Label(std::string(kTopBar) + "/CoinValue"), std::to_string(Coins().GetCoins()));

  // Screens opened later are in Spanish too.
  h.Click(std::string(kPanel) + "/CreditsButton");
  ASSERT_TRUE(RunUntilScreen("CreditsScreen", 3));
  EXPECT_EQ(h.Label("CreditsScreen/Title"), "CRÉDITOS");

  // The choice is asked once per installation.
  h.Frame();
  // The restart keeps the stored preferences, which is what the last two checks depend on: the
  // picker stays closed although EnterMenu presses no language button.
  h.Restart();
  EnterMenu("");
  h.Frame();
  EXPECT_FALSE(h.IsActive(kLanguagePanel));
  EXPECT_TRUE(h.IsActive(kPanel));
}

TEST_F(MenuFlowTest, EachShowingReadsTheStoredLeagueOnce) {
  // Marks the language as already chosen, so the intro leads to the menu without the picker.
  variables().DisableKey(variables().selectLanguageForTheFirstTimeKey);
  config().player1Character = config().characters[0].get();
  // A league has to exist before the menu shows, as it is the one whose loading is counted.
  ASSERT_TRUE(config().leagueMode.StartNewLeague({}));
  h.Frame();
  for (int showing = 0; showing < 2; ++showing) {
    // Emptied for each showing, so that the count below covers just one load; otherwise the second
    // round would find two lines.
    h.game().log.ClearLines();
    // Covers both ways in: the first showing comes from the intro button, the second from the hub.
    if (showing == 0) {
      h.Click("IntroScreen/StartButton");
    } else {
      FightHub::StartMainMenuScreen(0);
    }
    ASSERT_EQ(h.ScreenName(), "MainMenuScreen");
    const auto& lines = h.game().log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "load progress"), 1) << "showing " << showing;
  }
}

TEST_F(MenuFlowTest, LaterStartsHideTheButtonsUntilTheFirstTickThenHighlightTheFirstMode) {
  variables().DisableKey(variables().selectLanguageForTheFirstTimeKey);
  h.Click("IntroScreen/StartButton");
  // Checked before any frame, because the first tick is what reveals the panel.
  EXPECT_FALSE(h.IsActive(kPanel)) << "hidden while the menu shows";
  EXPECT_TRUE(h.Logged("main menu"));
  h.Frame();
  EXPECT_TRUE(h.IsActive(kPanel));
  EXPECT_TRUE(h.IsActive(kTopBar));
  auto* menu = dynamic_cast<DefaultMainMenuScreen*>(h.screen());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->initDBManager);
  EXPECT_NE(menu->shopTopBar, nullptr);
  // The event system holds the highlighted control, from which the arrow keys move on; without one
  // the keyboard would have no starting point.
  Selectable* highlighted = h.game().screens.events->selected();
  ASSERT_NE(highlighted, nullptr);
  EXPECT_EQ(highlighted->node().name(), "LeagueButton");
  EXPECT_FALSE(h.Find(std::string(kPanel) + "/NetworkButton")->GetComponent<Button>()->interactable)
      << "no network add-on in this build";
}

TEST_F(MenuFlowTest, TheTopBarFollowsCoinsAndExperienceChangedAnywhere) {
  EnterMenu();
  // Coins and experience are changed in their stores without telling the menu. The bar has to pick
  // up the new values by itself in the next frame.
  Coins().SetCoins(321);
  config().playerExperience.IncreaseExp(45);
  h.Frame();
  EXPECT_EQ(h.Label(std::string(kTopBar) + "/CoinValue"), "321");
  EXPECT_EQ(h.Label(std::string(kTopBar) + "/ExpValue"), "45");
  auto* menu = Menu(h);
  // Points the optional text field at another label to show that UpdateCoin writes there too, at
  // once and without a frame.
  menu->coinsText = h.Find(std::string(kTopBar) + "/CoinLabel")->GetComponent<Text>();
  menu->UpdateCoin();
  EXPECT_EQ(menu->coinsText->text, "321");
}

TEST_F(MenuFlowTest, TheSharingRewardIsPaidOnceUntilADeveloperReset) {
  EnterMenu();
  MainMenuScreen* menu = Menu(h);
  const int before = Coins().GetCoins();
  const int reward = variables().shareRewardCoin;
  // With a reward of 0 a paid and an unpaid share would leave the same number of coins, and the
  // checks below would prove nothing.
  ASSERT_GT(reward, 0);
  // Shown by hand first, so that finding it hidden later proves the share closed it.
  h.Find("MainMenuScreen/SharePanel")->SetActive(true);
  h.Click(std::string(kPanel) + "/ShareButton");  // the share counts as done at once
  EXPECT_TRUE(h.Logged("Share android"));
  EXPECT_EQ(Coins().GetCoins(), before + reward);
  EXPECT_FALSE(h.IsActive("MainMenuScreen/SharePanel"));
  EXPECT_TRUE(h.Logged("free coin for this sharing: " + std::to_string(reward)));
  menu->ShareSuccesCallback();
  EXPECT_EQ(Coins().GetCoins(), before + reward) << "the second share pays nothing";
  // In this line the number follows the text without a space, unlike in the line for the paid
  // share.
  EXPECT_TRUE(h.Logged("no free coin for this sharing" + std::to_string(reward)));
  menu->ShareIOS();
  EXPECT_EQ(Coins().GetCoins(), before + reward);
  EXPECT_TRUE(h.Logged("Share ios"));

  // The developer reset opens every first-time flag again.
  config().playerExperience.IncreaseExp(70);
  menu->ResetPlayerVariables();
  // The reset drops the earlier reward as well, so the amount falls back to the configured start
  // and the later check counts from there, not from the old balance.
  EXPECT_EQ(Coins().GetCoins(), config().startingCoins) << "the coin store is cleared";
  EXPECT_EQ(config().playerExperience.GetExp(), 0);
  EXPECT_TRUE(h.IsActive(kLanguagePanel));
  EXPECT_FALSE(h.IsActive(kPanel));
  EXPECT_TRUE(h.IsActive("MainMenuScreen/SharePanel"));
  EXPECT_TRUE(h.Find(std::string(kPanel) + "/ShareButton/Alert")->activeSelf());
  EXPECT_TRUE(h.Logged("share alert"));
  menu->ShareSuccesCallback();
  EXPECT_EQ(Coins().GetCoins(), config().startingCoins + reward) << "paid again after the reset";
  // The alert marks a reward that is still open. It was lit by the reset, and after the payment
  // this call turns it off.
  menu->UpdateShareAlert();
  EXPECT_FALSE(h.Find(std::string(kPanel) + "/ShareButton/Alert")->activeSelf());
  EXPECT_TRUE(h.Logged("no share alert"));
}

TEST_F(MenuFlowTest, LinkButtonsOpenTheConfiguredAddresses) {
  EnterMenu();
  const AdsAndSharingConfig& links = config().adsAndSharingConfig;
  for (const char* button : {"RateButton", "FacebookButton", "TwitterButton"}) {
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/" + button)) << button;
  }
  // The fixture records the last launch argument in place of opening a browser. The expected list
  // follows the order of the buttons in the loop, so the two must change together.
  EXPECT_EQ(opened, (std::vector<std::string>{links.rateUrlAnd, links.facebookUrl, links.twitterUrl}));
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
}

// Each mode button: the mode right after the press, and the screen one second later.
TEST_F(MenuFlowTest, ModeButtonsSetTheModeAndShowTheTutorialAfterOneSecond) {
  variables().DisableKey(variables().selectLanguageForTheFirstTimeKey);
  struct Case {
    const char* button;
    GameMode modeAtOnce;
    GameMode modeAfter;
  };
  // The league differs from the others: the press leaves the mode at None, and it becomes
  // LeagueMode only when the tutorial appears.
  for (const Case& c : {Case{"VersusButton", GameMode::VersusMode, GameMode::VersusMode},
                        Case{"ChampionshipButton", GameMode::ChampionshipMode, GameMode::ChampionshipMode},
                        Case{"LeagueButton", GameMode::None, GameMode::LeagueMode}}) {
    SCOPED_TRACE(c.button);
    // Cleared in each round, since a mode or computer player left by the previous case would make
    // the checks right after the press pass by accident.
    FightHub::gameMode() = GameMode::None;
    FightHub::SetCPU(2, false);
    FightHub::StartMainMenuScreen(0);
    h.Frame();
    ASSERT_TRUE(h.Click(std::string(kPanel) + "/" + c.button));
    h.Click(std::string(kPanel) + "/" + c.button);  // a second press starts nothing more
    EXPECT_EQ(FightHub::gameMode(), c.modeAtOnce);
    if (c.modeAtOnce == GameMode::VersusMode) { EXPECT_TRUE(FightHub::GetCPU(2)) << "player 2 is the computer"; }
    EXPECT_EQ(dynamic_cast<Animator*>(h.Find("MainMenuScreen")->GetComponent<Animator>())->currentClip(),
              "MainMenuScreenOut");
    // 59 frames and the single one below make 60, exactly one second: the menu must still be there
    // after the 59th and gone as the current screen after the 60th.
    h.Frames(59);
    EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
    h.Frame();
    EXPECT_EQ(h.ScreenName(), "TutorialScreen");
    EXPECT_EQ(FightHub::gameMode(), c.modeAfter);
    // The old screen's node stays in the tree until the frame after the switch.
    h.Frame();
    EXPECT_EQ(h.Find("MainMenuScreen"), nullptr);
  }
}

TEST_F(MenuFlowTest, OtherMenuButtonsStartTheirScreens) {
  EnterMenu();
  h.Click(std::string(kPanel) + "/MoreGamesButton");
  h.Frame();
  EXPECT_EQ(h.ScreenName(), "MoreGamesScreen") << "a direct switch";
  // Each button leaves the menu, so it is opened again without a fade and given one frame to
  // reveal its buttons.
  FightHub::StartMainMenuScreen(0);
  h.Frame();
  h.Click(std::string(kPanel) + "/OptionsButton");
  EXPECT_TRUE(RunUntilScreen("OptionsScreen", 3));
  FightHub::StartMainMenuScreen(0);
  h.Frame();
  h.Click(std::string(kPanel) + "/TrainingButton");
  EXPECT_EQ(FightHub::gameMode(), GameMode::TrainingRoom);
  EXPECT_FALSE(FightHub::GetCPU(1));
  EXPECT_FALSE(FightHub::GetCPU(2));
  EXPECT_TRUE(RunUntilScreen("CharacterSelectionScreen", 3));
  FightHub::StartMainMenuScreen(0);
  h.Frame();
  h.Click(std::string(kPanel) + "/QuitButton");
  EXPECT_TRUE(h.engine().quitRequested);
}

}  // namespace
}  // namespace brawlnova
