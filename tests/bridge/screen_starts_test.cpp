/*
 * Drives the game's screen starts through a test harness and checks what the player then gets:
 * which screen is up, how dark the fade is, whether a fight goes on and what was logged. A typical
 * test puts the game in a known state, calls a FightHub function, lets simulated time pass with
 * h.Frame or h.RunFor, and reads the result from the harness or config(). Starts find their
 * screens through template pointers in config().gameGUI, so tests swap or clear those pointers to
 * steer them. Stored settings are checked by restarting the harness, and the advert calls through
 * a counter and the log.
 */
#include <algorithm>

#include "bridge_support.h"
#include "framework/game.h"
#include "framework/screens/game_gui.h"

namespace brawlnova::testing {
namespace {

using ScreenStartsTest = BridgeTest;

// The fighter choice by its class (its template may name its node otherwise), else the screen's node name.
std::string Kind(const GameHarness& h) {
  if (dynamic_cast<CharacterSelectionScreen*>(h.screen())) return "CharacterSelectionScreen";
  return h.ScreenName();
}

// A template whose screen is a plain page, to fill slots the asset leaves empty.
ScreenTemplate PlainTemplate(const std::string& name) {
  ScreenTemplate t;
  t.name = name;
  t.screenClass = "GameScreen";
  t.root.name = name;
  return t;
}

TEST_F(ScreenStartsTest, GameStartsSwitchAtOnceAndOnlyTheShopsKeepTheFight) {
  struct Case {
    // Key for gameGUI.Slot, which gives the address of the template pointer, so the test can put
    // its own page there.
    const char* slot;
    std::function<void()> start;
    // True for the four shop pages: the fight must still be running behind them and its battle GUI
    // must still exist.
    bool keepsFight;
    float fadeIn;  // 0: no fade; < 0: the default fade
  };
  const std::vector<Case> cases = {
      {"leagueModeBeforeConversationScreen", [] { FightHub::StartLeagueModeBeforeConversationScreen(); }, false, -1},
      {"leagueModeAfterConversationScreen", [] { FightHub::StartLeagueModeAfterConversationScreen(); }, false, -1},
      {"resultScreen", [] { FightHub::StartResultScreen(); }, false, -1},
      {"leagueModeCongratulationScreen", [] { FightHub::StartLeagueModeCongratulationScreen(); }, false, -1},
      {"championshipMatchBoardScreen", [] { FightHub::StartChampionshipBoardScreen(); }, false, -1},
      {"championshipConversationAfterBattleScreen", [] { FightHub::StartChampionshipAfterConversationScreen(); },
       false, -1},
      {"championshipContinueScreen", [] { FightHub::StartChampionshipContinueScreen(); }, false, -1},
      {"championshipCongratulationScreen", [] { FightHub::StartChampionshipCongratulationScreen(); }, false, -1},
      {"championshipConversationBeforeBattleScreen", [] { FightHub::StartChampionshipConversationBeforeScreen(); },
       false, -1},
      {"moreGamesScreen", [] { FightHub::StartMoreGamesScreen(); }, false, -1},
      {"leaderBoardMainScreen", [] { FightHub::StartLeagueMainScreen(); }, false, 0},
      {"shopScreen", [] { FightHub::StartShopScreen({}); }, true, -1},
      {"specialMoveShopScreen", [] { FightHub::StartComboShopScreen({}); }, true, -1},
      {"clothShop", [] { FightHub::StartClothShopScreen({}); }, true, -1},
      {"shopOptionScreen", [] { FightHub::StartShopOptionScreen(); }, true, 0},
  };
  std::vector<ScreenTemplate> templates;
  // The slots keep pointers to elements of this vector, so it must not reallocate while it grows;
  // without the reserve, a later push_back could leave earlier slots dangling.
  templates.reserve(cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const ScreenTemplate** slot = config().gameGUI.Slot(c.slot);
    ASSERT_NE(slot, nullptr);
    templates.push_back(PlainTemplate(std::string("Page_") + c.slot));
    *slot = &templates.back();
    // Each start is called out of a running fight, as otherwise the checks on keeping or ending
    // the fight would prove nothing.
    SetFighters(0, 1);
    StartFight();
    c.start();
    // No frame runs between the start and this check, so a switch put off to the next frame would
    // fail here.
    EXPECT_EQ(h.ScreenName(), std::string("Page_") + c.slot) << "the screen is replaced in the same step";
    EXPECT_EQ(game().screens.fightRunning, c.keepsFight);
    EXPECT_EQ(CurrentBattleGUI() != nullptr, c.keepsFight);
    if (c.fadeIn == 0) {
      EXPECT_FLOAT_EQ(h.FadeAlpha(), 0);
    } else {
      EXPECT_FLOAT_EQ(h.FadeAlpha(), 1) << "the view fades in from black";
      // The extra 0.05 s carries the clock past the end of the fade, so the check doesn't hang on
      // frame rounding.
      h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
      EXPECT_FLOAT_EQ(h.FadeAlpha(), 0);
    }
    // The shop cases leave their fight running, so it is ended here, with a frame to settle,
    // before the next case starts its own.
    FightHub::EndGame();
    h.Frame();
  }
}

// A start whose template is missing logs it and leaves the player on the screen
// the request came from; after a fight, with no screen left, on the main menu.
TEST_F(ScreenStartsTest, AMissingTemplateIsLoggedAndNeverStrandsThePlayer) {
  GameGUI& gui = config().gameGUI;
  // Clearing the pointers is what makes a template missing; the main menu's own template stays,
  // since it is the screen the player must end up on.
  gui.shopScreen = gui.moreGamesScreen = gui.storyModeTutorialScreen = gui.versusModeTutorialScreen = nullptr;
  gui.resultScreen = gui.creditsScreen = gui.shopOptionScreen = gui.leaderBoardMainScreen = nullptr;
  struct Case {
    const char* what;
    std::function<void()> start;
    const char* logged;
  };
  // Messages are not one per screen: the shop menu and "more games" report the shop's message, and
  // both tutorial pages report the one for character selection.
  const Case cases[] = {
      {"shop", [] { FightHub::StartShopScreen([] {}); }, "shop screen template is not set"},
      {"shop menu", [] { FightHub::StartShopOptionScreen(); }, "shop screen template is not set"},
      {"more games", [] { FightHub::StartMoreGamesScreen(); }, "shop screen template is not set"},
      {"story page", [] { FightHub::StartStoryModeTutorialScreen(); }, "character selection screen template is not set"},
      {"versus page", [] { FightHub::StartVersusModeTutorialScreen(); }, "character selection screen template is not set"},
      {"result screen", [] { FightHub::StartResultScreen(); }, "screen template not set"},
      {"league door", [] { FightHub::StartLeagueMainScreen(); }, "screen template not set"},
      {"credits, faded", [] { FightHub::StartCreditsScreen(); }, "screen template not set: creditsScreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fade time of 0 and one frame give each case the same settled main menu to start from.
    FightHub::StartMainMenuScreen(0);
    h.Frame();
    ASSERT_EQ(h.ScreenName(), "MainMenuScreen");
    // Several cases expect the same text, so a line left over from the case before could make this
    // one pass.
    h.ClearLog();
    c.start();
    // A faded start may look for its template only part way through the fade, so a whole default
    // fade has to pass before the log and the screen are judged.
    h.RunFor(gui.defaultFadeDuration + 0.1);
    EXPECT_TRUE(h.Logged(c.logged));
    EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
    // The failed start must not leave the view dark either.
    EXPECT_FLOAT_EQ(h.FadeAlpha(), 0);
  }

  // The main menu's own Shop button.
  if (h.IsActive("MainMenuScreen/LanguageSelectionPanel")) {
    ASSERT_TRUE(h.Click("MainMenuScreen/LanguageSelectionPanel/EnglishButton"));
    h.Frames(3);
  }
  h.ClearLog();
  ASSERT_TRUE(h.Click("MainMenuScreen/MainMenuPanel/ShopButton"));
  h.Frames(3);
  EXPECT_TRUE(h.Logged("shop screen template is not set"));
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");

  // A versus fight ends with no result screen to show.
  FightHub::StartPlayerVersusCpu();
  SetFighters(0, 1);
  PlayFight(true);
  // The result screen would open after the fight, so its fade time is waited out before checking
  // that the main menu came instead.
  h.RunFor(gui.defaultFadeDuration + 0.1);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
}

TEST_F(ScreenStartsTest, DelayedStartsWaitOnTheRoutineThatRunsThem) {
  ScreenTemplate board = PlainTemplate("Standings");
  ScreenTemplate tutorial = PlainTemplate("Tutorial");
  config().gameGUI.leaderBoardScreen = &board;
  config().gameGUI.tutorialScreen = &tutorial;

  // Making the routine does nothing by itself: it is held here for a whole second, longer than its
  // delay, and the screen stays.
  Routine unused = FightHub::StartLeaderBoardScreen();  // created, never run
  h.RunFor(1);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");

  GameScreen* menu = h.screen();
  menu->StartRoutine(FightHub::StartLeaderBoardScreen());
  // The two waits bracket a delay of about half a second: nothing has changed at 0.45 s, and the
  // page is up at 0.55 s.
  h.RunFor(0.45);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
  h.RunFor(0.1);
  EXPECT_EQ(h.ScreenName(), "Standings");
  EXPECT_FLOAT_EQ(h.FadeAlpha(), 0);

  // A known mode beforehand shows when the tutorial start sets its own: not at 0.95 s, but
  // together with the screen by 1.05 s.
  FightHub::gameMode() = GameMode::None;
  h.screen()->StartRoutine(FightHub::StartTutorialScreen(GameMode::ChampionshipMode));
  h.RunFor(0.95);
  EXPECT_EQ(FightHub::gameMode(), GameMode::None);
  h.RunFor(0.1);
  EXPECT_EQ(FightHub::gameMode(), GameMode::ChampionshipMode);
  EXPECT_EQ(h.ScreenName(), "Tutorial");
}

TEST_F(ScreenStartsTest, ModeStartsSetTheModeAndTheComputerFlags) {
  struct Case {
    std::function<void()> start;
    GameMode mode;
    bool cpu1, cpu2;
    const char* screen;  // after the stock fade, when the start opens one
  };
  const Case cases[] = {
      {[] { FightHub::StartLeagueMode(); }, GameMode::LeagueMode, false, true, "CharacterSelectionScreen"},
      {[] { FightHub::StartTrainingMode(); }, GameMode::TrainingRoom, false, false, "CharacterSelectionScreen"},
      {[] { FightHub::StartPlayerVersusCpu(); }, GameMode::VersusMode, false, true, "MainMenuScreen"},
      {[] { FightHub::StartStoryMode(0); }, GameMode::StoryMode, false, true, "StoryModeTutorialScreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    FightHub::StartMainMenuScreen(0);
    h.Frame();
    // The flags begin as the reverse of what most cases expect, so a start that left them alone
    // would be caught. Training expects both false, so there only the first flag has to change.
    FightHub::SetCPU(1, true);
    FightHub::SetCPU(2, false);
    c.start();
    h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
    EXPECT_EQ(FightHub::gameMode(), c.mode);
    EXPECT_EQ(FightHub::GetCPU(1), c.cpu1);
    EXPECT_EQ(FightHub::GetCPU(2), c.cpu2);
    EXPECT_EQ(Kind(h), c.screen);
  }
  // The log is not cleared in the loop, so the line from the versus case is still there to find.
  EXPECT_TRUE(h.Logged("start versus"));

  // The second flag is set to false first, so the check below shows that the championship start
  // leaves it as it was.
  FightHub::SetCPU(2, false);
  FightHub::StartChampionshipMode();
  EXPECT_EQ(FightHub::gameMode(), GameMode::ChampionshipMode);
  EXPECT_FALSE(FightHub::GetCPU(2)) << "the championship sets the flags before each fight";
}

TEST_F(ScreenStartsTest, StoryModeResetsTheRunAndItsPageLeadsToTheFighterChoice) {
  StoryModeInfo& story = FightHub::storyMode();
  // Leftovers of an earlier run are planted in the story state, so that each reset below has
  // something to undo.
  story.continueByWatchingVideo = true;
  story.currentGroup = story.currentBattle = 1;
  story.defeatedOpponents = {3, 4};
  FightHub::player1WonLastBattle() = false;
  FightHub::StartStoryMode(0);
  EXPECT_TRUE(FightHub::player1WonLastBattle());
  EXPECT_FALSE(story.continueByWatchingVideo);
  EXPECT_EQ(story.currentGroup, -1);
  EXPECT_EQ(story.currentBattle, -1);
  EXPECT_EQ(story.currentBattleInformation, nullptr);
  EXPECT_TRUE(story.defeatedOpponents.empty());
  EXPECT_EQ(h.ScreenName(), "StoryModeTutorialScreen");
  ASSERT_TRUE(h.Click("StoryModeTutorialScreen/NextButton"));
  // No frame runs after the click, so the switch is immediate only if the page passes on the 0
  // given to StartStoryMode.
  EXPECT_EQ(Kind(h), "CharacterSelectionScreen") << "the page leads on with the story's fade time";

  FightHub::StartStoryMode();  // the default fade: the page shows at once and fades in
  EXPECT_EQ(h.ScreenName(), "StoryModeTutorialScreen");
  EXPECT_FLOAT_EQ(h.FadeAlpha(), 1);
  h.RunFor(5.05);  // the page moves on by itself after 5 s; its successor fades out first
  EXPECT_EQ(h.ScreenName(), "StoryModeTutorialScreen");
  // Half a default fade later the old page has faded out and the fighter choice has taken its
  // place.
  h.RunFor(config().gameGUI.defaultFadeDuration / 2);
  EXPECT_EQ(Kind(h), "CharacterSelectionScreen");
}

TEST_F(ScreenStartsTest, VersusDifficultyIsAppliedStoredByPositionAndLogged) {
  AIOptions& ai = config().aiOptions;
  FightHub::SetAIDifficultyForVersusMode(AIDifficultyLevel::Hard);
  ASSERT_NE(ai.selectedDifficulty, nullptr);
  EXPECT_EQ(ai.selectedDifficulty->difficultyLevel, AIDifficultyLevel::Hard);
  EXPECT_EQ(ai.selectedDifficultyLevel, AIDifficultyLevel::Hard);
  EXPECT_EQ(ai.versusModeAIDifficulty, ai.selectedDifficulty);
  // The preference holds the record's index in difficultySettings, not the enum value, so
  // reordering the records changes what a stored number means.
  EXPECT_EQ(&ai.difficultySettings[static_cast<size_t>(game().storage->prefs().GetInt("DifficultyLevel"))],
            ai.selectedDifficulty);
  EXPECT_TRUE(h.Logged("SET DIFFICULTY: Hard"));

  const AIDifficultySettings* before = ai.selectedDifficulty;
  // Checked first because pop_back removes whichever record is last, and the test needs that to be
  // Impossible.
  ASSERT_EQ(ai.difficultySettings.back().difficultyLevel, AIDifficultyLevel::Impossible);
  ai.difficultySettings.pop_back();  // a level with no record
  h.ClearLog();
  // A level with no record must change nothing and log nothing; the pointer in before is still
  // valid, as only the last record was removed.
  FightHub::SetAIDifficultyForVersusMode(AIDifficultyLevel::Impossible);
  EXPECT_EQ(ai.selectedDifficulty, before);
  EXPECT_TRUE(h.LogLines().empty());

  // The level must come back from the stored preference, so it is read through config() again
  // after the restart.
  h.Restart();
  EXPECT_EQ(config().aiOptions.selectedDifficulty->difficultyLevel, AIDifficultyLevel::Hard);
}

TEST_F(ScreenStartsTest, ProgramStartAppliesAndStoresTheGraphicsQuality) {
  EXPECT_TRUE(h.Logged("Set graphic quality: 3"));
  EXPECT_EQ(game().storage->prefs().GetInt("QualityLevel"), 3);
  // Both values are written straight to the preferences, so after the restart they can only have
  // come from storage.
  game().storage->prefs().SetInt("QualityLevel", 1);
  game().storage->prefs().SetInt("TotalWins", 12);
  h.Restart();
  EXPECT_TRUE(h.Logged("Set graphic quality: 1"));
  EXPECT_EQ(Bridge().graphicsQualityLevel, 1);
  EXPECT_EQ(FightHub::totalWinsEver(), 12);
}

TEST_F(ScreenStartsTest, AdvertCallsReachTheAdvertManager) {
  FightHub::PlayAVideo();
  EXPECT_EQ(Interstitials(), 1);
  // A recognisable zone shows in the log that the configured id is the one used, even though the
  // call returns false.
  config().adsAndSharingConfig.androidAdColonyZoneID = "zone-7";
  EXPECT_FALSE(FightHub::PlayAdcolony());
  EXPECT_TRUE(h.Logged("zone id: zone-7"));
  EXPECT_TRUE(h.Logged("couldn't Play ad colony"));
  FightHub::OnVideoFinished(true);
  EXPECT_TRUE(h.Logged("On Video Finished"));
}

}  // namespace
}  // namespace brawlnova::testing
