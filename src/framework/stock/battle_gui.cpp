/*
 * Runs a fight on screen: it builds a Fight from a setup, feeds it key, joystick and button input,
 * and copies its state into the bars, texts and side view. FixedUpdate advances the fight while
 * Update reads input and redraws, and both take a shorter path when playback_ holds a replay.
 * Inputs pass through Push, so the recorder notes them in the order the fight gets them. A decided
 * fight goes from HoldResult through StepResult to FightHub::FireGameEnds, which comes back to
 * OnGameEnd to save the replay and leave. The functions near the end put the HUD on the canvas,
 * take it off again and register it for templates.
 */
#include "framework/stock/battle_gui.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/fight/fight.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "framework/stock/pause_screen.h"
#include "framework/stock/stock_flows.h"
#include "framework/languages/language_options.h"
#include "framework/screens/screen_registry.h"
#include "platform/replay_folder.h"
#include "platform/saturating.h"
#include "platform/text_format.h"
#include "platform/ui/component_binder.h"

namespace brawlnova {

namespace {

// Time from a developer button's first knock-out until FixedUpdate starts knocking the same side
// out in any round being fought.
constexpr float kConcedeDelaySeconds = 3;
// Fight steps per FixedUpdate call. All are powers of two, so adding them up in replayCredit_ is
// exact and a quarter speed reaches 1 on the fourth call without rounding drift.
constexpr float kReplaySpeeds[] = {0.25f, 0.5f, 1, 2, 4};
// Has to equal the length of kReplaySpeeds: ReplayFasterCallback clamps the index with it.
constexpr int kReplaySpeedCount = 5;

// Accepts a null node, so callers need not check for parts a template leaves out, and leaves a
// node alone that is already in the wanted state.
void Show(Node* node, bool shown) {
  if (node && node->activeSelf() != shown) node->SetActive(shown);
}

// A bar's fill from 0 to 1: 30 of 120 gives 0.25. A total of zero or less gives an empty bar
// instead of a division by zero.
float Fraction(float value, float total) { return total > 0 ? std::clamp(value / total, 0.0f, 1.0f) : 0.0f; }

// Seconds turned into fight steps, rounded: 0.25 s at 60 steps a second is 15. The floor of 1
// keeps a very short time from becoming no time at all.
int StepsFor(float seconds, float fps) { return std::max(1, static_cast<int>(std::lround(seconds * fps))); }

// The pose of an attack from the button that plays it: the framework's buttons
// run jab, cross, kick, header, slide tackle, then the two special combos.
FighterPose AttackPose(const MoveInfo& move, ButtonPress button) {
  // Tested before the button, so a move that costs gauge counts as special even when it sits on a
  // punch button.
  if (move.gaugeUsage > 0) return FighterPose::Special;
  switch (button) {
    case ButtonPress::Button3: return FighterPose::Kick;
    case ButtonPress::Button4: return FighterPose::Head;
    case ButtonPress::Button5: return FighterPose::Slide;
    case ButtonPress::Button6:
    case ButtonPress::Button7: return FighterPose::Special;
    // Takes the first two buttons and any value without a case of its own.
    default: return FighterPose::Punch;
  }
}

// A hit this strong, or a special combo, stops the fight longer and bursts bigger.
constexpr int kHeavyDamage = 70;

// The order of the tests is a priority: a fighter without life lies down even if the round was
// given to them, and a winner celebrates whatever action they were in.
FighterPose PoseOf(const FighterState& f, bool wonRound) {
  if (f.life <= 0) return FighterPose::Down;
  if (wonRound) return FighterPose::Victory;
  switch (f.action) {
    case FighterAction::Walking: return FighterPose::Walk;
    case FighterAction::Guarding: return FighterPose::Guard;
    case FighterAction::BlockStun: return FighterPose::Block;
    case FighterAction::HitStun: return FighterPose::Hit;
    // The move can be null while attacking, and a punch then stands in.
    case FighterAction::Attacking: return f.move ? AttackPose(*f.move, f.moveButton) : FighterPose::Punch;
    default: return FighterPose::Stand;
  }
}

}  // namespace

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
BattleGUI::~BattleGUI() = default;

// Has to run before StartFight or StartReplay. It hides the replay and training nodes, which those
// two then turn on as needed; the other way round they would stay hidden.
void BattleGUI::OnShow() {
  GameScreen::OnShow();
  Show(developerButtons, showDeveloperButtons || Prefs().GetInt(kDebugModeKey) != 0);
  Show(specialMoveButton1, false);
  Show(specialMoveButton2, false);
  if (messageText) messageText->text.clear();
  Show(replayControls, false);
  Show(trainingTools, false);
}

bool BattleGUI::StartFight(FightSetup setup) {
  // Both sides may pick the same fighter; a fighter record holds one side's life
  // and gauge, so player 2 fights with a copy for the length of this fight.
  FighterInfo*& second = setup.players[1].character;
  // `second` is a reference into the setup, so replacing it changes the setup itself. The clone is
  // owned by mirror_, which must outlive the fight and any training restart that uses the same
  // pointer.
  if (second && second == setup.players[0].character) {
    mirror_ = second->Clone();
    second = mirror_.get();
  }
  if (FightHub::gameMode() == GameMode::TrainingRoom) {
    // Training fights a dummy on player 2 for as long as the player likes.
    training_ = std::make_unique<TrainingTools>();
    // Player 2 is not run by the computer here: StepOnce pushes the dummy's inputs instead, until
    // DummyButtonCallback switches to the computer mode.
    setup.players[1].isCpu = false;
    setup.roundTime = Fight::kMaxRoundTime;
    setup.roundsToWin = Fight::kMaxRoundsToWin;
    // Copied after the edits above and after any clone, so a restart from DummyButtonCallback
    // starts with the same fighters and the same endless limits.
    trainingSetup_ = setup;
    Show(trainingTools, true);
    Show(keyLegend, false);
  }
  return CreateFight(setup);
}

// Also replaces a running fight when training restarts. On failure fight_ is left null, which the
// other methods test for before they touch it.
bool BattleGUI::CreateFight(const FightSetup& setup) {
  FightEvents events;
  events.onGameBegin = [this](FighterInfo& p1, FighterInfo& p2, const StageOptions* stage) {
    OnGameBegin(p1, p2, stage);
  };
  events.onRoundEnd = [this](FighterInfo* winner, FighterInfo* loser) { OnRoundEnd(winner, loser); };
  events.onMoveStart = [this](int player, const MoveInfo& move) { OnMoveStart(player, move); };
  events.onGameEnd = [this](FighterInfo* winner, FighterInfo* loser) {
    // The fight as it ended, before the game's listeners change the fighters.
    if (fight_ && recorder_.begun()) {
      // StepOnce notes a step only once Step has returned, which is too late for the deciding one.
      // It is noted here, before Finish closes the recording.
      recorder_.AfterStep(*fight_);
      finishedReplay_ = std::make_unique<Replay>(recorder_.Finish(*fight_));
    }
    // The decided fight stays on view a moment; its end is raised after it (StepResult).
    HoldResult(winner, loser);
  };
  std::string error;
  fight_ = Fight::Create(setup, std::move(events), error);
  if (!fight_) {
    Game::Current().log.Write("the fight cannot start: " + error);
    return false;
  }
  return true;
}

void BattleGUI::FixedUpdate() {
  if (!fight_ || fight_->IsOver() || FightHub::IsGamePaused()) return;
  if (playback_) {
    ReplayFixedUpdate();
    return;
  }
  // concedingPlayer_ stays set, so the side that gave up is knocked out again as soon as a later
  // round is being fought, until the whole fight is decided.
  if (concedingPlayer_ != 0 && fight_->State().phase == FightPhase::Fighting) {
    KnockOut(concedingPlayer_ == 1 ? player1.character : player2.character, concedingPlayer_);
  }
  // The joystick comes first because StepBurst falls back on stickDirection_, which should be this
  // step's value. Both push their input before StepOnce, so the coming step already acts on it.
  StepJoystick();
  StepBurst();
  StepOnce();
}

// Moves the dummy on to its next mode. Only a mode for which NextMode returns true needs a new
// fight, since who controls player 2 and how strongly is fixed in the setup a fight is created
// from.
void BattleGUI::DummyButtonCallback() {
  if (!training_ || !fight_ || playback_) return;
  const auto& levels = Config().aiOptions.difficultySettings;
  const bool restart = training_->NextMode(levels);
  if (const LanguageOptions* language = currentLanguage) {
    Game::Current().log.Write("training: " + training_->DummyText(*language, fight_->Setup().fps));
  }
  if (restart) {
    // Works on a copy, so trainingSetup_ keeps player 2 uncontrolled and leaving the computer mode
    // restores the dummy without undoing anything.
    FightSetup setup = trainingSetup_;
    if (training_->mode() == DummyMode::Computer) {
      setup.players[1].isCpu = true;
      if (const AIDifficultySettings* settings = training_->ComputerSettings(levels)) setup.players[1].difficulty = *settings;
    }
    CreateFight(setup);
  }
  RefreshTraining();
}

// One fight step between two snapshots: inputs go in, the fight steps, the recorder or the
// playback takes note, and the snapshots are compared for new hits and for the end of a round.
// Live fights, running replays and the single-step button share it.
void BattleGUI::StepOnce() {
  const FightState before = fight_->State();
  // Kept to recognise afterwards whether the step replaced or removed the fight.
  Fight* fight = fight_.get();
  if (playback_) playback_->BeforeStep(*fight);
  if (training_) {
    // The dummy's inputs take the same way as the player's, so they are recorded too.
    for (const FightInput& input : training_->DummyInputs(*fight)) Push(2, input);
  }
  fight->Step();  // may end the fight and start the next screen
  // Event handlers run inside Step. If one swapped the fight or marked this HUD for destruction,
  // `fight` may point at nothing, so the rest of the step is dropped.
  if (fight_.get() != fight || node().destroying()) return;
  if (playback_) {
    playback_->AfterStep(*fight);
  } else {
    recorder_.AfterStep(*fight);
  }
  if (training_ && training_->AfterStep(*fight)) {
    // The exchange is over: both start the next one at full life and gauge.
    for (int player = 1; player <= 2; ++player) {
      FighterInfo* c = player == 1 ? player1.character : player2.character;
      if (!c) continue;
      // The refill changes the fighters outside the normal inputs, so the recorder is told of it;
      // otherwise a replay would go on with the old life and gauge.
      recorder_.Refill(*fight, player);
      FillLifeAndGauge(*c);
    }
  }
  const FightState after = fight_->State();
  NoteHits(before, after);
  // A decided round plays on in slow motion for a moment (not in a replay, which keeps its own speed).
  if (!playback_ && before.phase == FightPhase::Fighting && after.phase != FightPhase::Fighting &&
      slowMotionSeconds > 0) {
    // Only the step that leaves the Fighting phase gets here, so slow motion starts once per
    // round. StepResult counts it down in real time and puts the speed back.
    slowMotionLeft_ = slowMotionSeconds;
    engine()->SetTimeScale(Config().gameSpeed * slowMotionScale);
  }
}

// Fills the training readouts from the last exchange, and does nothing outside training. It writes
// over the timer and the round marks that Refresh sets for a normal fight.
void BattleGUI::RefreshTraining() {
  if (!training_ || !fight_) return;
  const TrainingTools::Exchange& exchange = training_->exchange();
  if (player1Meter) player1Meter->Show(exchange.frames[0]);
  if (player2Meter) player2Meter->Show(exchange.frames[1]);
  const LanguageOptions* language = currentLanguage;
  if (!language) return;
  // One number serves both sides with opposite signs: an advantage of 3 reads "+3" for player 1
  // and "-3" for player 2, and 0 has no sign. Without a measured advantage the text is empty.
  const auto advantage = [&](int sign) {
    if (!exchange.advantage) return std::string();
    const int frames = sign * *exchange.advantage;
    return ReplaceAll(language->frameAdvantage, "%frames%", (frames > 0 ? "+" : "") + std::to_string(frames));
  };
  if (player1AdvantageText) player1AdvantageText->text = advantage(1);
  if (player2AdvantageText) player2AdvantageText->text = advantage(-1);
  if (inputHistoryText) inputHistoryText->text = ReplaceAll(language->inputHistory, "%inputs%", training_->HistoryText());
  if (dummyText) dummyText->text = training_->DummyText(*language, fight_->Setup().fps);
  if (reachText) reachText->text = training_->ReachText(*fight_, 0) + "\n" + training_->ReachText(*fight_, 1);
  // An endless round: no timer and no round marks.
  if (timerText) timerText->text = "∞";
  if (player1Wins) player1Wins->text.clear();
  if (player2Wins) player2Wins->text.clear();
}

// The one way for inputs into a live fight; fight_ must not be null. Training and the recorder see
// the input first, while the fight is still in the state the input was given in.
void BattleGUI::Push(int player, const FightInput& input) {
  if (training_ && player == 1) training_->PlayerInput(input, *fight_);
  recorder_.Input(*fight_, player, input);
  fight_->PushInput(player, input);
}

// Takes all life from a fighter outside the normal rules. A fighter already at zero is skipped, so
// calling it step after step in FixedUpdate records a single knock-out per round. The recorder is
// told first, since no input would explain the loss.
void BattleGUI::KnockOut(FighterInfo* fighter, int player) {
  if (!fighter || fighter->currentLifePoints <= 0) return;
  if (fight_) recorder_.KnockOut(*fight_, player);
  fighter->currentLifePoints = 0;
}

// Writes the finished recording once: it is dropped afterwards, so a second call finds nothing to
// save. A fight watched as a replay is not saved again.
void BattleGUI::SaveReplay() {
  if (!finishedReplay_ || playback_) return;
  Game& game = Game::Current();
  std::string error;
  const std::filesystem::path file = ReplayFolder(game.dataFolder).Save(EncodeReplay(*finishedReplay_), error);
  finishedReplay_.reset();
  // An empty path after a failed save clears the previous fight's file as well, so HasLastReplay
  // answers no instead of offering an older fight.
  game.hub.lastReplayFile = file.string();
  if (file.empty()) game.log.Write("replay not saved: " + error);
}

// ---- replays ----

bool BattleGUI::StartReplay(std::unique_ptr<ReplayPlayback> playback, std::function<void()> onLeave) {
  playback_ = std::move(playback);
  onReplayLeave_ = std::move(onLeave);
  // A plain pointer for the begin handler; playback_ keeps the object alive.
  ReplayPlayback* p = playback_.get();
  FightEvents events;
  // The replay has handlers of its own that leave out the game's begin, round, move and end hooks,
  // so watching a fight does not set off what playing one does.
  events.onGameBegin = [this, p](FighterInfo& p1, FighterInfo& p2, const StageOptions* stage) {
    // Has to come before the life totals are read below, so that they are the recorded fight's
    // values.
    p->ApplyAtGameBegin();
    player1.character = &p1;
    player2.character = &p2;
    for (BattleGUIPlayer* record : {&player1, &player2}) {
      record->targetLife = record->totalLife = static_cast<float>(record->character->lifePoints);
    }
    if (stage) FightHub::PlayMusic(stage->music);
    isRunning = true;
  };
  // Does not hold the result or fire the game's end: no win is counted, and the last state stays
  // on view until the player leaves.
  events.onGameEnd = [this](FighterInfo*, FighterInfo*) { isRunning = false; };
  std::string error;
  fight_ = Fight::Create(playback_->Setup(), std::move(events), error);
  if (!fight_) {
    Game::Current().log.Write("the replay cannot start: " + error);
    // With playback_ empty the HUD no longer takes the replay paths.
    playback_.reset();
    return false;
  }
  Show(controllerLayout, false);
  Show(developerButtons, false);
  Show(replayControls, true);
  Show(keyLegend, false);
  ShowReplayStatus();
  return true;
}

float BattleGUI::replaySpeed() const { return kReplaySpeeds[replaySpeedIndex_]; }

void BattleGUI::ReplayFixedUpdate() {
  // Steps at the chosen speed: a quarter speed runs one step every fourth call.
  if (replayPaused_ || fight_->IsOver()) return;
  // Credit builds up by the speed and each whole unit buys one step: at 4 a call runs four steps,
  // at 0.5 every second call runs one. The loop tests the fight again each time because a step can
  // end it.
  replayCredit_ += replaySpeed();
  while (replayCredit_ >= 1 && fight_ && !fight_->IsOver()) {
    replayCredit_ -= 1;
    StepOnce();
  }
}

// Replays use the menu keys as player controls. Waiting presses of the four keys are all worked
// off in one frame, so quick taps each count.
void BattleGUI::ReplayInput() {
  MenuInput& input = engine()->menuInput();
  while (input.Take(MenuKey::Confirm)) ReplayPauseCallback();
  while (input.Take(MenuKey::Right)) ReplayStepCallback();
  while (input.Take(MenuKey::Up)) ReplayFasterCallback();
  while (input.Take(MenuKey::Down)) ReplaySlowerCallback();
  for (int button = 1; button <= kActionButtons; ++button) {
    // The action buttons do nothing in a replay, but their presses are taken so that they do not
    // wait in the queue for whatever reads it next.
    while (input.TakeAction(button)) {
    }
  }
  // Comes last because leaving runs a callback that may take this HUD away.
  if (input.Take(MenuKey::Cancel)) ReplayLeaveCallback();
}

void BattleGUI::ReplayPauseCallback() {
  if (!playback_) return;
  replayPaused_ = !replayPaused_;
  // Drops any part step saved up, so a resumed replay starts counting afresh.
  replayCredit_ = 0;
  ShowReplayStatus();
}

void BattleGUI::ReplayStepCallback() {
  if (!playback_ || !fight_) return;
  // Stepping also pauses: otherwise the running replay would move on past the step the player
  // asked to see.
  replayPaused_ = true;
  replayCredit_ = 0;
  if (!fight_->IsOver()) StepOnce();
  ShowReplayStatus();
}

void BattleGUI::ReplaySlowerCallback() {
  if (!playback_) return;
  // Stops at the first entry, so pressing slower at quarter speed changes nothing.
  replaySpeedIndex_ = std::max(0, replaySpeedIndex_ - 1);
  ShowReplayStatus();
}

void BattleGUI::ReplayFasterCallback() {
  if (!playback_) return;
  replaySpeedIndex_ = std::min(kReplaySpeedCount - 1, replaySpeedIndex_ + 1);
  ShowReplayStatus();
}

void BattleGUI::ReplayLeaveCallback() {
  if (!playback_) return;
  // The callback may destroy this HUD: it is taken out first and run last.
  std::function<void()> leave = std::move(onReplayLeave_);
  // A moved-from std::function has no specified content. Emptying it makes sure that a second call
  // does not run the callback again.
  onReplayLeave_ = nullptr;
  if (leave) leave();
}

// Writes the line with speed and step number. An ended fight outranks a pause when the pattern is
// chosen, so the replay reads as over even if the last step was made while paused.
void BattleGUI::ShowReplayStatus() {
  if (!replayStatusText || !playback_ || !fight_) return;
  const LanguageOptions* language = currentLanguage;
  if (!language) return;
  char speed[16];
  // "%g" drops trailing zeros, giving 0.25, 0.5, 1, 2 or 4, which fits well within the 16
  // characters.
  std::snprintf(speed, sizeof speed, "%g", static_cast<double>(replaySpeed()));
  const std::string& pattern = fight_->IsOver() ? language->replayOver
                               : replayPaused_   ? language->replayPaused
                                                 : language->replayPlaying;
  std::string text = ReplaceAll(pattern, "%speed%", speed);
  text = ReplaceAll(text, "%step%", std::to_string(fight_->State().step));
  replayStatusText->text = ReplaceLineBreaks(text);
}

// Remembers who won until StepResult raises the end. Both pointers must stay valid for that time.
// While holding_ is set, the pause button is ignored too.
void BattleGUI::HoldResult(FighterInfo* winner, FighterInfo* loser) {
  holding_ = true;
  heldSeconds_ = 0;
  heldWinner_ = winner;
  heldLoser_ = loser;
}

// Counts the real time of the slow motion and of the result's hold while the fight is
// not paused; once the hold is over the fight's end is raised (advert, next screen).
void BattleGUI::StepResult() {
  if (FightHub::IsGamePaused()) return;
  // Unscaled time, because the slow motion set here would otherwise stretch its own length and the
  // hold.
  const float dt = static_cast<float>(engine()->unscaledDeltaTime());
  if (slowMotionLeft_ > 0) {
    slowMotionLeft_ -= dt;
    // Written in each frame of the slow motion; the frame that brings the rest to zero or below
    // writes the plain game speed. With a game speed of 1 and a scale of 0.5, the engine runs at
    // 0.5 and then at 1.
    engine()->SetTimeScale(Config().gameSpeed * (slowMotionLeft_ > 0 ? slowMotionScale : 1.0f));
  }
  if (!holding_) return;
  heldSeconds_ += dt;
  if (heldSeconds_ < resultHeldSeconds) return;
  // Cleared before the end is raised, so it cannot fire twice, and because the call may start the
  // next screen and leave this HUD behind.
  holding_ = false;
  FightHub::FireGameEnds(heldWinner_, heldLoser_);
}

void BattleGUI::StepBurst() {
  // A key's burst over, the fighter goes back to what the joystick holds.
  if (burstSteps_ > 0 && --burstSteps_ == 0) {
    // With no direction remembered, the next press of the same key starts a full burst and not a
    // repeat.
    burstDirection_ = 0;
    Push(1, FightInput::Hold(static_cast<FightDirection>(stickDirection_)));
  }
  // Counted in fight steps, so a spark keeps its remaining time while the fight is paused.
  if (arenaView && arenaView->hit.stepsLeft > 0) --arenaView->hit.stepsLeft;
}

// The joystick is read every step, so a drag held while the fighters swap sides
// turns from forward to back.
void BattleGUI::StepJoystick() {
  if (!joystick || FightHub::GetCPU(1)) return;
  const int direction = JoystickDirection(joystick->offset(), joystick->deadZone, fight_->State().fighters[0].facing);
  // Only a change is passed on. HoldDirection cancels a key's burst, so sending an unchanged stick
  // at each step would end a burst as soon as it began.
  if (direction == stickDirection_) return;
  stickDirection_ = direction;
  HoldDirection(direction);
}

void BattleGUI::NoteHits(const FightState& before, const FightState& after) {
  if (!arenaView) return;
  // The fight records each hit that lands: who struck, with what, and where on the body.
  const FightHit& landed = after.lastHit;
  // The range test protects the array indexes below. The step number of the last hit tells a new
  // hit from one already shown, since the fight keeps its last hit in later states.
  if (landed.attacker < 1 || landed.attacker > 2 || !landed.move || landed.step == before.lastHit.step) return;
  const MoveInfo& move = *landed.move;
  // Players count from 1 and the arrays from 0: attacker 1 is index 0, and 1 - 0 gives index 1 for
  // the defender.
  const int attacker = landed.attacker - 1;
  // The button that played the move, from the step it was still under way if it is over now.
  const FighterState& striker =
      after.fighters[attacker].move == &move ? after.fighters[attacker] : before.fighters[attacker];
  const FighterState& defender = after.fighters[1 - attacker];
  const FighterPose attack = AttackPose(move, striker.moveButton);
  ArenaHit& hit = arenaView->hit;
  const float width = after.stageWidth > 0 ? after.stageWidth : 1;
  hit.attacker = landed.attacker;
  // From arena units to a share of the stage: a hit at 3 on a stage 12 wide lies at 0.25. The
  // fallback width of 1 above avoids dividing by zero.
  hit.x = std::clamp(landed.x / width, 0.0f, 1.0f);
  hit.height = std::clamp(landed.height, 0.0f, 1.0f);
  hit.blocked = landed.blocked;
  hit.special = attack == FighterPose::Special;
  // Besides special combos and strong moves, the blow that takes the last life gets the big spark,
  // however little damage the move does.
  hit.heavy = hit.special || move.damage >= kHeavyDamage || defender.life <= 0;
  // The side that struck, then the move, so a player sees whose hit it was.
  hit.label = "P" + std::to_string(hit.attacker) + " " + MoveLabel(move, striker.moveButton);
  // The blocked word replaces the whole label, player number included.
  if (hit.blocked && currentLanguage) hit.label = currentLanguage->blocked;
  hit.stepsLeft = StepsFor(hit.special ? specialShownSeconds : hitShownSeconds, fight_->Setup().fps);
}

void BattleGUI::Update() {
  // A replay leaves the frame early: it has no pause screen, no fight keys and no StepResult, so
  // it never raises the fight's end.
  if (playback_) {
    ReplayInput();
    if (!playback_) return;
    ShowReplayStatus();
    Refresh();
    return;
  }
  PauseOnResize();
  KeyboardInput();
  UpdateSpecialMoveButtons();
  Refresh();
  // The pause screen leaves once the fight runs again.
  if (!FightHub::IsGamePaused()) {
    // The cast makes sure that only a pause screen is hidden, and not some other screen that
    // happens to be current.
    if (auto* pause = dynamic_cast<PauseScreen*>(FightHub::currentScreen())) FightHub::HideScreen(pause);
  }
  // The pause screen brings its own legend and buttons: the HUD's step aside meanwhile.
  if (const bool paused = FightHub::IsGamePaused(); paused != hiddenForPause_) {
    // The nodes are switched only when the pause state changes, so other code may show or hide
    // them in between without being overruled in the next frame.
    hiddenForPause_ = paused;
    // isRunning keeps the controls from coming back with the end of a pause when the fight has
    // ended.
    Show(controllerLayout, !paused && isRunning);
    Show(keyLegend, !paused && !training_);
    Show(trainingTools, !paused && training_);
  }
  // Comes last in the frame, since it can raise the fight's end and start another screen.
  StepResult();
}

// A screen being resized (a terminal dragged smaller, too small to show the fight)
// pauses a fight under way, so the fight never goes on where the player cannot follow it.
void BattleGUI::PauseOnResize() {
  const std::array<float, 2> size{engine()->screenWidth, engine()->screenHeight};
  // A width of zero means no size has been seen yet, so the first frame does not count as a
  // resize.
  const bool changed = seenSize_[0] > 0 && size != seenSize_;
  seenSize_ = size;
  if (changed && fight_ && fight_->State().phase != FightPhase::NotStarted) PauseButtonCallback();
}

void BattleGUI::KeyboardInput() {
  // With the computer playing side 1 there is nobody for the keyboard to steer, so the keys stay
  // untouched here.
  if (!fight_ || FightHub::IsGamePaused() || FightHub::GetCPU(1)) return;
  MenuInput& input = engine()->menuInput();
  const int facing = fight_->State().fighters[0].facing;
  // Directions are relative to the opponent: 1 is forward and 2 is back. The right key sends 1
  // when the fighter faces right and 2 when the fighter faces left.
  if (input.Take(MenuKey::Right)) KeyBurst(facing > 0 ? 1 : 2);
  if (input.Take(MenuKey::Left)) KeyBurst(facing > 0 ? 2 : 1);
  if (input.Take(MenuKey::Up)) KeyBurst(3);
  if (input.Take(MenuKey::Down)) HoldDirection(0);
  if (input.Take(MenuKey::Confirm)) PressButton(1);
  // The eighth button plays no move: in training it sets the dummy.
  if (training_) {
    while (input.TakeAction(kActionButtons)) DummyButtonCallback();
  }
  // In training the last button's presses have been taken just above, so this loop finds none of
  // them.
  for (int button = 1; button <= kActionButtons; ++button) {
    while (input.TakeAction(button)) PressButton(button);
  }
  if (input.Take(MenuKey::Cancel)) PauseButtonCallback();
}

// Keys report presses but no release, so a press holds the direction for a set number of steps and
// StepBurst ends it. A repeat never shortens the hold: with 10 steps left and a repeat worth 6, it
// stays at 10.
void BattleGUI::KeyBurst(int direction) {
  const float fps = fight_->Setup().fps;
  // A repeat of the key being held extends its burst; a new key starts a full one.
  burstSteps_ = direction == burstDirection_ && burstSteps_ > 0
                    ? std::max(burstSteps_, StepsFor(walkRepeatSeconds, fps))
                    : StepsFor(walkBurstSeconds, fps);
  // Lets the next press tell a repeat of the same key from a change of direction.
  burstDirection_ = direction;
  Push(1, FightInput::Hold(static_cast<FightDirection>(direction)));
}

void BattleGUI::HoldDirection(int direction) {
  // Templates can bind this as a handler, so it may be called with other numbers or during a
  // replay; both are ignored.
  if (!fight_ || playback_ || direction < 0 || direction > 3) return;
  // A direction held on purpose ends a running burst; otherwise StepBurst would replace it when
  // the burst ran out.
  burstSteps_ = 0;
  burstDirection_ = 0;
  Push(1, FightInput::Hold(static_cast<FightDirection>(direction)));
}

void BattleGUI::PressButton(int button) {
  if (!fight_ || playback_ || button < 1 || button > 8) return;
  // Buttons count from 1 and the enum values from 0, so button 3 becomes value 2.
  Push(1, FightInput::Press(static_cast<ButtonPress>(button - 1)));
}

void BattleGUI::PauseButtonCallback() {
  if (playback_) {
    ReplayPauseCallback();
    return;
  }
  // A decided fight is not paused: its result is on view and its end follows.
  if (FightHub::IsGamePaused() || holding_) return;
  FightHub::PauseGame(true);
  // The request to pause may not take effect, so the pause screen is shown only if the game really
  // is paused.
  if (FightHub::IsGamePaused()) FightHub::ShowScreen(Config().gameGUI.pauseScreen);
}

void BattleGUI::UpdateSpecialMoveButtons() {
  if (!player1.character) return;
  const float g = player1.character->currentGaugePoints;
  const int m = player1.character->maxGaugePoints;
  const bool shown1 = specialMoveButton1 && specialMoveButton1->activeSelf();
  if (g < static_cast<float>(m)) {
    // The half is a whole-number division: a maximum of 101 puts the mark at 50.
    if (g < static_cast<float>(m / 2)) {
      if (shown1) specialMoveButton1->SetActive(false);
    } else if (!shown1) {
      if (specialMoveButton1) specialMoveButton1->SetActive(true);
    } else if (specialMoveButton2 && specialMoveButton2->activeSelf()) {
      // Reached only in a call that finds the first button already on; a call that has to turn the
      // first on leaves the second as it is.
      specialMoveButton2->SetActive(false);
    }
  } else if (g == static_cast<float>(m)) {
    if (specialMoveButton2 && !specialMoveButton2->activeSelf()) specialMoveButton2->SetActive(true);
  }
}

void BattleGUI::PressToWin() {
  if (playback_) return;
  // Ends the current round at once, while Concede takes care of the later rounds after its delay.
  KnockOut(player2.character, 2);
  Concede(2);
}

void BattleGUI::PressToLose() {
  if (playback_) return;
  KnockOut(player1.character, 1);
  Concede(1);
}

void BattleGUI::Concede(int player) {
  // The action keeps the address only to compare it and never follows it. It does not capture this
  // HUD either, as both may be gone when the delay is over.
  Fight* fight = fight_.get();
  // The delayed action finds this HUD again, so a fight ended meanwhile is left alone.
  FightHub::DelayLocalAction(
      [fight, player] {
        BattleGUI* gui = CurrentBattleGUI();
        if (gui && gui->fight() == fight) gui->concedingPlayer_ = player;
      },
      kConcedeDelaySeconds);
}

// Copies one snapshot of the fight into the widgets, so that bars, texts and side view agree
// within a frame. Missing widgets are skipped one by one.
void BattleGUI::Refresh() {
  if (!fight_) return;
  const FightState state = fight_->State();
  BattleGUIPlayer* players[2] = {&player1, &player2};
  Image* lifeBars[2] = {player1LifeBar, player2LifeBar};
  Image* gaugeBars[2] = {player1GaugeBar, player2GaugeBar};
  Text* names[2] = {player1Name, player2Name};
  Text* wins[2] = {player1Wins, player2Wins};
  for (int i = 0; i < 2; ++i) {
    const FighterState& f = state.fighters[i];
    if (lifeBars[i]) lifeBars[i]->SetFill(Fraction(f.life, static_cast<float>(f.lifePoints)));
    if (gaugeBars[i]) gaugeBars[i]->SetFill(Fraction(f.gauge, static_cast<float>(f.maxGauge)));
    if (names[i] && f.character) names[i]->text = f.character->characterName;
    if (wins[i]) wins[i]->text = RoundMarks(f.roundsWon, fight_->Setup().roundsToWin);
    // Kept on the record as well as on screen, because FireGameEnds reads player 1's rounds from
    // here after the fight.
    players[i]->wonRounds = f.roundsWon;
    players[i]->targetLife = f.life;
  }
  if (timerText) timerText->text = std::to_string(state.timerSeconds);
  const LanguageOptions* language = currentLanguage;
  // The round's call shows once, as the message, while the round is introduced;
  // the HUD's round label names the round from "Fight!" on.
  if (roundText && language) roundText->text = state.phase == FightPhase::RoundIntro ? "" : RoundCall(state);
  if (messageText && language) {
    std::string message;
    // Null until a first round has been decided.
    const RoundResult* last = fight_->Rounds().empty() ? nullptr : &fight_->Rounds().back();
    const auto decision = [&] {
      if (!last) return std::string();
      // A round that ran out of time returns here, so it is never called perfect.
      if (last->ending == RoundEnding::TimeOver) return language->timeOver;
      std::string text = language->knockOut;
      // A winner of 0 means nobody won and must be ruled out first, as it would index the arrays
      // at -1. The round is perfect when the winner's remaining life is still the full amount.
      if (last->winner != 0 && last->lifeLeft[last->winner - 1] >= last->lifePoints[last->winner - 1])
        text += "%n%" + language->perfect;
      return text;
    };
    // Training calls no round: its readouts sit where the call would, and the HUD's
    // round label names the round.
    switch (state.phase) {
      case FightPhase::RoundIntro:
        if (!training_) message = RoundCall(state);
        break;
      case FightPhase::Fighting:
        // Steps played so far are the round's length minus what remains. At 60 steps a second the
        // call shows for steps 0 to 59, the round's first second.
        if (!training_ && fight_->RoundSteps() - state.remainingSteps < static_cast<int>(fight_->Setup().fps)) {
          message = language->fight;
        }
        break;
      case FightPhase::RoundOver: message = decision(); break;
      case FightPhase::GameOver:
        // The knock-out (or the time) while the fight slows, then who won.
        message = slowMotionLeft_ > 0 ? decision() : ResultText();
        break;
      default: break;
    }
    // The pause screen's title stands alone over a paused fight.
    if (FightHub::IsGamePaused()) message.clear();
    messageText->text = ReplaceLineBreaks(message);
  }
  FillArena(state);
  // Has to follow the texts above, because in training it replaces the timer and the round marks
  // just written.
  RefreshTraining();
}

// Turns the state into what the side view draws, with positions as shares of the stage width. A
// width of zero is taken as 1 to keep the division valid.
void BattleGUI::FillArena(const FightState& state) {
  if (!arenaView) return;
  const float width = state.stageWidth > 0 ? state.stageWidth : 1;
  arenaView->stageName = fight_->Setup().stage ? fight_->Setup().stage->stageName : "";
  const bool decided = state.phase == FightPhase::RoundOver || state.phase == FightPhase::GameOver;
  // Stays 0 while the round is undecided or when nobody won it, which matches neither player
  // below, so no one strikes the victory pose.
  const int roundWinner = decided && !fight_->Rounds().empty() ? fight_->Rounds().back().winner : 0;
  for (int i = 0; i < 2; ++i) {
    const FighterState& f = state.fighters[i];
    ArenaFighter& shown = arenaView->fighters[static_cast<size_t>(i)];
    shown.x = std::clamp(f.x / width, 0.0f, 1.0f);
    shown.facing = f.facing;
    shown.pose = PoseOf(f, roundWinner == i + 1);
    shown.striking = f.movePhase == MovePhase::Active;
    // A new pose starts its count again, so a walk begins with its first leg position.
    if (shown.pose != lastPose_[static_cast<size_t>(i)]) poseSteps_[static_cast<size_t>(i)] = 0;
    lastPose_[static_cast<size_t>(i)] = shown.pose;
    // The count is read and then raised, so a new pose is shown with 0. It counts refreshes of the
    // HUD and not fight steps.
    shown.step = poseSteps_[static_cast<size_t>(i)]++;
  }
}

// Keeps its last text and builds it again only when the round number or the language object
// changes, since Refresh may ask for it twice a frame.
std::string BattleGUI::RoundCall(const FightState& state) const {
  const LanguageOptions* language = currentLanguage;
  if (!language || state.round <= 0) return "";
  if (state.round != filledRound_ || language != filledLanguage_) {
    filledRound_ = state.round;
    filledLanguage_ = language;
    // The last possible round gets its own call, except in a fight of a single round: there round
    // 1 of 1 is called by its number.
    filledRoundText_ = state.round == fight_->MaxRounds() && state.round > 1
                           ? language->finalRound
                           : ReplaceAll(language->round, "%round%", std::to_string(state.round));
  }
  return filledRoundText_;
}

std::string BattleGUI::ResultText() const {
  const LanguageOptions* language = currentLanguage;
  if (!language) return "";
  FighterInfo* winner = fight_->WinnerCharacter();
  if (!winner) return language->drawnFight;
  // One player against the computer hears about their own fight; otherwise the winner is named.
  if (!FightHub::GetCPU(1) && FightHub::GetCPU(2)) return fight_->Winner() == 1 ? language->wonFight : language->lostFight;
  // Reached when two people play, when the computer plays both sides, and when it plays only side
  // 1.
  return ReplaceAll(language->victory, "%character%", winner->characterName);
}

std::string BattleGUI::MoveLabel(const MoveInfo& move, ButtonPress button) const {
  // The five plain moves go by the language's names; a special combo by its own.
  const LanguageOptions* language = currentLanguage;
  if (!language || AttackPose(move, button) == FighterPose::Special) return move.moveName;
  switch (button) {
    case ButtonPress::Button1: return language->moveJab;
    case ButtonPress::Button2: return language->moveCross;
    case ButtonPress::Button3: return language->moveKick;
    case ButtonPress::Button4: return language->moveHeader;
    case ButtonPress::Button5: return language->moveSlide;
    // Any other button has no name in the language, so the move's own name is used.
    default: return move.moveName;
  }
}

// One mark per round needed, filled for those won: 1 won of 2 gives "●○". Should the wins exceed
// the number needed, the row grows to show them all.
std::string RoundMarks(int won, int toWin) {
  std::string marks;
  for (int i = 0; i < std::max(toWin, won); ++i) marks += i < won ? "●" : "○";
  return marks;
}

void BattleGUI::OnGameBegin(FighterInfo& p1, FighterInfo& p2, const StageOptions* stage) {
  player1.character = &p1;
  player2.character = &p2;
  Raise(Game::Current().hooks.gameBegin, p1, p2, stage);  // the game's stats change the fighters first
  for (BattleGUIPlayer* record : {&player1, &player2}) {
    // Read after the hook, so the life bar's total includes whatever the game's stats have
    // changed.
    record->targetLife = static_cast<float>(record->character->lifePoints);
    record->totalLife = static_cast<float>(record->character->lifePoints);
    record->wonRounds = 0;
  }
  if (stage) FightHub::PlayMusic(stage->music);
  isRunning = true;
  // The recording begins last, so that it starts from the fighters as the hooks left them.
  if (fight_) recorder_.Begin(*fight_, Config(), static_cast<int>(FightHub::gameMode()));
}

void BattleGUI::OnRoundEnd(FighterInfo* winner, FighterInfo* loser) {
  Raise(Game::Current().hooks.roundEnd, winner, loser);
}

void BattleGUI::OnMoveStart(int player, const MoveInfo& move) { Raise(Game::Current().hooks.moveStart, player, move); }

void BattleGUI::OnGameEnd(FighterInfo* winner, FighterInfo* loser) {
  // Saved before the way onward is chosen, so that the next screen can already offer the replay.
  SaveReplay();
  isRunning = false;
  if (controllerLayout) controllerLayout->SetActive(false);
  // A game that sets this hook decides alone where to go after a fight; the main menu is only the
  // default.
  if (const auto& route = Game::Current().hooks.afterFight) {
    route(*this, winner, loser);
  } else {
    FightHub::StartMainMenuScreen();
  }
}

// ---- the fight's scene ----

void FightHub::FireGameEnds(FighterInfo* winner, FighterInfo* loser) {
  Game& game = Game::Current();
  // Listeners hear of the end first, before the win totals and the running flags change.
  Raise(game.hooks.gameEnd, winner, loser);
  // Takes back any slow motion, which would otherwise carry on into the next screen.
  game.engine.SetTimeScale(game.config->gameSpeed);
  game.screens.fightRunning = false;
  game.screens.fightPaused = false;
  // Compares the object and not the fighter's name. When both sides picked the same fighter,
  // player 2 fights as a clone, so a win by player 2 does not count as one for player 1.
  player1WonLastBattle() = winner != nullptr && winner == game.config->player1Character;
  if (BattleGUI* gui = CurrentBattleGUI()) player1RoundsWonLastBattle() = gui->player1.wonRounds;
  if (player1WonLastBattle()) {
    // Stays at the largest value instead of overflowing.
    totalWinsEver() = SaturatedAdd(totalWinsEver(), 1);
    Prefs().SetInt(kTotalWinsKey, totalWinsEver());
  }
  // Looked up once more because the listeners above may have replaced the HUD. It comes last,
  // since OnGameEnd leaves for another screen.
  if (BattleGUI* gui = CurrentBattleGUI()) gui->OnGameEnd(winner, loser);
}

BattleGUI* CurrentBattleGUI() {
  if (!Game::HasCurrent()) return nullptr;
  Node* canvas = Game::Current().screens.canvas;
  Node& root = canvas ? *canvas : Game::Current().engine.sceneRoot();
  for (BattleGUI* gui : root.GetComponentsInChildren<BattleGUI>(true)) {
    // A destroyed HUD can still hang in the tree beside its successor, as when startFight puts a
    // new one in its place, so those on their way out are passed over.
    if (!gui->node().destroying()) return gui;
  }
  return nullptr;
}

namespace {

// The fight's HUD from its template (a bare one without), shown on the canvas.
BattleGUI* AdoptBattleGUI(Game& game) {
  ScreenHub& h = game.screens;
  Component* component = nullptr;
  std::unique_ptr<Node> node;
  if (const ScreenTemplate* hud = game.config->gameGUI.battleGUI) {
    node = GameTemplateRegistry().Instantiate(*hud, game.config->gameGUI.fonts, &component);
  }
  // Null without a template and also when the template builds another class; the bare HUD then
  // takes its place. It has no widgets, which is one reason the methods check their pointers.
  auto* gui = dynamic_cast<BattleGUI*>(component);
  if (!gui) {
    node = std::make_unique<Node>("BattleGUI");
    node->AddComponent<RectTransform>();
    gui = node->AddComponent<BattleGUI>();
  }
  Node* parent = h.canvas && !h.canvas->destroying() ? h.canvas : &game.engine.sceneRoot();
  // The tree owns the node from here on; the returned pointer is only borrowed and ends with the
  // node.
  parent->Adopt(std::move(node));
  return gui;
}

}  // namespace

// Gives the screen hub its two actions for opening and closing the fight. Both hold the game by
// reference, so it must outlive them.
void InstallFightScene(Game& game) {
  ScreenHub& hub = game.screens;
  hub.startFight = [&game] {
    ScreenHub& h = game.screens;
    // The old HUD is marked for destruction before the new one is added, so CurrentBattleGUI finds
    // the new one straight away.
    if (BattleGUI* old = CurrentBattleGUI()) old->node().Destroy();
    BattleGUI* gui = AdoptBattleGUI(game);
    h.fightSceneShown = true;
    gui->OnShow();
    // A single draw seeds the fight through its setup.
    const auto seed = static_cast<std::uint64_t>(game.random.Range(INT_MAX));
    if (!gui->StartFight(FightSetupFromHub(seed))) {
      // Undoes what was set up for the fight, so the hub does not believe that one is on view.
      gui->node().Destroy();
      h.fightSceneShown = false;
      h.fightRunning = false;
      // The screen before the fight is gone: the main menu rather than an empty view.
      if (game.config->gameGUI.mainMenuScreen) FightHub::StartMainMenuScreen();
    }
  };
  hub.endFight = [&game] {
    // The flag is cleared even when no HUD is found.
    game.screens.fightSceneShown = false;
    if (BattleGUI* gui = CurrentBattleGUI()) {
      gui->OnHide();
      gui->node().Destroy();
    }
  };
}

bool StartReplayViewer(const Replay& replay, std::function<void()> onLeave, std::string& error) {
  Game& game = Game::Current();
  // Checked before anything on screen changes: a replay that does not fit the configuration
  // returns here with the current screen still in place.
  std::unique_ptr<ReplayPlayback> playback = ReplayPlayback::Create(replay, *game.config, error);
  if (!playback) return false;
  FightHub::EndGame();
  FightHub::HideScreen(FightHub::currentScreen());
  ScreenHub& h = game.screens;
BattleGUI* gui = AdoptBattleGUI(game);
  // The next screen's start clears the HUD as it clears a fight's.
  h.fightSceneShown = true;
  gui->OnShow();
  if (!gui->StartReplay(std::move(playback), std::move(onLeave))) {
    error = "the replay's fight cannot start";
    // By this point the earlier screen is already hidden, unlike after the first failure above.
    gui->node().Destroy();
    h.fightSceneShown = false;
    return false;
  }
  return true;
}

// The path is empty before any replay is saved and after a save that failed.
bool HasLastReplay() { return Game::HasCurrent() && !Game::Current().hub.lastReplayFile.empty(); }

bool WatchLastReplay(std::function<void()> onLeave, std::string& error) {
  if (!HasLastReplay()) {
    error = "the last fight has no replay";
    return false;
  }
  Replay replay;
  // A file that cannot be read is logged and reported through `error`, and the current screen
  // stays as it is.
  if (!LoadReplayFile(Game::Current().hub.lastReplayFile, replay, error)) {
    Game::Current().log.Write("replay skipped: " + error);
    return false;
  }
  return StartReplayViewer(replay, std::move(onLeave), error);
}

// Ties the names used in templates to the members and handlers here, so renaming one means
// changing the templates as well.
void RegisterBattleGUI(TemplateRegistry& registry) {
  ComponentBinder<ArenaView>(registry, "ArenaView");
  ComponentBinder<FrameMeter>(registry, "FrameMeter")
      .Int("cellCount", &FrameMeter::cellCount, 40, [](const int& count, const PropertyRead&) {
        // An empty string means the value is accepted: 40 passes, while 0 and 201 are refused with
        // this text.
        return count < 1 || count > 200 ? std::string("expected from 1 to 200 cells") : std::string();
      });
  ComponentBinder<VirtualJoystick>(registry, "VirtualJoystick")
      .NodeRef("ring", &VirtualJoystick::ring, kRequired)
      .NodeRef("knob", &VirtualJoystick::knob, kRequired)
      .Float("deadZone", &VirtualJoystick::deadZone, 0.3f, [](const float& share, const PropertyRead&) {
        // 0.3 passes and 1 does not, since a dead zone as large as the whole reach would leave no
        // drag that counts.
        return share < 0 || share >= 1 ? std::string("expected a share of the reach from 0 to below 1") : std::string();
      });
  // Unlike the joystick's ring and knob, none of these fields is marked required, which is why the
  // methods test each widget before using it. The handlers can be called by template buttons at
  // any time, so they check for a replay or a missing fight themselves.
  registry.AddScreenClass<BattleGUI>("BattleGUI", "GameScreen")
      .ComponentField("player1LifeBar", "Image", &BattleGUI::player1LifeBar)
      .ComponentField("player2LifeBar", "Image", &BattleGUI::player2LifeBar)
      .ComponentField("player1GaugeBar", "Image", &BattleGUI::player1GaugeBar)
      .ComponentField("player2GaugeBar", "Image", &BattleGUI::player2GaugeBar)
      .ComponentField("player1Name", "Text", &BattleGUI::player1Name)
      .ComponentField("player2Name", "Text", &BattleGUI::player2Name)
      .ComponentField("player1Wins", "Text", &BattleGUI::player1Wins)
      .ComponentField("player2Wins", "Text", &BattleGUI::player2Wins)
      .ComponentField("roundText", "Text", &BattleGUI::roundText)
      .ComponentField("timerText", "Text", &BattleGUI::timerText)
      .ComponentField("messageText", "Text", &BattleGUI::messageText)
      .ComponentField("arenaView", "ArenaView", &BattleGUI::arenaView)
      .ComponentField("joystick", "VirtualJoystick", &BattleGUI::joystick)
      .ComponentField("replayStatusText", "Text", &BattleGUI::replayStatusText)
      .NodeField("replayControls", &BattleGUI::replayControls)
      .NodeField("keyLegend", &BattleGUI::keyLegend)
      .NodeField("trainingTools", &BattleGUI::trainingTools)
      .ComponentField("player1Meter", "FrameMeter", &BattleGUI::player1Meter)
      .ComponentField("player2Meter", "FrameMeter", &BattleGUI::player2Meter)
      .ComponentField("player1AdvantageText", "Text", &BattleGUI::player1AdvantageText)
      .ComponentField("player2AdvantageText", "Text", &BattleGUI::player2AdvantageText)
      .ComponentField("inputHistoryText", "Text", &BattleGUI::inputHistoryText)
      .ComponentField("reachText", "Text", &BattleGUI::reachText)
      .ComponentField("dummyText", "Text", &BattleGUI::dummyText)
      .NodeField("controllerLayout", &BattleGUI::controllerLayout)
      .NodeField("specialMoveButton1", &BattleGUI::specialMoveButton1)
      .NodeField("specialMoveButton2", &BattleGUI::specialMoveButton2)
      .NodeField("developerButtons", &BattleGUI::developerButtons)
      .Setting("showDeveloperButtons", &BattleGUI::showDeveloperButtons)
      .Setting("walkBurstSeconds", &BattleGUI::walkBurstSeconds)
      .Setting("walkRepeatSeconds", &BattleGUI::walkRepeatSeconds)
      .Setting("hitShownSeconds", &BattleGUI::hitShownSeconds)
      .Setting("specialShownSeconds", &BattleGUI::specialShownSeconds)
      .Setting("slowMotionSeconds", &BattleGUI::slowMotionSeconds)
      .Setting("slowMotionScale", &BattleGUI::slowMotionScale)
      .Setting("resultHeldSeconds", &BattleGUI::resultHeldSeconds)
      .Handler("PressToWin", &BattleGUI::PressToWin)
      .Handler("PressToLose", &BattleGUI::PressToLose)
      .Handler("HoldDirection", &BattleGUI::HoldDirection)
      .Handler("PressButton", &BattleGUI::PressButton)
      .Handler("PauseButtonCallback", &BattleGUI::PauseButtonCallback)
      .Handler("ReplayPauseCallback", &BattleGUI::ReplayPauseCallback)
      .Handler("ReplayStepCallback", &BattleGUI::ReplayStepCallback)
      .Handler("ReplaySlowerCallback", &BattleGUI::ReplaySlowerCallback)
      .Handler("ReplayFasterCallback", &BattleGUI::ReplayFasterCallback)
      .Handler("ReplayLeaveCallback", &BattleGUI::ReplayLeaveCallback)
      .Handler("DummyButtonCallback", &BattleGUI::DummyButtonCallback);
}

}  // namespace brawlnova
