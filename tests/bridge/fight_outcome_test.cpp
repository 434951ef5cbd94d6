/*
 * Plays whole fights through the hub and checks what they leave behind: league and championship
 * progress, saved preferences, experience, advert requests and what the HUD shows. A test picks
 * the fighters and the mode, lets the hub start that mode's battle, has the fight decided for or
 * against player 1, and then reads the results from the config, the hub, the preferences and the
 * log. The hub's state and the config are shared by all steps of a test, so the mode and player 1
 * are set before a league or bracket is made, and that comes before its battle starts. The log
 * keeps growing until it is cleared, so a test that counts lines over several fights clears it
 * before each one.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "bridge_support.h"
#include "framework/fight/fight.h"
#include "framework/game.h"

namespace brawlnova::testing {
namespace {

using FightOutcomeTest = BridgeTest;

// Rounds whose experience was recorded, from the log of the experience record.
int RoundsEarningExperience(const GameHarness& h) {
  // Counts over everything logged since the last ClearLog, so after several fights without a clear
  // the result is their sum.
  const auto& lines = h.LogLines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    // The prefix must stand at the very start: "exp from special: 2 move: 30" begins with "exp "
    // rather than "exp:" and is left out, as is a round's line that says "not counted".
    return line.rfind("exp:", 0) == 0 && line.find(" of round: ") != std::string::npos &&
           line.find("not counted") == std::string::npos;
  }));
}

// Returns a reference to the element inside league.players, so use it before that list changes.
// The tests look it up again at every check, above all after a restart.
const league::PlayerPtr& HumanOf(const LeagueMode& league) {
  auto it = std::find_if(league.players.begin(), league.players.end(), [](const auto& p) { return p->isPlayer; });
  EXPECT_NE(it, league.players.end());
  return *it;
}

TEST_F(FightOutcomeTest, AWonLeagueFightRecordsTheRoundSavesTheFileAndCountsTheWin) {
  config().player1Character = Fighter(0);
  FightHub::gameMode() = GameMode::LeagueMode;
  // The league must exist before its battle starts, since the battle takes player 2 from the
  // league's current match.
  ASSERT_TRUE(config().leagueMode.StartNewLeague({}));
  FightHub::StartLeagueModeBattle();
  CharacterInfo* opponent = FightHub::GetPlayer2();
  // Stops the test here if there is no opponent, because the checks below read its name and index.
  ASSERT_NE(opponent, nullptr);
  EXPECT_EQ(opponent, config().leagueMode.GetOpponetOfCurrentMatch());
  EXPECT_TRUE(h.Logged("Start league"));
  EXPECT_TRUE(h.Logged("Match: 0"));
  EXPECT_TRUE(h.Logged("P1: " + Fighter(0)->characterName));
  EXPECT_TRUE(h.Logged("P2: " + opponent->characterName));
  EXPECT_EQ(FightHub::p2CharacterIndex(), opponent->characterIndex);
  ASSERT_NE(config().selectedStage, nullptr);

  // From here the match is played: matchNo goes from 0 to 1, and the human's win is counted once
  // in the league and once in the running total.
  PlayFight(true);
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(config().leagueMode.matchNo, 1);
  EXPECT_EQ(HumanOf(config().leagueMode)->totalWin, 1);
  EXPECT_EQ(FightHub::wonPlayer(), 1);
  EXPECT_TRUE(FightHub::player1WonLastBattle());
  EXPECT_EQ(FightHub::totalWinsEver(), 1);
  EXPECT_TRUE(h.Logged("League mode calculate exp"));
  EXPECT_EQ(RoundsEarningExperience(h), 2) << "both rounds won by player 1 earn experience";
  EXPECT_GT(config().playerExperience.latestEarnedExperience, 0);

  h.Restart();  // what was saved comes back
  // Loads the config of the restarted game from storage. The checks below call config() and game()
  // afresh instead of keeping references from before the restart.
  config().InitData();
  EXPECT_EQ(config().leagueMode.matchNo, 1);
  EXPECT_EQ(HumanOf(config().leagueMode)->totalWin, 1);
  // The total is checked twice: in the preferences, which shows it was written, and in the hub,
  // which shows it was read back at the start.
  EXPECT_EQ(game().storage->prefs().GetInt("TotalWins"), 1);
  EXPECT_EQ(game().hub.totalWinsEver, 1);
}

TEST_F(FightOutcomeTest, ALostLeagueFightRecordsALossAndLeavesTheWinnerFieldAlone) {
  config().player1Character = Fighter(3);
  FightHub::gameMode() = GameMode::LeagueMode;
  ASSERT_TRUE(config().leagueMode.StartNewLeague({}));
  // 7 stands for neither player, so the check after the fight notices a write of either 1 or 2.
  // Compare the lost championship fight below, which does set the field to 2.
  FightHub::wonPlayer() = 7;
  FightHub::StartLeagueModeBattle();
  PlayFight(false);
  EXPECT_EQ(config().leagueMode.matchNo, 1);
  EXPECT_EQ(HumanOf(config().leagueMode)->totalLose, 1);
  EXPECT_EQ(FightHub::wonPlayer(), 7);
  EXPECT_FALSE(FightHub::player1WonLastBattle());
  // A lost fight adds nothing to the saved total, though it still moves the league on by one match
  // and requests its interstitial.
  EXPECT_EQ(game().storage->prefs().GetInt("TotalWins"), 0);
  EXPECT_EQ(Interstitials(), 1);
}

TEST_F(FightOutcomeTest, StartingTheLeagueBattleTwiceKeepsTheOpponent) {
  config().player1Character = Fighter(0);
  FightHub::gameMode() = GameMode::LeagueMode;
  ASSERT_TRUE(config().leagueMode.StartNewLeague({}));
  FightHub::StartLeagueModeBattle();
  CharacterInfo* first = FightHub::GetPlayer2();
  // Started again with no fight played in between, so the match number stays 0 and the same
  // opponent has to come out, compared by pointer.
  FightHub::StartLeagueModeBattle();
  EXPECT_EQ(config().player2Character, first);
  EXPECT_EQ(config().leagueMode.matchNo, 0);
}

// Sets up a fight of the mode the way its own flow would.
void PrepareMode(BridgeTest& t, GameMode mode, GlobalInfo& config) {
  // Returns void because the ASSERT macros below leave the function with a plain return. The
  // fighters are borrowed from the config, which owns them.
  config.player1Character = config.characters[2].get();
  FightHub::gameMode() = mode;
  // Set before the switch, so that the training room can then take the computer away from player
  // 2.
  FightHub::SetCPU(1, false);
  FightHub::SetCPU(2, true);
  switch (mode) {
    case GameMode::LeagueMode:
      // A new league for each call: a case that follows a played match starts again from the first
      // one.
      ASSERT_TRUE(config.leagueMode.StartNewLeague({}));
      FightHub::StartLeagueModeBattle();
      break;
    case GameMode::ChampionshipMode:
      ASSERT_TRUE(config.championshipMode.InitPlayers());
      FightHub::StartChampionshipBeforeConversationScreen();
      break;
    case GameMode::StoryMode:
      // Overwrites what the previous fight left in the hub, so that the story battle starts as it
      // does after a win, whichever case ran before.
      FightHub::player1WonLastBattle() = true;
      FightHub::StartStoryModeBattle(0);
      break;
    default:
      // Versus and the training room have no flow here that picks an opponent or a stage, so both
      // are set by hand. Fighter 6 differs from player 1's fighter 2.
      if (mode == GameMode::TrainingRoom) FightHub::SetCPU(2, false);
      config.player2Character = config.characters[6].get();
      FightHub::SetStage(&config.stages[1]);
      break;
  }
  (void)t;
}

TEST_F(FightOutcomeTest, EveryFinishedFightRequestsOneInterstitialAndWinsCountInEveryMode) {
  // One row is one fight: the mode, whether player 1 wins it, and whether a round won in that mode
  // earns experience.
  struct Case {
    GameMode mode;
    bool win;
    bool roundsEarnExperience;
  };
  // Each mode is won first and then lost, so the lost row shows that the saved total keeps the
  // value the win gave it.
  const Case cases[] = {
      {GameMode::StoryMode, true, true},        {GameMode::StoryMode, false, true},
      {GameMode::VersusMode, true, true},       {GameMode::VersusMode, false, true},
      {GameMode::LeagueMode, true, true},       {GameMode::LeagueMode, false, true},
      {GameMode::ChampionshipMode, true, true}, {GameMode::ChampionshipMode, false, true},
      {GameMode::TrainingRoom, true, false},    {GameMode::TrainingRoom, false, false},
  };
  // Carried across all rows, as the saved total is: after the ten fights of the table it has gone
  // 1, 1, 2, 2, 3, 3, 4, 4, 5, 5.
  int wins = 0;
  int fights = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << (c.win ? " won" : " lost"));
    PrepareMode(*this, c.mode, config());
    // Emptied for every row, so that the rounds counted below belong to this fight and not to the
    // ones before it.
    h.ClearLog();
    // The story battle is already running when PrepareMode returns, so it just needs deciding; the
    // other modes still have their fight to start, which PlayFight does as well.
    if (c.mode == GameMode::StoryMode) {
      ASSERT_NE(CurrentBattleGUI(), nullptr) << "the story battle starts the fight without a pre-battle screen";
      Decide(c.win);
    } else {
      PlayFight(c.win);
    }
    ++fights;
    wins += c.win ? 1 : 0;
    EXPECT_EQ(Interstitials(), 1) << "one interstitial request per fight";
    EXPECT_EQ(FightHub::player1WonLastBattle(), c.win);
    EXPECT_EQ(game().storage->prefs().GetInt("TotalWins"), wins);
    // Two rounds count for a won fight in a mode that earns experience. A won training fight gives
    // 0, and so does a lost versus fight, since the rounds went to the other side.
    EXPECT_EQ(RoundsEarningExperience(h), c.win && c.roundsEarnExperience ? 2 : 0);
    // Back to the menu, with one frame for the change to take effect, so the next row does not
    // start on top of this fight's result.
    FightHub::StartMainMenuScreen(0);
    h.Frame();
  }
}

TEST_F(FightOutcomeTest, ALostChampionshipFightLeavesTheBracketSoTheRetryMeetsTheSameOpponent) {
  config().player1Character = Fighter(1);
  FightHub::gameMode() = GameMode::ChampionshipMode;
  ASSERT_TRUE(config().championshipMode.InitPlayers());
  FightHub::StartChampionshipBeforeConversationScreen();
  CharacterInfo* opponent = FightHub::GetPlayer2();
  ASSERT_NE(opponent, nullptr);
  // The championship start sets who is human and who is the computer by itself; this test never
  // calls SetCPU.
  EXPECT_FALSE(FightHub::GetCPU(1));
  EXPECT_TRUE(FightHub::GetCPU(2));
  EXPECT_EQ(FightHub::p2CharacterIndex(), opponent->characterIndex);

  PlayFight(false);
  // The loss leaves the round at 0, which is why the retry below finds the same opponent. A league
  // loss, by contrast, moves on to the next match.
  EXPECT_EQ(config().championshipMode.roundNo, 0);
  EXPECT_EQ(FightHub::wonPlayer(), 2);
  EXPECT_FALSE(h.Logged("win championship"));

  FightHub::StartChampionshipBeforeConversationScreen();  // the retry
  EXPECT_EQ(config().player2Character, opponent);
  PlayFight(true);
  EXPECT_EQ(config().championshipMode.roundNo, 1);
  EXPECT_EQ(FightHub::wonPlayer(), 1);
  EXPECT_TRUE(h.Logged("win championship"));
  // The bracket has moved on to round 1, so asking it for the player's opponent now has to give
  // someone else.
  EXPECT_NE(config().championshipMode.GetOpponentOfPlayerInEachRound(), opponent);
}

TEST_F(FightOutcomeTest, VersusFightsSetTheWinnerFieldAndGoToTheResultScreen) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    PrepareMode(*this, GameMode::VersusMode, config());
    // PrepareMode chooses the same two fighters in both passes, so nothing but the outcome differs
    // between them.
    h.ClearLog();
    PlayFight(win);
    EXPECT_EQ(FightHub::wonPlayer(), win ? 1 : 2);
    EXPECT_FALSE(game().screens.fightRunning);
    // The end of a fight slows time down, so this checks that the configured speed is back once
    // the fight is over.
    EXPECT_FLOAT_EQ(h.engine().timeScale(), config().gameSpeed);
  }
}

TEST_F(FightOutcomeTest, BothSidesMayPickTheSameFighter) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    PrepareMode(*this, GameMode::VersusMode, config());
    // Replaces the opponent PrepareMode chose. Both sides now name the same fighter in the config,
    // so the winner can be told by side and not by comparing fighters.
    SetFighters(2, 2);
    PlayFight(win);
    EXPECT_EQ(FightHub::wonPlayer(), win ? 1 : 2);
    EXPECT_EQ(FightHub::player1WonLastBattle(), win);
    EXPECT_EQ(config().player2Character, Fighter(2)) << "the hub keeps the chosen fighter";
  }
}

TEST_F(FightOutcomeTest, GameBeginAppliesStatsPlaysTheStageMusicAndStartsTheHud) {
  SetFighters(4, 9);
  FightHub::SetStage(&config().stages[2]);
  // A leftover from an earlier fight, so that the 0 expected below shows a reset and not merely a
  // value that was never touched.
  config().playerExperience.roundCount = 2;
  StartFight();
  BattleGUI* gui = CurrentBattleGUI();
  EXPECT_TRUE(gui->isRunning);
  EXPECT_EQ(gui->player1.character, Fighter(4));
  EXPECT_EQ(gui->player2.character, Fighter(9));
  EXPECT_FLOAT_EQ(gui->player1.totalLife, static_cast<float>(Fighter(4)->lifePoints));
  EXPECT_FLOAT_EQ(gui->player2.targetLife, static_cast<float>(Fighter(9)->lifePoints));
  EXPECT_EQ(game().screens.audio.music, config().stages[2].music);
  EXPECT_EQ(config().playerExperience.roundCount, 0) << "the fight's experience counters start afresh";
  const auto& lines = h.LogLines();
  const auto p1 = std::find(lines.begin(), lines.end(), "p1 apply stats");
  const auto p2 = std::find(lines.begin(), lines.end(), "p2 apply stats");
  // Both lines must be found before their places are compared: a missing p2 line would give end(),
  // and p1 < end() would pass without showing any order.
  ASSERT_NE(p1, lines.end());
  ASSERT_NE(p2, lines.end());
  EXPECT_LT(p1, p2);
  EXPECT_TRUE(h.IsActive("BattleGUI/DeveloperButtons/WinButton"));
}

// The move names of player 1's first move set right after game begin.
std::vector<std::string> MoveNames(const CharacterInfo& fighter) {
  std::vector<std::string> names;
  // Keeps the order of the moves, so comparing two lists of names also checks where the combos
  // were put and that none comes twice.
  for (const MoveInfo& move : fighter.moves[0].attackMoves) names.push_back(move.moveName);
  return names;
}

TEST_F(FightOutcomeTest, AHumanPlayersCombosAreAddedOnceAndAComputerPlayerGetsNone) {
  const ComboShopManager& shop = config().comboShopManager;
  // The numbers are places in the shop's two lists: 1 picks combos1[1] and 0 picks combos2[0], the
  // same entries that are expected further down.
  Fighter(0)->SetFirstCombo(1);
  Fighter(0)->SetSecondCombo(0);
  std::vector<std::string> configured;
  // The fighter's moves without any bought combo, taken once before the first fight as the base
  // for every pass.
  for (const MoveInfo& move : Fighter(0)->moves[0].configuredAttackMoves) configured.push_back(move.moveName);
  // Human, computer, human. With n configured moves the list has to be n + 2, n and n + 2 long:
  // the second pass shows the combos are taken out again, the third that they do not pile up.
  for (bool cpu : {false, true, false}) {
    SCOPED_TRACE(cpu ? "computer" : "human");
    SetFighters(0, 1);
    FightHub::SetCPU(1, cpu);
    StartFight();
    std::vector<std::string> expected = configured;
    if (!cpu) {
      expected.push_back(shop.combos1[1].move.moveName);
      expected.push_back(shop.combos2[0].move.moveName);
    }
    EXPECT_EQ(MoveNames(*Fighter(0)), expected);
    FightHub::EndGame();
    h.Frame();
  }
}

// Player 1 plays its two combos and wins: each is logged and counted, and the
// fight's experience gets the combo part on top of the rounds' average.
TEST_F(FightOutcomeTest, PlayerOnesCombosAreLoggedCountedAndEarnExperience) {
  config().player1Character = Fighter(0);
  FightHub::gameMode() = GameMode::LeagueMode;
  ASSERT_TRUE(config().leagueMode.StartNewLeague({}));
  FightHub::StartLeagueModeBattle();
  StartFight();
  BattleGUI* gui = CurrentBattleGUI();
  // Waits until the round's introduction is over, for at most 600 frames, before any button is
  // pressed.
  for (int i = 0; i < 600 && gui->fight()->State().phase != FightPhase::Fighting; ++i) h.Frame();
  CharacterInfo* p1 = AsCharacter(gui->player1.character);
  ASSERT_TRUE(p1->firstCombo && p1->secondCombo);
  // Button 6 plays the first combo and 7 the second. The pairs hold copies of the moves.
  for (const auto& [button, combo] : {std::pair{6, *p1->firstCombo}, std::pair{7, *p1->secondCombo}}) {
    const std::string line = "move : " + combo.moveName;
    // One press may come while the fighter cannot start a move, so it is repeated each frame until
    // the move is logged, for at most 300 frames. The gauge is refilled before every press so that
    // it is never what holds the combo back.
    for (int i = 0; i < 300 && !h.Logged(line); ++i) {
      p1->currentGaugePoints = static_cast<float>(p1->maxGaugePoints);
      gui->PressButton(button);
      h.Frame();
    }
    EXPECT_TRUE(h.Logged(line));
  }
  EXPECT_EQ(config().playerExperience.specialMoveCount, 2);
  EXPECT_TRUE(h.Logged("increase special move count: 2"));

  // Drops the lines logged while the combos were played, so the sum below is taken from what
  // deciding the fight logs.
  h.ClearLog();
  Decide(true);
  EXPECT_TRUE(h.Logged("exp from special: 2 move: 30"));
  // The rounds' part from their own log lines ("exp:N from life: …").
  double sum = 0;
  int rounds = 0;
  for (const std::string& line : h.LogLines()) {
    if (line.rfind("exp:", 0) != 0 || line.find("not counted") != std::string::npos) continue;
    // "exp:" is four characters long; stoi then reads the number and stops at the text behind it,
    // so "exp:45 from life" gives 45.
    sum += std::stoi(line.substr(4));
    ++rounds;
  }
  // The average below divides by this count.
  ASSERT_GT(rounds, 0);
  const int bonus = config().expAndCoinConfigs.GetExpBonusOfCurrentDifficulty();
  // Worked through with two rounds of 41 and 50 and a bonus of 10 percent: 91 / 2 + 30 = 75.5,
  // floored to 75; the bonus is 7.5, cut to 7; 82 is earned. The two roundings are separate, so
  // merging them can change the result by one.
  const double base = std::floor(sum / rounds + 30);
  EXPECT_EQ(config().playerExperience.latestEarnedExperience,
            static_cast<int>(base + static_cast<int>(bonus / 100.0 * base)));
}

TEST_F(FightOutcomeTest, MovesOfAComputerPlayerOneAreNeitherLoggedNorCounted) {
  SetFighters(0, 1);
  FightHub::SetCPU(1, true);
  StartFight();
  bool attacked = false;
  // Up to 480 frames, ending early if the fight goes away. The HUD is fetched anew after each
  // frame because that frame may have closed it.
  for (int i = 0; i < 60 * 8 && CurrentBattleGUI(); ++i) {
    h.Frame();
    if (BattleGUI* gui = CurrentBattleGUI()) attacked |= gui->fight()->State().fighters[0].move != nullptr;
  }
  // Without a move seen for player 1, the two checks below would pass without testing anything.
  ASSERT_TRUE(attacked) << "the computer played no move for player 1";
  const auto& lines = h.LogLines();
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("move : ", 0) == 0; }));
  EXPECT_EQ(config().playerExperience.specialMoveCount, 0);
}

TEST_F(FightOutcomeTest, SpecialMoveButtonsFollowPlayerOnesGauge) {
  SetFighters(0, 1);
  StartFight();
  BattleGUI* gui = CurrentBattleGUI();
  ASSERT_NE(gui->specialMoveButton1, nullptr);
  ASSERT_NE(gui->specialMoveButton2, nullptr);
  FighterInfo* p1 = gui->player1.character;
  // One call of the button rule: the gauge and its maximum going in, and which buttons have to be
  // showing afterwards.
  struct Step {
    int max;
    float gauge;
    bool button1, button2;
  };
  // One frame of the rule per step, in order.
  const Step steps[] = {
      {100, 0, false, false},  {100, 49.5f, false, false}, {100, 50, true, false}, {100, 99, true, false},
      {100, 100, true, true},  {100, 20, false, true},     {100, 30, false, true}, {100, 50, true, true},
      {100, 50, true, false},  {100, 100, true, true},     {100, 60, true, false}, {99, 49, true, false},
      {99, 48.9f, false, false},
  };
  int i = 0;
  // The buttons keep their state from step to step, so the order matters. At half the gauge the
  // first button shows; at full both do. The second then stays through 20 and 30, while the first
  // is hidden, and through the 50 that brings the first back, and goes at the next 50. With a
  // maximum of 99, 49 already counts as half.
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "step " << i++ << " gauge " << s.gauge << " of " << s.max);
    p1->maxGaugePoints = s.max;
    p1->currentGaugePoints = s.gauge;
    // Called directly, with no frame in between, so the running fight cannot change the gauge that
    // was just set.
    gui->UpdateSpecialMoveButtons();
    EXPECT_EQ(gui->specialMoveButton1->activeSelf(), s.button1);
    EXPECT_EQ(gui->specialMoveButton2->activeSelf(), s.button2);
  }
}

TEST_F(FightOutcomeTest, TheHudDrawsBarsTimerRoundAndTheArenaFromTheFight) {
  SetFighters(0, 1);
  StartFight();
  // Long enough to get past the round's introduction, during which the round label is still empty.
  h.RunFor(1.5);
  BattleGUI* gui = CurrentBattleGUI();
  ASSERT_NE(gui->fight(), nullptr);
  // Taken by value, so all checks up to the click compare the HUD with one moment of the fight.
  const FightState state = gui->fight()->State();
  EXPECT_EQ(h.Label("BattleGUI/Timer"), std::to_string(state.timerSeconds));
  EXPECT_EQ(h.Label("BattleGUI/Round"), "Round 1");
  EXPECT_EQ(h.Label("BattleGUI/Player1Name"), Fighter(0)->characterName);
  ASSERT_NE(gui->arenaView, nullptr);
  for (int i = 0; i < 2; ++i) {
    const ArenaFighter& shown = gui->arenaView->fighters[static_cast<size_t>(i)];
    // The arena view holds positions as a share of the stage: a fighter at 3 on a stage 12 wide is
    // shown at 0.25.
    EXPECT_FLOAT_EQ(shown.x, state.fighters[i].x / state.stageWidth);
    EXPECT_EQ(shown.facing, state.fighters[i].facing);
  }
  EXPECT_LT(gui->arenaView->fighters[0].x, gui->arenaView->fighters[1].x);
  EXPECT_EQ(gui->arenaView->fighters[0].facing, 1) << "the fighters face each other";
  EXPECT_EQ(gui->arenaView->fighters[1].facing, -1);
  ASSERT_NE(gui->player2LifeBar, nullptr);
  EXPECT_FLOAT_EQ(gui->player2LifeBar->fillAmount, state.fighters[1].life / state.fighters[1].lifePoints);

  ASSERT_TRUE(h.Click("BattleGUI/DeveloperButtons/WinButton"));
  for (int i = 0; i < 600 && !gui->fight()->IsOver(); ++i) {
    h.Frame();
    if (!CurrentBattleGUI()) break;
  }
  ASSERT_TRUE(gui->fight()->IsOver());
  // The knock-out is called, then the result stays on view: no advert, no next
  // screen for 2 seconds of real time, though the fight slows down meanwhile.
  EXPECT_EQ(h.Label("BattleGUI/Message").rfind("K.O.", 0), 0u) << h.Label("BattleGUI/Message");
  EXPECT_LT(h.engine().timeScale(), config().gameSpeed) << "slow motion";
  h.RunFor(2.0);
  EXPECT_EQ(CurrentBattleGUI(), gui);
  EXPECT_TRUE(gui->isRunning);
  EXPECT_FALSE(h.Logged("game ends: showing an interstitial"));
  EXPECT_EQ(h.Label("BattleGUI/Message"), "You win!") << "the winner's side is told";
  EXPECT_EQ(gui->arenaView->fighters[0].pose, FighterPose::Victory);
  EXPECT_EQ(gui->arenaView->fighters[1].pose, FighterPose::Down);
  // Three seconds after the knock-out in all, which is past the two for which the result stays up,
  // so the advert has been requested and time runs at its normal speed again.
  h.RunFor(1.0);
  EXPECT_TRUE(h.Logged("game ends: showing an interstitial"));
  EXPECT_FLOAT_EQ(h.engine().timeScale(), config().gameSpeed);
}

TEST_F(FightOutcomeTest, TheRoundIsCalledOnceAndAPauseOrAResizeHidesTheHudsControls) {
  SetFighters(0, 1);
  StartFight();
  // Short enough to still be inside the introduction; the ASSERT on the phase makes sure of it
  // before the labels are read.
  h.RunFor(0.3);
  BattleGUI* gui = CurrentBattleGUI();
  ASSERT_NE(gui, nullptr);
  ASSERT_EQ(gui->fight()->State().phase, FightPhase::RoundIntro);
  // While the round is introduced its call is the message alone; the HUD's label names it after.
  EXPECT_EQ(h.Label("BattleGUI/Message"), "Round 1");
  EXPECT_EQ(h.Label("BattleGUI/Round"), "");
  h.RunFor(1.0);
  EXPECT_EQ(h.Label("BattleGUI/Message"), "Fight!");
  EXPECT_EQ(h.Label("BattleGUI/Round"), "Round 1");

  // Paused, the pause screen's legend and buttons are the only ones shown.
  ASSERT_TRUE(h.Click("BattleGUI/PauseButton"));
  h.Frames(2);
  EXPECT_TRUE(FightHub::IsGamePaused());
  EXPECT_FALSE(h.IsActive("BattleGUI/ControllerLayout"));
  EXPECT_FALSE(h.IsActive("BattleGUI/KeyLegend"));
  EXPECT_EQ(h.Label("BattleGUI/Message"), "") << "no call under the pause screen's title";
  FightHub::PauseGame(false);
  h.Frames(2);
  EXPECT_TRUE(h.IsActive("BattleGUI/ControllerLayout"));
  EXPECT_TRUE(h.IsActive("BattleGUI/KeyLegend"));

  // A screen resized under a running fight pauses it: the fight waits for the player.
  const std::int64_t step = gui->fight()->State().step;
  // Halving the width stands for a window resized by hand. Nothing here calls PauseGame, so the
  // pause has to come from the HUD noticing the change.
  h.engine().screenWidth *= 0.5f;
  h.Frames(2);
  EXPECT_TRUE(FightHub::IsGamePaused());
  h.RunFor(1.0);
  // Leaves three steps for the frames in which the change is noticed; a fight still running would
  // go on stepping through the whole second.
  EXPECT_LE(gui->fight()->State().step, step + 3);
}

TEST_F(FightOutcomeTest, ARoundThatRunsOutOfTimeIsCalledTimeOverAndSlowsDown) {
  // Set before the fight starts, so the round is created with it and runs out within the 600
  // frames waited for below.
  config().roundTime = 2;
  SetFighters(0, 1);
  StartFight();
  BattleGUI* gui = CurrentBattleGUI();
  ASSERT_NE(gui, nullptr);
  for (int i = 0; i < 600 && gui->fight()->State().phase != FightPhase::RoundOver; ++i) h.Frame();
  ASSERT_EQ(gui->fight()->State().phase, FightPhase::RoundOver);
  ASSERT_EQ(gui->fight()->Rounds().back().ending, RoundEnding::TimeOver);
  // One more frame lets the HUD show the ending that the fight has just reached.
  h.Frame();
  EXPECT_EQ(h.Label("BattleGUI/Message"), "Time Over");
  EXPECT_LT(h.engine().timeScale(), config().gameSpeed);
  h.RunFor(1.2);
  EXPECT_FLOAT_EQ(h.engine().timeScale(), config().gameSpeed) << "the slow motion is a moment";
}

TEST_F(FightOutcomeTest, AFightWithoutATemplateOrWithoutFightersFailsSafely) {
  // With no fighters chosen, StartGame has to give up: no HUD is left behind, the fight is not
  // marked as running and the reason is logged.
  config().player1Character = nullptr;
  config().player2Character = nullptr;
  FightHub::StartGame(0);
  h.Frame();
  EXPECT_EQ(CurrentBattleGUI(), nullptr);
  EXPECT_FALSE(game().screens.fightRunning);
  const auto& lines = h.LogLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("the fight cannot start: ", 0) == 0; }));
  // The way back to the menu goes through a fade, so the screen is looked at just after the
  // default fade has ended.
  h.RunFor(config().gameGUI.defaultFadeDuration + 0.1);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen") << "never an empty view";
}

TEST_F(FightOutcomeTest, PausingShowsThePauseScreenAndLeavingALeagueMatchCountsItLost) {
  config().player1Character = Fighter(0);
  FightHub::gameMode() = GameMode::LeagueMode;
  ASSERT_TRUE(config().leagueMode.StartNewLeague({}));
  FightHub::StartLeagueModeBattle();
  StartFight();
  ASSERT_TRUE(h.Click("BattleGUI/PauseButton"));
  h.Frame();
  EXPECT_EQ(h.ScreenName(), "PauseScreen");
  EXPECT_FLOAT_EQ(h.engine().timeScale(), 0);
  // Paused, the fight must stay at this very step for ten frames; after resuming, it has to move
  // beyond it.
  const auto stepBefore = CurrentBattleGUI()->fight()->State().step;
  h.Frames(10);
  EXPECT_EQ(CurrentBattleGUI()->fight()->State().step, stepBefore) << "a paused fight stands still";
  EXPECT_NE(h.Label("PauseScreen/QuitWarning").find("lose this match"), std::string::npos);

  ASSERT_TRUE(h.Click("PauseScreen/ResumeButton"));
  h.Frame();
  EXPECT_EQ(h.screen(), nullptr);
  EXPECT_GT(CurrentBattleGUI()->fight()->State().step, stepBefore);

  // Paused a second time, now to leave: the match counts as played and lost although neither side
  // won the fight.
  ASSERT_TRUE(h.Click("BattleGUI/PauseButton"));
  h.Frame();
  ASSERT_TRUE(h.Click("PauseScreen/MainMenuButton"));
  h.Frame();
  EXPECT_EQ(config().leagueMode.matchNo, 1);
  EXPECT_EQ(HumanOf(config().leagueMode)->totalLose, 1);
  EXPECT_EQ(CurrentBattleGUI(), nullptr);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
  EXPECT_EQ(Interstitials(), 0) << "a fight left unfinished shows no interstitial";
}

}  // namespace
}  // namespace brawlnova::testing
