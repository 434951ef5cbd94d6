/*
 * Plays through the story, versus, league, championship and training modes by calling the same
 * screen callbacks a player's presses would reach, and checks which screen follows and what the
 * shared config holds. FightHub and the config carry the state from one screen to the next, so a
 * test sets the mode and the fighters before it starts a battle. Screen changes take time, so most
 * checks first run the clock past a fade or a fixed delay. The helpers in the middle open the
 * fighter choice, list the unlocked fighters and confirm a pick; the tests after them build on
 * these.
 */
#include <algorithm>

#include "../bridge/bridge_support.h"
#include "framework/fight/fight.h"
#include "framework/game.h"
#include "framework/stock/stock_flows.h"

namespace brawlnova::testing {
namespace {

using StockFlowsTest = BridgeTest;

bool StageOf(const StoryModeBattle& battle, const GlobalInfo& config, const StageOptions* stage) {
  return std::any_of(battle.possibleStagesIndexes.begin(), battle.possibleStagesIndexes.end(),
                     [&](int i) { return &config.stages[static_cast<size_t>(i)] == stage; });
}

TEST_F(StockFlowsTest, TheStoryRetriesALostBattleOnItsStageAndMovesOnAfterAWin) {
  FightHub::StartStoryMode(0);
  config().player1Character = Fighter(0);
  const StoryModeInfo& story = FightHub::storyMode();
  ASSERT_GE(story.groups.size(), 1u);
  ASSERT_GE(story.groups[0].battles.size(), 2u);
  const StoryModeBattle& first = story.groups[0].battles[0];

  // Set to true beforehand so that the check after the start proves the battle resets it, rather
  // than finding a value that was false already.
  FightHub::alreadyGetCoin() = true;
  FightHub::StartStoryModeBattle(0);
  EXPECT_FALSE(FightHub::alreadyGetCoin());
  EXPECT_EQ(story.currentBattleInformation, &first);
  EXPECT_EQ(config().player2Character, Fighter(first.opponentCharacterIndex));
  EXPECT_EQ(FightHub::p2CharacterIndex(), first.opponentCharacterIndex);
  EXPECT_TRUE(StageOf(first, config(), config().selectedStage));
  // Both the stage and its position are kept, since each retry below must leave the two unchanged.
  const StageOptions* stage = config().selectedStage;
  const int stagePosition = FightHub::lastStageIndex();

  Decide(false);
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  EXPECT_EQ(h.ScreenName(), "StoryModeContinueScreen");
  // A single retry that drew a stage anew could still land on the same one by chance; repeating it
  // makes such a draw far more likely to show.
  for (int retry = 0; retry < 5; ++retry) {  // a retry is always fought where the defeat was
    ASSERT_NE(Continue(), nullptr);
    Continue()->RepeatBattle();
    // The new fight is expected after only half the fade, unlike the continue screen, which is
    // given the full one.
    h.RunFor(config().gameGUI.defaultFadeDuration / 2 + 0.05);
    ASSERT_NE(CurrentBattleGUI(), nullptr);
    EXPECT_EQ(story.currentBattleInformation, &first);
    EXPECT_EQ(config().selectedStage, stage);
    EXPECT_EQ(FightHub::lastStageIndex(), stagePosition);
    Decide(false);
    h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  }
  // The loop ends on another defeat, so one more retry is needed to have a fight that can be won.
  ASSERT_NE(Continue(), nullptr);
  Continue()->RepeatBattle();
  h.RunFor(config().gameGUI.defaultFadeDuration / 2 + 0.05);
  Decide(true);
  EXPECT_EQ(story.defeatedOpponents, std::vector<int>{first.opponentCharacterIndex});
  EXPECT_GT(config().playerExperience.latestEarnedExperience, 0);

  // The call is the same as the one that started the first battle. The recorded win is what makes
  // it pick the next battle this time.
  FightHub::StartStoryModeBattle(0);  // the result screen's Continue
  const StoryModeBattle& second = story.groups[0].battles[1];
  EXPECT_EQ(story.currentBattleInformation, &second);
  EXPECT_EQ(config().player2Character, Fighter(second.opponentCharacterIndex));
  EXPECT_TRUE(StageOf(second, config(), config().selectedStage));
  // The last stage index counts within the battle's own list of possible stages, not within
  // config.stages, so the list's size is its limit.
  EXPECT_LT(FightHub::lastStageIndex(), static_cast<int>(second.possibleStagesIndexes.size()));
}

// The player takes the fighter who is the first battle's opponent, so battle 0 is passed over and
// the story opens on battle 1. The fighter has to be set before the battle starts, because the
// choice of opponent depends on it.
TEST_F(StockFlowsTest, TheStorySkipsABattleAgainstThePlayersOwnFighterAndEndsWithCongratulations) {
  const StoryModeInfo& story = FightHub::storyMode();
  const int own = story.groups[0].battles[0].opponentCharacterIndex;
  FightHub::StartStoryMode(0);
  config().player1Character = Fighter(own);
  FightHub::StartStoryModeBattle(0);
  ASSERT_NE(story.currentBattleInformation, nullptr);
  EXPECT_NE(story.currentBattleInformation->opponentCharacterIndex, own);
  EXPECT_EQ(story.currentBattle, 1);

  size_t battles = 0;
  for (const StoryModeGroup& group : story.groups) battles += group.battles.size();
  // Counting from 1 leaves out the skipped battle: with 6 battles in all, the loop wins 5. After
  // the last win, the start call finds no opponent left and leads to the congratulations instead
  // of a fight. The sum works only while the player's fighter is the opponent in exactly one
  // battle.
  for (size_t fought = 1; fought < battles; ++fought) {
    ASSERT_NE(CurrentBattleGUI(), nullptr) << "battle " << fought;
    Decide(true);
    FightHub::StartStoryModeBattle(0);
  }
  EXPECT_EQ(story.defeatedOpponents.size(), battles - 1);
  h.Frame();
  EXPECT_EQ(h.ScreenName(), "StoryModeCongratulationsScreen");
  // The page stays up for about 5 s, then the fade to the main menu needs its own time.
  h.RunFor(5.05);
  h.RunFor(config().gameGUI.defaultFadeDuration);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen") << "the page moves on by itself";
}

TEST_F(StockFlowsTest, GivingUpAStoryShowsGameOverThenTheMainMenu) {
  FightHub::StartStoryMode(0);
  config().player1Character = Fighter(0);
  FightHub::StartStoryModeBattle(0);
  Decide(false);
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  ASSERT_NE(Continue(), nullptr);
  Continue()->GoToGameOverScreen();
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  EXPECT_EQ(h.ScreenName(), "StoryModeGameOverScreen");
  h.Tap("StoryModeGameOverScreen/Message");
  // One frame lets the tap take effect before the fade is timed.
  h.Frame();
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen") << "a tap skips the page";
}

// Opens the fighter choice in a mode, as the mode's start would.
void OpenSelection(GameHarness& h, GameMode mode) {
  FightHub::gameMode() = mode;
  FightHub::StartCharacterSelectionScreen(0);
  h.Frame();
  // A failed ASSERT returns from this helper only, and the calling test runs on. That is why
  // Choose and several tests check the selection screen for null again.
  ASSERT_NE(dynamic_cast<CharacterSelectionScreen*>(h.screen()), nullptr);
}

// Positions of the fighters a fresh installation may choose.
std::vector<int> Unlocked(GlobalInfo& config) {
  // The positions come out in rising order, so callers can take the first, the second or the last
  // and know they differ when there are enough. They count within the selectable characters, the
  // same numbering TrySelectCharacter takes.
  std::vector<int> positions;
  const int count = static_cast<int>(FightHub::GetSelectableCharacters().size());
  for (int i = 0; i < count; ++i) {
    if (config.expAndCoinConfigs.IsCharacterUnlocked(i)) positions.push_back(i);
  }
  return positions;
}

// Returns null when another screen is in front, after recording a failure that names that screen.
// EXPECT is used because ASSERT cannot return from a function that yields a value.
CharacterSelectionScreen* Selection(GameHarness& h) {
  auto* screen = dynamic_cast<CharacterSelectionScreen*>(h.screen());
  EXPECT_NE(screen, nullptr) << "on " << h.ScreenName();
  return screen;
}

// Tries the fighter, as its portrait does, then confirms it with the player's select button.
void Choose(GameHarness& h, int index, int player) {
  CharacterSelectionScreen* screen = Selection(h);
  ASSERT_NE(screen, nullptr);
  // Trying comes first because the select button stays hidden until a fighter has been tried, and
  // the callback confirms whichever fighter was tried last.
  screen->TrySelectCharacter(index, player);
  Node* button = player == 1 ? screen->p1SelectButton : screen->p2SelectButton;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy()) << "an unlocked fighter offers its select button";
  screen->SelectButtonCallback(player);
}

StageSelectionScreen* Stages(GameHarness& h) {
  auto* screen = dynamic_cast<StageSelectionScreen*>(h.screen());
  EXPECT_NE(screen, nullptr) << "on " << h.ScreenName();
  return screen;
}

TEST_F(StockFlowsTest, ChoosingTwoFightersInVersusLeadsToStagesThenTheFight) {
  FightHub::StartPlayerVersusCpu();
  OpenSelection(h, GameMode::VersusMode);
  const std::vector<int> open = Unlocked(config());
  ASSERT_GE(open.size(), 2u);
  // Two different fighters are used so that a mix-up between the players' slots would show in the
  // checks.
  const int mine = open[0], theirs = open[1];
  ASSERT_NE(Selection(h)->p1SelectButton, nullptr);
  EXPECT_FALSE(Selection(h)->p1SelectButton->activeInHierarchy()) << "nothing tried yet";
  Choose(h, mine, 1);
  EXPECT_EQ(config().player1Character, Fighter(mine));
  EXPECT_EQ(FightHub::p1CharacterIndex(), mine);
  EXPECT_EQ(config().player2Character, nullptr) << "player 2's turn";
  Choose(h, theirs, 2);
  EXPECT_EQ(config().player2Character, Fighter(theirs));
  EXPECT_EQ(FightHub::p2CharacterIndex(), theirs);

  // At 60 steps a second, 0.8 s is 48 steps. After 47 the choice must still be up; the single
  // frame that follows is the 48th and lets the change begin.
  h.Frames(47);
  EXPECT_NE(Selection(h), nullptr) << "0.8 s on the fight clock: 48 steps";
  h.Frame();
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  StageSelectionScreen* stages = Stages(h);
  ASSERT_NE(stages, nullptr);
  EXPECT_EQ(stages->stageHoverIndex, 0);
  // The name labels are optional in a template, so they are checked only when present.
  if (stages->nameStage) { EXPECT_EQ(stages->nameStage->text, config().stages[0].stageName); }
  if (stages->namePlayer2) { EXPECT_EQ(stages->namePlayer2->text, Fighter(theirs)->characterName); }
  // The hover starts on stage 0, so pressing stage 2 moves it there and selects nothing. Pressing
  // the stage that is already hovered is what confirms it.
  stages->TrySelectStage(2);
  EXPECT_EQ(stages->stageHoverIndex, 2);
  EXPECT_EQ(config().selectedStage, nullptr) << "the first press only hovers";
  stages->TrySelectStage(2);  // a second press confirms
  EXPECT_EQ(config().selectedStage, &config().stages[2]);
  EXPECT_TRUE(h.Logged("set stage: " + config().stages[2].stageName));
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  EXPECT_NE(CurrentBattleGUI(), nullptr) << "on to the pre-battle screen, or straight into the fight";
}

TEST_F(StockFlowsTest, ConfirmingInLeagueCreatesAndSavesTheLeagueThenShowsTheStandings) {
  OpenSelection(h, GameMode::LeagueMode);
  Choose(h, Unlocked(config()).back(), 1);
  const LeagueMode& league = config().leagueMode;
  EXPECT_TRUE(league.startLeague);
  EXPECT_EQ(league.matchNo, 0);
  // The history already has one entry for each match at the start, before any has been played.
  EXPECT_EQ(league.historyList.size(), static_cast<size_t>(league.totalMatch));
  h.Frame();  // the file is written when the frame commits
  EXPECT_TRUE(std::filesystem::exists(league.ProgressFilePath()));
  // The choice is still in front here, which shows that the standings wait for their delay and do
  // not appear with the save.
  EXPECT_NE(dynamic_cast<CharacterSelectionScreen*>(h.screen()), nullptr);
  h.RunFor(0.55);
  EXPECT_EQ(dynamic_cast<CharacterSelectionScreen*>(h.screen()), nullptr) << "after 0.5 s the standings replace it";
}

TEST_F(StockFlowsTest, ConfirmingInChampionshipDrawsTheBracket) {
  OpenSelection(h, GameMode::ChampionshipMode);
  Choose(h, Unlocked(config()).back(), 1);
  EXPECT_EQ(config().championshipMode.roundNo, 0);
  EXPECT_NE(config().championshipMode.GetOpponentOfPlayerInEachRound(), nullptr);
  // No frame runs between the confirmation and this check, so the bracket has to replace the
  // choice within the select callback itself.
  EXPECT_EQ(dynamic_cast<CharacterSelectionScreen*>(h.screen()), nullptr) << "the bracket board replaces the choice";
}

TEST_F(StockFlowsTest, BackFromTheChoiceGoesWhereTheModeSays) {
  // The league's way back leads to a screen template taken from the config, so the test supplies
  // one with a known name. The config keeps a plain pointer to this local, which therefore has to
  // outlive the loop. The name reported later is that of the template's root node.
  ScreenTemplate leagueMain;
  leagueMain.name = "leaderBoardMainScreen";
  leagueMain.screenClass = "GameScreen";
  leagueMain.root.name = "LeagueMain";
  config().gameGUI.leaderBoardMainScreen = &leagueMain;
  const std::pair<GameMode, const char*> cases[] = {
      {GameMode::LeagueMode, "LeagueMain"},     {GameMode::VersusMode, "MainMenuScreen"},
      {GameMode::ChampionshipMode, "MainMenuScreen"}, {GameMode::StoryMode, "MainMenuScreen"},
      {GameMode::TrainingRoom, "MainMenuScreen"},
  };
  for (const auto& [mode, screen] : cases) {
    SCOPED_TRACE(screen);
    OpenSelection(h, mode);
    ASSERT_NE(Selection(h), nullptr);
    Selection(h)->GoToPreviousScreen();
    h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
    EXPECT_EQ(h.ScreenName(), screen);
    // Going back must leave the mode as it was, even when the main menu is shown.
    EXPECT_EQ(FightHub::gameMode(), mode);
  }
}

TEST_F(StockFlowsTest, ALockedFighterOffersNoSelectButton) {
  OpenSelection(h, GameMode::VersusMode);
  const auto fighters = FightHub::GetSelectableCharacters();
  // Stays -1 if every fighter is unlocked; otherwise the loop leaves the last locked position
  // here.
  int locked = -1;
  for (int i = 0; i < static_cast<int>(fighters.size()); ++i) {
    if (!config().expAndCoinConfigs.IsCharacterUnlocked(i)) locked = i;
  }
  ASSERT_GE(locked, 0) << "the asset locks some fighters";
  CharacterSelectionScreen* screen = Selection(h);
  ASSERT_NE(screen, nullptr);
  screen->TrySelectCharacter(locked, 1);
  EXPECT_FALSE(screen->p1SelectButton->activeInHierarchy());
  EXPECT_FALSE(screen->p1PreChoosing);
  // Calling the callback directly goes around the hidden button and proves that it confirms
  // nothing when no fighter is held as a pre-choice.
  screen->SelectButtonCallback(1);
  EXPECT_EQ(config().player1Character, nullptr);
}

TEST_F(StockFlowsTest, TrainingGoesThroughTheStagesAndItsFightEndsOnTheMainMenu) {
  FightHub::StartTrainingMode();
  // The mode's own start opens the fighter choice behind a fade, so OpenSelection is not used
  // here.
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  Choose(h, Unlocked(config())[0], 1);
  Choose(h, Unlocked(config())[1], 2);
  // The same 48 steps as in versus pass between the second pick and the change to the stages.
  h.Frames(48);
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  ASSERT_NE(Stages(h), nullptr);
  // Confirms the stage under the hover in one call, without the two presses on a stage.
  Stages(h)->SelectStageButtonCallback();
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  ASSERT_NE(CurrentBattleGUI(), nullptr);
  EXPECT_FALSE(FightHub::GetCPU(2));
  Decide(true);
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
}

TEST_F(StockFlowsTest, ThePauseWarningFollowsTheModeAndTheStoredLanguage) {
  SetFighters(0, 1);
  for (GameMode mode : {GameMode::VersusMode, GameMode::LeagueMode}) {
    FightHub::gameMode() = mode;
    StartFight();
    CurrentBattleGUI()->PauseButtonCallback();
    h.Frame();
    ASSERT_EQ(h.ScreenName(), "PauseScreen");
    const LanguageOptions& language = config().languages[static_cast<size_t>(config().selectedLanguageIndex)];
    // The label shows the text with its line breaks converted, so the expected warning goes
    // through the same conversion.
    const std::string expected = ReplaceLineBreaks(mode == GameMode::LeagueMode ? language.exitLeagueWarning
                                                                                : language.backToMainMenuWarning);
    EXPECT_EQ(h.Label("PauseScreen/QuitWarning"), expected);
    FightHub::PauseGame(false);
    h.Frame();
    EXPECT_EQ(h.screen(), nullptr) << "resuming closes the pause screen";
    // The fight is ended inside the loop so that the next mode starts a new one rather than
    // continuing under a changed mode.
    FightHub::EndGame();
    h.Frame();
  }
}

}  // namespace
}  // namespace brawlnova::testing
