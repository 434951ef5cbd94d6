/*
 * Works out what training mode shows and what the dummy on player 2 does. After each simulation
 * step AfterStep sorts both fighters into frame kinds and gathers them into an exchange, which
 * yields the meters' frames and the frame advantage. DummyInputs turns the current mode into
 * player 2's inputs; one mode reads the exchange that AfterStep keeps, and playback reads the take
 * that PlayerInput stored from player 1. NextMode moves between the modes and clears their
 * progress. The text methods only format this state for the HUD.
 */
#include "framework/stock/training_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/fighter_info.h"
#include "framework/languages/language_options.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

namespace {

// Idle covers every action that FrameKindOf does not map, so "busy" means attacking or stunned.
bool Busy(FrameKind kind) { return kind != FrameKind::Idle; }

// The search resumes after the inserted text, so a replacement that contains the marker is not
// expanded again. The marker must not be empty, or the loop would never end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

std::string Tenths(float value) {
  char text[24];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// An input as the history shows it: an arrow for a direction (relative to the
// opponent: → forward), the key letter of a button.
std::string Glyph(const FightInput& input) {
  if (input.kind == FightInput::Kind::Direction) {
    switch (input.direction) {
      case FightDirection::Forward: return "→";
      case FightDirection::Back: return "←";
      case FightDirection::Guard: return "↑";
      case FightDirection::Neutral: return "·";
    }
  }
  static constexpr const char* kKeys[] = {"U", "I", "J", "O", "K", "L", "P", "8"};
  // The table is indexed by the button's numeric value, so its order must follow ButtonPress. The
  // mask keeps the index within the eight entries.
  return kKeys[static_cast<int>(input.button) & 7];
}

}  // namespace

// The move phase counts only while the fighter is attacking; in stun the action alone decides.
FrameKind FrameKindOf(const FighterState& fighter) {
  switch (fighter.action) {
    case FighterAction::HitStun: return FrameKind::HitStun;
    case FighterAction::BlockStun: return FrameKind::BlockStun;
    case FighterAction::Attacking:
      switch (fighter.movePhase) {
        case MovePhase::StartUp: return FrameKind::StartUp;
        case MovePhase::Active: return FrameKind::Active;
        case MovePhase::Recovery: return FrameKind::Recovery;
        default: return FrameKind::Idle;
      }
    default: return FrameKind::Idle;
  }
}

Color FrameMeter::ColourOf(FrameKind kind) {
  switch (kind) {
    case FrameKind::StartUp: return {0.2f, 0.85f, 0.3f, 1};
    case FrameKind::Active: return {0.95f, 0.2f, 0.2f, 1};
    case FrameKind::Recovery: return {0.25f, 0.45f, 1, 1};
    case FrameKind::HitStun: return {1, 0.85f, 0.1f, 1};
    case FrameKind::BlockStun: return {0.8f, 0.3f, 0.9f, 1};
    default: return {0.5f, 0.5f, 0.5f, 1};
  }
}

// The cells are built on the first call and then reused, so a later change of cellCount has no
// effect. Frames beyond the last cell are not drawn.
void FrameMeter::Show(const std::vector<FrameKind>& frames) {
  if (cells_.empty()) {
    // One filled image per step, side by side across the node.
    const int count = std::max(1, cellCount);
    for (int i = 0; i < count; ++i) {
      Node* cell = node().AddChild("Cell" + std::to_string(i));
      // Both edges come from the index, so neighbouring cells share an edge without a gap: with 4
      // cells, cell 1 spans 0.25 to 0.5.
      const float x0 = static_cast<float>(i) / static_cast<float>(count);
      const float x1 = static_cast<float>(i + 1) / static_cast<float>(count);
      AddRect(*cell, {x0, 0}, {x1, 1}, {0, 0}, {0, 0});
      Image* image = cell->AddComponent<Image>();
      image->type = Image::Type::Filled;
      cells_.push_back(image);
    }
  }
  for (size_t i = 0; i < cells_.size(); ++i) {
    // Cells past the end of a short list are emptied, which wipes what a longer exchange left
    // there.
    const FrameKind kind = i < frames.size() ? frames[i] : FrameKind::Idle;
    cells_[i]->color = ColourOf(kind);
    cells_[i]->SetFill(Busy(kind) ? 1 : 0);
  }
}

// Steps through standing, guarding, guarding after a hit, each computer level, recording and
// playback, then back to standing. The result is true only when the computer takes over or hands
// back; going from one computer level to the next returns false.
bool TrainingTools::NextMode(const std::vector<AIDifficultySettings>& levels) {
  const bool wasComputer = mode_ == DummyMode::Computer;
  // The computer's configured levels, in order of skill.
  std::vector<AIDifficultyLevel> known;
  for (const AIDifficultySettings& s : levels) known.push_back(s.difficultyLevel);
  // std::unique removes only adjacent duplicates and the upper_bound below needs ascending order,
  // so the sort comes first.
  std::sort(known.begin(), known.end());
  known.erase(std::unique(known.begin(), known.end()), known.end());
  switch (mode_) {
    case DummyMode::Stand: mode_ = DummyMode::GuardAll; break;
    case DummyMode::GuardAll: mode_ = DummyMode::GuardAfterFirstHit; break;
    case DummyMode::GuardAfterFirstHit:
      if (known.empty()) {
        mode_ = DummyMode::Record;
      } else {
        mode_ = DummyMode::Computer;
        level_ = known.front();
      }
      break;
    case DummyMode::Computer: {
      // Finds the first level above the current one, even if the current one is not in the list.
      // With levels 1, 3 and 5, level 3 leads to 5, and 5 leads on to recording.
      const auto next = std::upper_bound(known.begin(), known.end(), level_);
      if (next == known.end()) {
        mode_ = DummyMode::Record;
      } else {
        level_ = *next;
      }
      break;
    }
    // Playback is skipped when nothing was recorded.
    case DummyMode::Record: mode_ = recording_.empty() ? DummyMode::Stand : DummyMode::PlayBack; break;
    case DummyMode::PlayBack: mode_ = DummyMode::Stand; break;
  }
  // Entering the recording mode discards the previous take. A start of -1 means that the take's
  // clock is not running yet.
  if (mode_ == DummyMode::Record) {
    recording_.clear();
    recordStart_ = -1;
    recordedSteps_ = 0;
  }
  playStep_ = 0;
  playNext_ = 0;
  dummyGuarding_ = false;
  dummyStarted_ = false;
  return wasComputer != (mode_ == DummyMode::Computer);
}

// The result points into the caller's list and lasts only as long as that list is unchanged; it is
// null when the level is not configured.
const AIDifficultySettings* TrainingTools::ComputerSettings(const std::vector<AIDifficultySettings>& levels) const {
  for (const AIDifficultySettings& s : levels) {
    if (s.difficultyLevel == level_) return &s;
  }
  return nullptr;
}

void TrainingTools::PlayerInput(const FightInput& input, const Fight& fight) {
  // Holding what is already held is no new input (a terminal repeats the key).
  if (!(input.kind == FightInput::Kind::Direction && !history_.empty() && history_.back() == input)) {
    history_.push_back(input);
    if (history_.size() > static_cast<size_t>(kHistoryLength)) history_.pop_front();
  }
  if (mode_ != DummyMode::Record) return;
  // The take's clock starts at its first input, so waiting beforehand is not recorded: with a
  // first input at step 100, one at step 130 is stored with offset 30. Inputs past the time limit
  // are dropped. Repeated directions left out of the history are still recorded.
  const std::int64_t step = fight.State().step;
  if (recordStart_ < 0) recordStart_ = step;
  const int offset = static_cast<int>(step - recordStart_);
  if (offset < static_cast<int>(kRecordSeconds * fight.Setup().fps)) recording_.emplace_back(offset, input);
}

// Call this once per simulation step, as each call moves playback on by one step. A stance is sent
// when it starts or changes rather than on every step.
std::vector<FightInput> TrainingTools::DummyInputs(const Fight& fight) {
  std::vector<FightInput> inputs;
  const FightState state = fight.State();
  // A new round starts with nothing held: the mode's stance is sent again.
  if (state.phase == FightPhase::RoundIntro) dummyStarted_ = false;
  switch (mode_) {
    case DummyMode::Stand:
    case DummyMode::Record:
      if (!dummyStarted_) inputs.push_back(FightInput::Hold(FightDirection::Neutral));
      dummyStarted_ = true;
      // The take's length keeps growing after the last input, up to the limit, so a closing pause
      // is played back too.
      if (mode_ == DummyMode::Record && recordStart_ >= 0) {
        recordedSteps_ = static_cast<int>(std::min<std::int64_t>(state.step - recordStart_,
                                                                 static_cast<std::int64_t>(kRecordSeconds * fight.Setup().fps)));
      }
      break;
    case DummyMode::GuardAll:
      if (!dummyStarted_) inputs.push_back(FightInput::Hold(FightDirection::Guard));
      dummyStarted_ = true;
      break;
    case DummyMode::GuardAfterFirstHit: {
      // AfterStep sets these flags, so the guard goes up on the call after the hit was seen and
      // drops once the exchange closes.
      const bool guard = exchange_.open && exchange_.dummyHit;
      if (!dummyStarted_ || guard != dummyGuarding_) {
        inputs.push_back(FightInput::Hold(guard ? FightDirection::Guard : FightDirection::Neutral));
      }
      dummyStarted_ = true;
      dummyGuarding_ = guard;
      break;
    }
    case DummyMode::Computer: break;
    case DummyMode::PlayBack: {
      if (recording_.empty()) break;
      // The recording again and again, each time from a standing start.
      if (playStep_ == 0) {
        playNext_ = 0;
        inputs.push_back(FightInput::Hold(FightDirection::Neutral));
      }
      // Inputs recorded on the same step are sent together, in their recorded order.
      while (playNext_ < recording_.size() && recording_[playNext_].first <= playStep_) {
        inputs.push_back(recording_[playNext_++].second);
      }
      // The length reaches at least one step past the last input, so that input is always played.
      // Half a second of rest follows before the loop restarts: at 60 fps a take of 90 steps
      // repeats every 120.
      const int length = std::max(recordedSteps_, recording_.back().first + 1);
      playStep_ = playStep_ + 1 >= length + static_cast<int>(fight.Setup().fps / 2) ? 0 : playStep_ + 1;
      break;
    }
  }
  return inputs;
}

// Call this once after each step. It returns true only on the step that closes an exchange, when
// the advantage has just been computed.
bool TrainingTools::AfterStep(const Fight& fight) {
  const FightState state = fight.State();
  std::array<FrameKind, 2> kinds{FrameKindOf(state.fighters[0]), FrameKindOf(state.fighters[1])};
  const bool anyBusy = Busy(kinds[0]) || Busy(kinds[1]);
  // A fighter who gets busy again before the settling time is over continues the same exchange;
  // only the countdown restarts.
  if (anyBusy && (!exchange_.open || exchange_.settled > 0)) {
    if (!exchange_.open) {
      // A new exchange: the meters start over, and a fighter who stays free throughout
      // counts as free from the step before it began.
      exchange_ = Exchange{};
      exchange_.open = true;
      // If only player 2 is busy, from step 100 to 120, player 1 keeps 99 and the advantage is 21,
      // the number of steps player 2 was busy.
      exchange_.lastBusy = {state.step - 1, state.step - 1};
    }
    exchange_.settled = 0;
  }
  if (!exchange_.open) return false;
  if (anyBusy) {
    for (int i = 0; i < 2; ++i) {
      auto& frames = exchange_.frames[static_cast<size_t>(i)];
      // The latest frames of a long exchange.
      if (frames.size() == static_cast<size_t>(kMeterLength)) frames.erase(frames.begin());
      // Both fighters get an entry on each busy step, idle ones included, so the two meters stay
      // aligned step for step.
      frames.push_back(kinds[static_cast<size_t>(i)]);
      if (Busy(kinds[static_cast<size_t>(i)])) exchange_.lastBusy[static_cast<size_t>(i)] = state.step;
    }
    // A blocked attack counts as a hit here, as block stun sets the flag too.
    if (kinds[1] == FrameKind::HitStun || kinds[1] == FrameKind::BlockStun) exchange_.dummyHit = true;
    return false;
  }
  if (++exchange_.settled < kSettleSteps) return false;
  // Both free for a while: the exchange is over. Player 1 is ahead by the steps
  // player 2 stayed busy after it.
  exchange_.open = false;
  exchange_.settled = 0;
  // Last busy at step 130 for player 1 and 134 for player 2 gives +4; a negative value means that
  // player 2 was free first.
  exchange_.advantage = static_cast<int>(exchange_.lastBusy[1] - exchange_.lastBusy[0]);
  return true;
}

std::string TrainingTools::HistoryText() const {
  std::string text;
  for (const FightInput& input : history_) {
    if (!text.empty()) text += " ";
    text += Glyph(input);
  }
  return text;
}

std::string TrainingTools::DummyText(const LanguageOptions& language, float fps) const {
  std::string setting;
  switch (mode_) {
    case DummyMode::Stand: setting = language.dummyStand; break;
    case DummyMode::GuardAll: setting = language.dummyGuardAll; break;
    case DummyMode::GuardAfterFirstHit: setting = language.dummyGuardAfterHit; break;
    case DummyMode::Computer:
      // Levels count from 0 in the code and are shown from 1.
      setting = ReplaceAll(language.dummyComputer, "%level%", std::to_string(static_cast<int>(level_) + 1));
      break;
    case DummyMode::Record:
      setting = ReplaceAll(language.dummyRecord, "%seconds%", Tenths(static_cast<float>(recordedSteps_) / fps));
      break;
    case DummyMode::PlayBack:
      // The same length that DummyInputs plays, without the rest between loops: 90 steps at 60 fps
      // read "1.5".
      setting = ReplaceAll(language.dummyPlayBack, "%seconds%",
                           Tenths(static_cast<float>(std::max(recordedSteps_, recording_.empty() ? 0 : recording_.back().first + 1)) / fps));
      break;
  }
  return ReplaceAll(language.trainingDummy, "%setting%", setting);
}

// The result runs parallel to the moves, with -1 for a move left without a button. Only the first
// entry of a move's button list is considered. Three moves asking for button 0, button 0 and
// nothing get 0, 1 and 2.
std::vector<int> BoundButtons(const std::vector<MoveInfo>& moves) {
  // As the fight binds them: a move's own button when no earlier move took it,
  // the moves left over the free buttons in order.
  std::vector<int> button(moves.size(), -1);
  std::array<bool, 8> taken{};
  for (size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].buttonExecution.empty()) continue;
    const int b = static_cast<int>(moves[i].buttonExecution[0]);
    if (b >= 0 && b < 8 && !taken[static_cast<size_t>(b)]) {
      button[i] = b;
      taken[static_cast<size_t>(b)] = true;
    }
  }
  // This needs a second pass: filling gaps during the first could take a button that a later move
  // asks for itself.
  for (size_t i = 0; i < moves.size(); ++i) {
    for (int b = 0; b < 8 && button[i] < 0; ++b) {
      if (!taken[static_cast<size_t>(b)]) {
        button[i] = b;
        taken[static_cast<size_t>(b)] = true;
      }
    }
  }
  return button;
}

std::string TrainingTools::ReachText(const Fight& fight, int index) const {
  const FightState state = fight.State();
  const FighterState& self = state.fighters[static_cast<size_t>(index)];
  const FighterState& other = state.fighters[static_cast<size_t>(1 - index)];
  // The distance between the centres less one body width, half a body on each side. It is negative
  // when the bodies overlap; the text then shows 0.0, while the reach test below uses the raw
  // value.
  const float gap = std::fabs(self.x - other.x) - Fight::kBodyWidth;
  std::string text = "P" + std::to_string(index + 1) + " " + Tenths(std::max(0.0f, gap)) + ":";
  const FighterInfo* c = self.character;
  // Without a fighter or a move set, the text ends after the gap.
  if (!c || c->moves.empty()) return text;
  const auto& moves = c->moves[0].attackMoves;
  const std::vector<int> buttons = BoundButtons(moves);
  for (size_t i = 0; i < moves.size(); ++i) {
    if (buttons[i] < 0) continue;
    const float reach = moves[i].range;
    // The move's key; ● the other's body is within its active reach, ○ it is not.
    text += " " + Glyph(FightInput::Press(static_cast<ButtonPress>(buttons[i]))) + (gap <= reach ? "●" : "○") +
            Tenths(std::max(0.0f, reach));
  }
  return text;
}

}  // namespace brawlnova
