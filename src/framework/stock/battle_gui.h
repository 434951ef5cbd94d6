#pragma once
#include <functional>
#include <memory>
#include <cstdint>
#include <string>

#include "framework/fight/replay.h"
#include "framework/stock/training_tools.h"

#include "framework/screens/game_screen.h"
#include "framework/stock/arena_view.h"
#include "framework/stock/virtual_joystick.h"

namespace brawlnova {

class FighterInfo;
class Fight;
struct FightSetup;
struct FightState;
struct MoveInfo;
enum class ButtonPress : std::uint8_t;
struct StageOptions;

// The HUD's record of one player: the fighter, its life and won rounds.
struct BattleGUIPlayer {
  FighterInfo* character = nullptr;
  float targetLife = 0;
  float totalLife = 0;
  int wonRounds = 0;
};

// The in-fight screen: it owns the running fight, steps it at the simulation
// rate, draws both life bars, the gauges, the round, the timer, the round and
// victory texts and a side view of the arena, and carries the touch controls.
// It lives beside the current screen (a pause screen can open over it) and is
// destroyed when the hub ends the fight.
class BattleGUI : public GameScreen {
 public:
  BattleGUIPlayer player1;
  BattleGUIPlayer player2;
  bool isRunning = false;
  Node* controllerLayout = nullptr;
  Node* specialMoveButton1 = nullptr;
  Node* specialMoveButton2 = nullptr;
  Node* developerButtons = nullptr;
  // Widgets; each may be missing from the template.
  Image* player1LifeBar = nullptr;
  Image* player2LifeBar = nullptr;
  Image* player1GaugeBar = nullptr;
  Image* player2GaugeBar = nullptr;
  Text* player1Name = nullptr;
  Text* player2Name = nullptr;
  Text* player1Wins = nullptr;
  Text* player2Wins = nullptr;
  Text* roundText = nullptr;
  Text* timerText = nullptr;
  Text* messageText = nullptr;
  ArenaView* arenaView = nullptr;
  // Shown instead of controllerLayout while a replay plays: its state and controls.
  Node* replayControls = nullptr;
  Text* replayStatusText = nullptr;
  Node* keyLegend = nullptr;  // the fight's keys, hidden while a replay plays or the pause screen shows its own
  // Training mode's tools, shown only there.
  Node* trainingTools = nullptr;
  FrameMeter* player1Meter = nullptr;
  FrameMeter* player2Meter = nullptr;
  Text* player1AdvantageText = nullptr;
  Text* player2AdvantageText = nullptr;
  Text* inputHistoryText = nullptr;
  Text* reachText = nullptr;
  Text* dummyText = nullptr;
  // Walks and guards player 1 while it is dragged (see JoystickDirection).
  VirtualJoystick* joystick = nullptr;
  bool showDeveloperButtons = false;
  // A walk or guard key moves the fighter for a burst; the key's repeat extends it,
  // so it feels held on a terminal, which reports no key release.
  float walkBurstSeconds = 0.45f;
  float walkRepeatSeconds = 0.15f;
  float hitShownSeconds = 0.6f;      // a landed hit stays on view this long
  float specialShownSeconds = 1.2f;  // a landed special combo, longer
  // A decided round plays on slowed down for a moment (real seconds, engine time scale).
  float slowMotionSeconds = 1.0f;
  float slowMotionScale = 0.3f;
  // A decided fight stays on view this long (real seconds) before its end is
  // raised: the result, the advert and the next screen come after it.
  float resultHeldSeconds = 2.5f;

  ~BattleGUI() override;
  void OnShow() override;
  void FixedUpdate() override;
  void Update() override;

  // Creates the fight; false (logged) when the setup cannot make one.
  bool StartFight(FightSetup setup);
  Fight* fight() const { return fight_.get(); }

  // Plays a recorded fight instead: no game event is raised and nothing is
  // stored; `onLeave` runs when the player leaves it.
  bool StartReplay(std::unique_ptr<ReplayPlayback> playback, std::function<void()> onLeave);
  bool replaying() const { return playback_ != nullptr; }
  bool replayPaused() const { return replayPaused_; }
  float replaySpeed() const;
  // Replay controls: pause or go on, one step (pausing), slower, faster, leave.
  void ReplayPauseCallback();
  void ReplayStepCallback();
  void ReplaySlowerCallback();
  void ReplayFasterCallback();
  void ReplayLeaveCallback();
  // Training: the dummy's next setting (the T key); a change between the computer
  // and a dummy starts the fight anew.
  void DummyButtonCallback();
  const TrainingTools* training() const { return training_.get(); }
  // The replay of the fight so far, recorded as it is played.
  const ReplayRecorder& recorder() const { return recorder_; }

  // The fight's events: each keeps the HUD's records and raises the game's
  // listeners (GameHooks); a decided fight then takes the afterFight route.
  virtual void OnGameBegin(FighterInfo& p1, FighterInfo& p2, const StageOptions* stage);
  virtual void OnRoundEnd(FighterInfo* winner, FighterInfo* loser);
  // A move's first frame; player is 1 or 2.
  virtual void OnMoveStart(int player, const MoveInfo& move);
  virtual void OnGameEnd(FighterInfo* winner, FighterInfo* loser);

  // Developer shortcuts: the other side (or player 1) loses the round now and
  // concedes every later round of the fight after 3 seconds.
  void PressToWin();
  void PressToLose();

  // Touch controls: hold a direction (0 none, 1 forward, 2 back, 3 guard) until
  // another is chosen, press a button (1 to 8), pause.
  void HoldDirection(int direction);
  void PressButton(int button);
  void PauseButtonCallback();

  // Shows the special-move buttons as player 1's gauge allows.
  void UpdateSpecialMoveButtons();
  // Redraws bars, texts and the side view from the fight.
  void Refresh();
  // Whether the fight is decided and its result is on view, its end not yet raised.
  bool HoldingResult() const { return holding_; }

 private:
  void Concede(int player);
  void Push(int player, const FightInput& input);
  void KnockOut(FighterInfo* fighter, int player);
  void SaveReplay();
  void ReplayInput();
  void ReplayFixedUpdate();
  void ShowReplayStatus();
  void StepOnce();
  void RefreshTraining();
  bool CreateFight(const FightSetup& setup);
  void KeyboardInput();
  void PauseOnResize();
  void KeyBurst(int direction);
  void StepBurst();
  void StepJoystick();
  void NoteHits(const FightState& before, const FightState& after);
  void HoldResult(FighterInfo* winner, FighterInfo* loser);
  void StepResult();
  std::string RoundCall(const FightState& state) const;
  std::string ResultText() const;
  void FillArena(const FightState& state);
  std::string MoveLabel(const MoveInfo& move, ButtonPress button) const;
  std::unique_ptr<Fight> fight_;
  // Player 2's own copy of the fighter when both sides chose the same one.
  std::unique_ptr<FighterInfo> mirror_;
  int concedingPlayer_ = 0;
  int burstDirection_ = 0;
  int burstSteps_ = 0;  // steps the key's direction is still held
  int stickDirection_ = 0;  // the direction the joystick holds
  std::array<int, 2> poseSteps_{};
  std::array<FighterPose, 2> lastPose_{};
  ReplayRecorder recorder_;
  std::unique_ptr<Replay> finishedReplay_;  // the whole fight, saved at game end
  std::unique_ptr<ReplayPlayback> playback_;
  std::unique_ptr<TrainingTools> training_;
  FightSetup trainingSetup_;  // the training fight as it was set up, the dummy on player 2
  std::function<void()> onReplayLeave_;
  bool replayPaused_ = false;
  int replaySpeedIndex_ = 2;  // into the speeds 0.25x, 0.5x, 1x, 2x, 4x
  // The round's banner text, filled once per round and language rather than every frame.
  mutable int filledRound_ = 0;
  mutable const LanguageOptions* filledLanguage_ = nullptr;
  mutable std::string filledRoundText_;
  float replayCredit_ = 0;    // steps owed at the replay's speed
  // The decided fight's result on view: its end, raised once the hold is over.
  std::array<float, 2> seenSize_{};  // the screen's size at the last frame
  bool hiddenForPause_ = false;
  bool holding_ = false;
  float heldSeconds_ = 0;
  float slowMotionLeft_ = 0;
  FighterInfo* heldWinner_ = nullptr;
  FighterInfo* heldLoser_ = nullptr;
};

// Rounds won out of those needed, as filled and open marks ("●○").
std::string RoundMarks(int won, int toWin);

// The HUD of the fight under way, or null.
BattleGUI* CurrentBattleGUI();

// Installs the hub's fight hooks: a started fight shows the battleGUI template
// (a bare HUD when the asset has none) with a fight set up from the hub; ending
// it destroys both.
class Game;
void InstallFightScene(Game& game);

// Shows the battle HUD over nothing and plays the replay on it; false with the
// reason when the replay does not fit this game's configuration.
bool StartReplayViewer(const Replay& replay, std::function<void()> onLeave, std::string& error);
// The same for the replay of the last fight; false with the reason (logged as
// skipped when its file is damaged).
bool WatchLastReplay(std::function<void()> onLeave, std::string& error);
bool HasLastReplay();

}  // namespace brawlnova
