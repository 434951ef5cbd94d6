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

  FightHub::alreadyGetCoin() = true;
  FightHub::StartStoryModeBattle(0);
  EXPECT_FALSE(FightHub::alreadyGetCoin());
  EXPECT_EQ(story.currentBattleInformation, &first);
  EXPECT_EQ(config().player2Character, Fighter(first.opponentCharacterIndex));
  EXPECT_EQ(FightHub::p2CharacterIndex(), first.opponentCharacterIndex);
  EXPECT_TRUE(StageOf(first, config(), config().selectedStage));
  const StageOptions* stage = config().selectedStage;
  const int stagePosition = FightHub::lastStageIndex();

  Decide(false);
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  EXPECT_EQ(h.ScreenName(), "StoryModeContinueScreen");
  for (int retry = 0; retry < 5; ++retry) {  // a retry is always fought where the defeat was
    ASSERT_NE(Continue(), nullptr);
    Continue()->RepeatBattle();
    h.RunFor(config().gameGUI.defaultFadeDuration / 2 + 0.05);
    ASSERT_NE(CurrentBattleGUI(), nullptr);
    EXPECT_EQ(story.currentBattleInformation, &first);
    EXPECT_EQ(config().selectedStage, stage);
    EXPECT_EQ(FightHub::lastStageIndex(), stagePosition);
    Decide(false);
    h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  }
  ASSERT_NE(Continue(), nullptr);
  Continue()->RepeatBattle();
  h.RunFor(config().gameGUI.defaultFadeDuration / 2 + 0.05);
  Decide(true);
  EXPECT_EQ(story.defeatedOpponents, std::vector<int>{first.opponentCharacterIndex});
  EXPECT_GT(config().playerExperience.latestEarnedExperience, 0);

  FightHub::StartStoryModeBattle(0);  // the result screen's Continue
  const StoryModeBattle& second = story.groups[0].battles[1];
  EXPECT_EQ(story.currentBattleInformation, &second);
  EXPECT_EQ(config().player2Character, Fighter(second.opponentCharacterIndex));
  EXPECT_TRUE(StageOf(second, config(), config().selectedStage));
  EXPECT_LT(FightHub::lastStageIndex(), static_cast<int>(second.possibleStagesIndexes.size()));
}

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
  for (size_t fought = 1; fought < battles; ++fought) {
    ASSERT_NE(CurrentBattleGUI(), nullptr) << "battle " << fought;
    Decide(true);
    FightHub::StartStoryModeBattle(0);
  }
  EXPECT_EQ(story.defeatedOpponents.size(), battles - 1);
  h.Frame();
  EXPECT_EQ(h.ScreenName(), "StoryModeCongratulationsScreen");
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
  h.Frame();
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen") << "a tap skips the page";
}

// Opens the fighter choice in a mode, as the mode's start would.
void OpenSelection(GameHarness& h, GameMode mode) {
  FightHub::gameMode() = mode;
  FightHub::StartCharacterSelectionScreen(0);
  h.Frame();
  ASSERT_EQ(h.ScreenName(), "CharacterSelectionScreen");
}

// Positions of the fighters a fresh installation may choose.
std::vector<int> Unlocked(GlobalInfo& config) {
  std::vector<int> positions;
  const int count = static_cast<int>(FightHub::GetSelectableCharacters().size());
  for (int i = 0; i < count; ++i) {
    if (config.expAndCoinConfigs.IsCharacterUnlocked(i)) positions.push_back(i);
  }
  return positions;
}

void Choose(GameHarness& h, int index, int player) {
  ASSERT_TRUE(h.Click("CharacterSelectionScreen/AllPanel/Portraits/Portrait" + std::to_string(index)));
  ASSERT_TRUE(h.Click(std::string("CharacterSelectionScreen/AllPanel/P") + std::to_string(player) + "SelectButton"));
}

TEST_F(StockFlowsTest, ChoosingTwoFightersInVersusLeadsToStagesThenTheFight) {
  FightHub::StartPlayerVersusCpu();
  OpenSelection(h, GameMode::VersusMode);
  const std::vector<int> open = Unlocked(config());
  ASSERT_GE(open.size(), 2u);
  const int mine = open[0], theirs = open[1];
  EXPECT_EQ(h.Label("CharacterSelectionScreen/AllPanel/Portraits/Portrait" + std::to_string(mine)),
            Fighter(mine)->characterName);
  EXPECT_FALSE(h.IsActive("CharacterSelectionScreen/AllPanel/P1SelectButton"));
  Choose(h, mine, 1);
  EXPECT_EQ(config().player1Character, Fighter(mine));
  EXPECT_EQ(FightHub::p1CharacterIndex(), mine);
  EXPECT_EQ(config().player2Character, nullptr) << "player 2's turn";
  Choose(h, theirs, 2);
  EXPECT_EQ(config().player2Character, Fighter(theirs));
  EXPECT_EQ(FightHub::p2CharacterIndex(), theirs);

  h.Frames(47);
  EXPECT_EQ(h.ScreenName(), "CharacterSelectionScreen") << "0.8 s on the fight clock: 48 steps";
  h.Frame();
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  ASSERT_EQ(h.ScreenName(), "StageSelectionScreen");
  EXPECT_EQ(h.Label("StageSelectionScreen/StageName"), config().stages[0].stageName);
  EXPECT_EQ(h.Label("StageSelectionScreen/NamePlayer2"), Fighter(theirs)->characterName);
  ASSERT_TRUE(h.Click("StageSelectionScreen/Stages/Stage2"));
  EXPECT_EQ(h.Label("StageSelectionScreen/StageName"), config().stages[2].stageName);
  ASSERT_TRUE(h.Click("StageSelectionScreen/Stages/Stage2"));  // a second press confirms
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
  EXPECT_EQ(league.historyList.size(), static_cast<size_t>(league.totalMatch));
  EXPECT_TRUE(std::filesystem::exists(league.ProgressFilePath()));
  EXPECT_EQ(h.ScreenName(), "CharacterSelectionScreen");
  h.RunFor(0.55);
  EXPECT_NE(h.ScreenName(), "CharacterSelectionScreen") << "after 0.5 s the standings replace the choice";
}

TEST_F(StockFlowsTest, ConfirmingInChampionshipDrawsTheBracket) {
  OpenSelection(h, GameMode::ChampionshipMode);
  Choose(h, Unlocked(config()).back(), 1);
  EXPECT_EQ(config().championshipMode.roundNo, 0);
  EXPECT_NE(config().championshipMode.GetOpponentOfPlayerInEachRound(), nullptr);
  EXPECT_NE(h.ScreenName(), "CharacterSelectionScreen");
}

TEST_F(StockFlowsTest, BackFromTheChoiceGoesWhereTheModeSays) {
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
    ASSERT_TRUE(h.Click("CharacterSelectionScreen/AllPanel/BackButton"));
    h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
    EXPECT_EQ(h.ScreenName(), screen);
    EXPECT_EQ(FightHub::gameMode(), mode);
  }
}

TEST_F(StockFlowsTest, ALockedFighterOffersNoSelectButton) {
  OpenSelection(h, GameMode::VersusMode);
  const auto fighters = FightHub::GetSelectableCharacters();
  int locked = -1;
  for (int i = 0; i < static_cast<int>(fighters.size()); ++i) {
    if (!config().expAndCoinConfigs.IsCharacterUnlocked(i)) locked = i;
  }
  ASSERT_GE(locked, 0) << "the asset locks some fighters";
  ASSERT_TRUE(h.Click("CharacterSelectionScreen/AllPanel/Portraits/Portrait" + std::to_string(locked)));
  EXPECT_FALSE(h.IsActive("CharacterSelectionScreen/AllPanel/P1SelectButton"));
  EXPECT_NE(h.Label("CharacterSelectionScreen/AllPanel/Portraits/Portrait" + std::to_string(locked)).find("locked"),
            std::string::npos);
  EXPECT_EQ(config().player1Character, nullptr);
}

TEST_F(StockFlowsTest, TrainingGoesThroughTheStagesAndItsFightEndsOnTheMainMenu) {
  FightHub::StartTrainingMode();
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  ASSERT_EQ(h.ScreenName(), "CharacterSelectionScreen");
  Choose(h, Unlocked(config())[0], 1);
  Choose(h, Unlocked(config())[1], 2);
  h.Frames(48);
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.05);
  ASSERT_EQ(h.ScreenName(), "StageSelectionScreen");
  ASSERT_TRUE(h.Click("StageSelectionScreen/OkButton"));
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
    const std::string expected = ReplaceLineBreaks(mode == GameMode::LeagueMode ? language.exitLeagueWarning
                                                                                : language.backToMainMenuWarning);
    EXPECT_EQ(h.Label("PauseScreen/QuitWarning"), expected);
    FightHub::PauseGame(false);
    h.Frame();
    EXPECT_EQ(h.screen(), nullptr) << "resuming closes the pause screen";
    FightHub::EndGame();
    h.Frame();
  }
}

}  // namespace
}  // namespace brawlnova::testing
