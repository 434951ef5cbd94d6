/*
 * Walks complete paths through the game as a player would, with clicks, taps and key presses on
 * node paths, from the main menu to a fight, the options, the credits or the pause screen. The
 * fixture adds steps shared by the fights: Choose picks a fighter, PickStage carries on to the
 * pre-battle screen, and RunUntilFight steps frames until a battle GUI exists. Some tests skip the
 * selection screens and set the fighters, stage and mode through config() and FightHub, which the
 * screens read. Screens change while frames run, so most waits have a time limit in engine
 * seconds.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "framework/services.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/pause_screen.h"
#include "screens/options_screen.h"
#include "menu_flow/menu_flow_support.h"

namespace brawlnova {
namespace {

using testing::MenuFlowTest;

// Both prefixes end in a slash so that a button name can be appended directly.
constexpr const char* kMenu = "MainMenuScreen/MainMenuPanel/";
constexpr const char* kAll = "CharacterSelectionScreen/AllPanel/";

class FlowTest : public MenuFlowTest {
 protected:
  // Picks the fighter at a zero-based index for player 1 or 2: the portrait first, then that
  // player's select button. A fatal assertion leaves only this helper, not the test that called
  // it, so a failed click here is followed by further failures in the test.
  void Choose(int index, int player) {
    ASSERT_TRUE(h.Click(std::string(kAll) + "Portraits/Portrait" + std::to_string(index)));
    ASSERT_TRUE(h.Click(std::string(kAll) + "P" + std::to_string(player) + "SelectButton"));
  }
  // From the chosen fighters through the stages (the stage at `stage`) to the pre-battle screen.
  void PickStage(int stage) {
    ASSERT_TRUE(RunUntilScreen("StageSelectionScreen", 4));
    const std::string button = "StageSelectionScreen/Stages/Stage" + std::to_string(stage);
    ASSERT_TRUE(h.Click(button));
    ASSERT_TRUE(h.Click(button));  // the second press confirms
    // The pre-battle screen starts its countdown or its difficulty question as soon as it shows,
    // so callers check its labels before running more frames.
    ASSERT_TRUE(RunUntilScreen("LoadingBattleScreen", 4));
  }
  // Returns a bool because fatal assertions need a void function; callers wrap it in ASSERT_TRUE
  // or EXPECT_TRUE. The deadline is in engine time, which moves on with the frames and not with
  // the wall clock. The GUI is looked up once more after the loop, so one that appears in the last
  // frame still counts.
  bool RunUntilFight(double seconds) {
    const double end = h.engine().realTime() + seconds;
    while (h.engine().realTime() < end && !CurrentBattleGUI()) h.Frame();
    return CurrentBattleGUI() != nullptr;
  }
};

// Plays two versus fights in a row. The first has to answer the difficulty question, the second
// must not meet it, because the answer is stored with the preferences. Both share one harness, so
// the order of the two halves matters.
TEST_F(FlowTest, AVersusFightFromTheMenuAsksTheDifficultyOnceAndEndsOnTheResult) {
  EnterMenu();
  ASSERT_TRUE(h.Click(std::string(kMenu) + "VersusButton"));
  ASSERT_TRUE(RunUntilScreen("TutorialScreen", 1.1));
  EXPECT_EQ(h.Label("TutorialScreen/Panel/Message"), config().selectedLanguage->versusModeTutorial);
  // Without the tap the page would stay about 6.5 s (5 s of waiting, 0.5 s of animation, 1 s of
  // fade) and miss the 3 s limit below. With it the next screen comes after about 1.5 s.
  h.Tap("TutorialScreen/Panel");
  ASSERT_TRUE(RunUntilScreen("CharacterSelectionScreen", 3));
  Choose(0, 1);
  Choose(2, 2);
  PickStage(1);
  EXPECT_EQ(h.Label("LoadingBattleScreen/Player1/Name"), config().characters[0]->characterName);
  EXPECT_EQ(h.Label("LoadingBattleScreen/Player2/Name"), config().characters[2]->characterName);
  ASSERT_TRUE(h.IsActive("LoadingBattleScreen/DifficultySelectionPanel")) << "the first visit asks";
  ASSERT_TRUE(h.Click("LoadingBattleScreen/DifficultySelectionPanel/NormalButton"));
  // Read after the answer, since the stage block is hidden while the question is open.
  EXPECT_EQ(h.Label("LoadingBattleScreen/Stage/Name"), config().stages[1].stageName);
  // The fight starts 3 s after the answer, which is 180 frames at 60 a second; 3.1 s leaves about
  // six frames of margin.
  ASSERT_TRUE(RunUntilFight(3.1));
  EXPECT_TRUE(FightHub::GetCPU(2));
  EXPECT_EQ(config().aiOptions.selectedDifficultyLevel, AIDifficultyLevel::Normal);
  CurrentBattleGUI()->PressToWin();
  ASSERT_TRUE(RunUntilScreen("ResultScreen", 60));
  EXPECT_EQ(FightHub::wonPlayer(), 1);

  // The next versus fight goes straight on: no question.
  FightHub::StartMainMenuScreen(0);
  // The menu keeps its buttons hidden until its first tick, so a click before this frame would
  // find nothing to press.
  h.Frame();
  h.Click(std::string(kMenu) + "VersusButton");
  ASSERT_TRUE(RunUntilScreen("TutorialScreen", 1.1));
  h.Tap("TutorialScreen/Panel");
  ASSERT_TRUE(RunUntilScreen("CharacterSelectionScreen", 3));
  Choose(1, 1);
  Choose(3, 2);
  PickStage(0);
  EXPECT_FALSE(h.IsActive("LoadingBattleScreen/DifficultySelectionPanel"));
  EXPECT_TRUE(RunUntilFight(3.1));
}

TEST_F(FlowTest, TrainingLetsOnePlayerChooseBothFightersThenFightsWithNoComputer) {
  EnterMenu();
  // Marks the difficulty question as answered, so that it cannot hold back the fight later in the
  // test.
  Prefs().SetInt(variables().selectDifficultyForTheFirstTimeKey, 1);
  ASSERT_TRUE(h.Click(std::string(kMenu) + "TrainingButton"));
  ASSERT_TRUE(RunUntilScreen("CharacterSelectionScreen", 3));
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "CharacterPanelP1P2"));
  Choose(3, 1);
  // One keyboard: after player 1, the keys move player 2's cursor (from the first fighter).
  h.Press(MenuKey::Right);
  h.Press(MenuKey::Right);
  h.Press(MenuKey::Confirm);
  h.Press(MenuKey::Confirm);
  h.Frame();
  // Compares addresses: the chosen fighter must be the very entry in the configured list, not an
  // equal copy.
  EXPECT_EQ(config().player2Character, config().characters[2].get());
  PickStage(2);
  ASSERT_TRUE(RunUntilFight(3.1));
  EXPECT_FALSE(FightHub::GetCPU(1));
  EXPECT_FALSE(FightHub::GetCPU(2));
  CurrentBattleGUI()->PressToWin();
  EXPECT_TRUE(RunUntilScreen("MainMenuScreen", 60)) << "a training fight ends on the main menu";
}

// Keeps one options screen open through several page, language and difficulty changes, then checks
// that the choices reach the main menu and the next fight. Each step builds on the one before, the
// language above all: most expected texts are Spanish from the first SpanishButton click on.
TEST_F(FlowTest, OptionsChangeTheLanguageAtOnceAndTheDifficultyForTheNextFight) {
  EnterMenu();
  // The bonuses go by difficulty, Easy, Normal, Hard, so Easy reads +0% and Hard +20%. They are
  // set before the screen opens because its labels show them from the start.
  variables().bonusExp = {0, 10, 20};
  ASSERT_TRUE(h.Click(std::string(kMenu) + "OptionsButton"));
  ASSERT_TRUE(RunUntilScreen("OptionsScreen", 3));
  // The pointer is used until the screen is left, so the test relies on language changes
  // relabelling this screen in place and not building a new one.
  auto* options = dynamic_cast<DefaultOptionsScreen*>(h.screen());
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->visible);
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/LanguageButton"), "English");
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/DifficultyButton"), "Easy (+0% EXP)");
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/AiEngineName"), "Random");
  EXPECT_FALSE(h.IsActive("OptionsScreen/MainOptionPanel/ChangeControlsButton"));

  ASSERT_TRUE(h.Click("OptionsScreen/MainOptionPanel/LanguageButton"));
  EXPECT_EQ(options->optionPage, OptionPage::LanguageSelectionPage);
  EXPECT_FALSE(h.IsActive("OptionsScreen/MainOptionPanel"));
  ASSERT_TRUE(h.Click("OptionsScreen/LanguageSelectionPanel/SpanishButton"));
  EXPECT_EQ(options->optionPage, OptionPage::MainOptionPage);
  EXPECT_TRUE(h.IsActive("OptionsScreen/MainOptionPanel"));
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/LanguageButton"), config().languages[1].languageName);
  EXPECT_EQ(h.Label("OptionsScreen/Title"), "OPCIONES") << "labels of the open screen follow at once";
  EXPECT_EQ(h.Label("OptionsScreen/BackButton"), config().languages[1].back);
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/AiEngineName"), config().languages[1].randomEngine);
  // Guards the check above: if the Spanish word were also \"Random\", an untranslated label would
  // pass unnoticed.
  EXPECT_NE(config().languages[1].randomEngine, "Random");

  ASSERT_TRUE(h.Click("OptionsScreen/MainOptionPanel/DifficultyButton"));
  EXPECT_EQ(options->optionPage, OptionPage::DifficultySelectionPage);
  EXPECT_EQ(h.Label("OptionsScreen/DifficultySelectionPanel/HardButton/difficultyText"), config().languages[1].hard);
  EXPECT_EQ(h.Label("OptionsScreen/DifficultySelectionPanel/HardButton/bonusText"), "(+20% EXP)");
  // Back on a page returns to the main page; the difficulty is unchanged.
  ASSERT_TRUE(h.Click("OptionsScreen/BackButton"));
  EXPECT_EQ(options->optionPage, OptionPage::MainOptionPage);
  EXPECT_EQ(h.ScreenName(), "OptionsScreen");
  // Opening the page and going back must not count as a choice, so the flag still reads 0 and a
  // first fight would ask.
  EXPECT_EQ(Prefs().GetInt(variables().selectDifficultyForTheFirstTimeKey), 0);

  ASSERT_TRUE(h.Click("OptionsScreen/MainOptionPanel/DifficultyButton"));
  ASSERT_TRUE(h.Click("OptionsScreen/DifficultySelectionPanel/HardButton"));
  // The stored number is the level's place in the order Easy 0, Normal 1, Hard 2.
  EXPECT_EQ(Prefs().GetInt(variables().gameDifficultyKey), 2);
  EXPECT_EQ(Prefs().GetInt(variables().selectDifficultyForTheFirstTimeKey), 1);
  EXPECT_EQ(config().aiOptions.selectedDifficultyLevel, AIDifficultyLevel::Hard);
  EXPECT_TRUE(h.Logged("select difficulty: Hard"));
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/DifficultyButton"), config().languages[1].hard + " (+20% EXP)");
  // The computer's level follows at once, on the slider and in words.
  const auto& records = config().aiOptions.difficultySettings;
  const auto hard = std::find_if(records.begin(), records.end(), [](const AIDifficultySettings& r) {
    return r.difficultyLevel == AIDifficultyLevel::Hard;
  });
  // Has to be fatal: with no Hard record the subtraction below would give the size of the list,
  // which looks like a valid slider position.
  ASSERT_NE(hard, records.end());
  ASSERT_NE(options->difficultySlider, nullptr);
  // The slider holds the position of the record in the settings list, not the stored difficulty
  // number. If Hard were the fourth record, the slider would stand at 3 while the preference stays
  // 2.
  EXPECT_EQ(options->difficultySlider->value, static_cast<float>(hard - records.begin()));
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/DifficultyName"), config().languages[1].hard);
  EXPECT_NE(config().languages[1].hard, ToString(AIDifficultyLevel::Hard));
  // The level's name follows a change of language on the screen.
  ASSERT_TRUE(h.Click("OptionsScreen/MainOptionPanel/LanguageButton"));
  ASSERT_TRUE(h.Click("OptionsScreen/LanguageSelectionPanel/EnglishButton"));
  EXPECT_EQ(h.Label("OptionsScreen/MainOptionPanel/DifficultyName"), "Hard");
  // Goes back to Spanish because the check on the main menu below expects Spanish texts.
  ASSERT_TRUE(h.Click("OptionsScreen/MainOptionPanel/LanguageButton"));
  ASSERT_TRUE(h.Click("OptionsScreen/LanguageSelectionPanel/SpanishButton"));

  // Cancel on the main page leaves for the menu, which is in Spanish now.
  h.Press(MenuKey::Cancel);
  ASSERT_TRUE(RunUntilScreen("MainMenuScreen", 3));
  h.Frame();
  EXPECT_EQ(h.Label(std::string(kMenu) + "CreditsButton/Label"), config().languages[1].credits);

  // The first versus fight starts without asking.
  FightHub::StartPlayerVersusCpu();
  config().player1Character = config().characters[0].get();
  config().player2Character = config().characters[1].get();
  FightHub::SetStage(&config().stages[0]);
  FightHub::StartLoadingBattleScreen(0);
  EXPECT_FALSE(h.IsActive("LoadingBattleScreen/DifficultySelectionPanel"));
  EXPECT_TRUE(RunUntilFight(3.1));
}

TEST_F(FlowTest, CreditsAndMoreGamesLeadBackToTheMenu) {
  EnterMenu();
  struct Case {
    const char* button;
    const char* screen;
    const char* back;
  };
  for (const Case& c : {Case{"CreditsButton", "CreditsScreen", "CreditsScreen/BackButton"},
                        Case{"MoreGamesButton", "MoreGamesScreen", "MoreGamesScreen/BackButton"}}) {
    SCOPED_TRACE(c.screen);
    // Holds at once in the first round; in the second it confirms that the first round really
    // ended on the menu, where the next button is.
    ASSERT_TRUE(RunUntilScreen("MainMenuScreen", 3));
    h.Frame();
    ASSERT_TRUE(h.Click(std::string(kMenu) + c.button));
    ASSERT_TRUE(RunUntilScreen(c.screen, 3));
    h.RunFor(1.1);  // the fade in
    ASSERT_TRUE(h.Click(c.back));
    EXPECT_TRUE(RunUntilScreen("MainMenuScreen", 3));
  }
}

TEST_F(FlowTest, LeavingAPausedLeagueFightForTheMenuLosesTheMatch) {
  EnterMenu();
  Prefs().SetInt(variables().selectDifficultyForTheFirstTimeKey, 1);
  FightHub::gameMode() = GameMode::LeagueMode;
  // The player's fighter is set before the league is created. Unlike in the versus tests, no
  // opponent or stage is set here; the test goes from StartLeagueModeBattle straight to the
  // loading screen.
  config().player1Character = FightHub::GetVersusModeSelectableCharacters()[0];
  LeagueMode& league = config().leagueMode;
  ASSERT_TRUE(league.StartNewLeague({}));
  FightHub::StartLeagueModeBattle();
  FightHub::StartLoadingBattleScreen(0);
  ASSERT_TRUE(RunUntilFight(3.1));
  // The starting point for the check after quitting, where the number must have moved from 0 to 1.
  ASSERT_EQ(league.matchNo, 0);

  CurrentBattleGUI()->PauseButtonCallback();
  ASSERT_TRUE(FightHub::IsGamePaused());
  ASSERT_EQ(h.ScreenName(), "PauseScreen");
  EXPECT_EQ(h.Label("PauseScreen/QuitWarning"), ReplaceLineBreaks(config().selectedLanguage->exitLeagueWarning));
  h.Frames(5);
  EXPECT_TRUE(FightHub::IsGamePaused()) << "the pause holds while the menu answers keys";
  ASSERT_TRUE(h.Click("PauseScreen/MainMenuButton"));
  // No frame runs between the click and these checks, so the result must be recorded and the menu
  // shown within the click itself.
  EXPECT_EQ(league.matchNo, 1) << "the interrupted match counts as played";
  // Starting at -1 makes the checks below fail if no league member is marked as the player;
  // starting at 0 would let the wins check pass with nobody found.
  int wins = -1, losses = -1;
  for (const auto& member : league.players) {
    if (member->isPlayer) {
      wins = member->totalWin;
      losses = member->totalLose;
    }
  }
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(losses, 1) << "and lost";
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen") << "without a fade";
  EXPECT_FALSE(FightHub::IsGamePaused());
  EXPECT_EQ(CurrentBattleGUI(), nullptr);
}

// The counterpart of the league test: the same pause screen carries another warning in versus
// mode, and resuming must keep the running battle GUI instead of ending the fight.
TEST_F(FlowTest, APausedVersusFightWarnsOfTheLostProgressAndResumes) {
  EnterMenu();
  Prefs().SetInt(variables().selectDifficultyForTheFirstTimeKey, 1);
  FightHub::StartPlayerVersusCpu();
  config().player1Character = config().characters[0].get();
  config().player2Character = config().characters[1].get();
  FightHub::SetStage(&config().stages[0]);
  FightHub::StartLoadingBattleScreen(0);
  ASSERT_TRUE(RunUntilFight(3.1));
  CurrentBattleGUI()->PauseButtonCallback();
  ASSERT_EQ(h.ScreenName(), "PauseScreen");
  EXPECT_EQ(h.Label("PauseScreen/QuitWarning"), ReplaceLineBreaks(config().selectedLanguage->backToMainMenuWarning));
  ASSERT_TRUE(h.Click("PauseScreen/ResumeButton"));
  EXPECT_FALSE(FightHub::IsGamePaused());
  EXPECT_NE(CurrentBattleGUI(), nullptr);
}

}  // namespace
}  // namespace brawlnova
