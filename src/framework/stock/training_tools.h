#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/ai_options.h"
#include "framework/fight/fight.h"
#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

class Image;
class Text;
class LanguageOptions;

// What a fighter did in one step, as the frame meter shows it.
enum class FrameKind : std::uint8_t { Idle, StartUp, Active, Recovery, HitStun, BlockStun };

FrameKind FrameKindOf(const FighterState& fighter);
// The button (0 to 7) each move is played with, -1 for a move left without one.
std::vector<int> BoundButtons(const std::vector<MoveInfo>& moves);

// A row of cells, one per step of the last exchange, each in its kind's colour.
// The cells are filled images, which every front end draws as a bar.
class FrameMeter : public Component {
 public:
  int cellCount = 40;
  void Show(const std::vector<FrameKind>& frames);
  static Color ColourOf(FrameKind kind);

 private:
  std::vector<Image*> cells_;
};

// How the training dummy (player 2) behaves.
enum class DummyMode { Stand, GuardAll, GuardAfterFirstHit, Computer, Record, PlayBack };

// The training room's tools over a fight: the dummy's settings and inputs, the
// frame meters with the frame advantage after each exchange, the player's input
// history and the reach of each move; life and gauge refill after each exchange.
class TrainingTools {
 public:
  static constexpr int kSettleSteps = 20;     // both free this long ends an exchange
  static constexpr int kHistoryLength = 10;   // inputs shown
  static constexpr float kRecordSeconds = 10;
  static constexpr int kMeterLength = 40;

  struct Exchange {
    std::array<std::vector<FrameKind>, 2> frames;
    std::array<std::int64_t, 2> lastBusy{};
    bool open = false;
    int settled = 0;
    bool dummyHit = false;  // the dummy has been hit in this exchange
    std::optional<int> advantage;  // player 1's, once the exchange is over
  };

  DummyMode mode() const { return mode_; }
  AIDifficultyLevel computerLevel() const { return level_; }
  // The next setting: stand, guard all, guard after the first hit, the computer
  // at each configured level, record, play back, and stand again. True when the
  // dummy's side changes between computer and not (the fight starts anew).
  bool NextMode(const std::vector<AIDifficultySettings>& levels);
  // The difficulty record of the computer setting.
  const AIDifficultySettings* ComputerSettings(const std::vector<AIDifficultySettings>& levels) const;

  // Player 1's input, for the history and a recording.
  void PlayerInput(const FightInput& input, const Fight& fight);
  // The dummy's inputs before a step (none for the computer).
  std::vector<FightInput> DummyInputs(const Fight& fight);
  // After a step: the meters and the exchange; true when it just ended (refill now).
  bool AfterStep(const Fight& fight);

  const Exchange& exchange() const { return exchange_; }
  const std::deque<FightInput>& history() const { return history_; }
  std::string HistoryText() const;
  std::string DummyText(const LanguageOptions& language, float fps) const;
  // One line per fighter: the gap between the bodies, then each move's key and
  // its active reach, marked when the other's body is within it.
  std::string ReachText(const Fight& fight, int index) const;
  int recordedSteps() const { return recordedSteps_; }

 private:
  DummyMode mode_ = DummyMode::Stand;
  AIDifficultyLevel level_ = AIDifficultyLevel::VeryEasy;
  Exchange exchange_;
  std::deque<FightInput> history_;
  // A recording: each input with the step it came before, counted from the start.
  std::vector<std::pair<int, FightInput>> recording_;
  std::int64_t recordStart_ = -1;
  int recordedSteps_ = 0;
  int playStep_ = 0;
  size_t playNext_ = 0;
  bool dummyGuarding_ = false;
  bool dummyStarted_ = false;  // the held direction of the mode was sent
};

}  // namespace brawlnova
