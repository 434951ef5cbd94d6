#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "framework/game_mode.h"
#include "screens/autoplay/shopping.h"

namespace brawlnova {

class Game;
class GameScreen;
class BattleGUI;
struct ScreenTemplate;

// A bot that plays the league, the championship or the story through the real
// screens, as a player would: it presses the buttons each screen shows (English,
// the first free fighter, difficulty Normal, a paid retry after a lost fight, or a
// video when the coins do not reach), lets the computer fight for player 1 and
// takes the rewards. After each won fight it watches a rewarded video to the end
// for coins, then shops from the result screen: the cheapest upgrade steps it can
// afford, then a combo when it can. It accepts the privacy consent and closes
// interstitials. It stops once the mode has ended on the main menu.
class ScreensBot {
 public:
  ScreensBot(Game& game, GameMode mode, std::ostream* out);
  ~ScreensBot();
  ScreensBot(const ScreensBot&) = delete;
  ScreensBot& operator=(const ScreensBot&) = delete;

  // Looks at the current screen and presses what a player would press now.
  void Act();
  bool finished() const { return finished_; }
  int fights() const { return fights_; }
  int fightsWon() const { return fightsWon_; }
  bool storyWon() const { return storyWon_; }
  // The screens' node names, in the order they were shown.
  const std::vector<std::string>& screensSeen() const { return screensSeen_; }

  // Game time the bot waits on a screen before pressing, and between two presses
  // (5 and 150 frames at 60 steps per second); counted in frames of the rate in use.
  static constexpr double kFirstPressSeconds = 5.0 / 60.0;
  static constexpr double kPressIntervalSeconds = 2.5;

 private:
  void OnScreenChanged(const ScreenTemplate* next);
  bool Click(const std::string& path);
  bool Shown(const std::string& path) const;
  void Press();
  void RecordFight();
  // The result screen after a fight: the shops first when the fight was won.
  void OnResultScreen();
  bool AnswerOverlays();

  Game& game_;
  GameMode mode_;
  std::ostream* out_;
  GameScreen* screen_ = nullptr;
  long serial_ = 0, seenSerial_ = -1;
  int firstPressFrames_ = 5, pressIntervalFrames_ = 150;
  int framesOnScreen_ = 0, lastPressFrame_ = 0, pressesOnScreen_ = 0;
  bool modeStarted_ = false, modeEnded_ = false, finished_ = false, storyWon_ = false;
  int fights_ = 0, fightsWon_ = 0;
  BattleGUI* lastGui_ = nullptr;
  std::string p1Name_, p2Name_;
  int p1Rounds_ = 0, p2Rounds_ = 0;
  std::vector<std::string> screensSeen_;
  enum class ShopStage { None, Upgrade, Combo, Done };
  ShopStage shopStage_ = ShopStage::Done;  // nothing to buy before the first fight
  ShopVisit visit_;
  int framesOnAdvert_ = 0, framesOnConsent_ = 0;
  long videoAsked_ = -1;       // the screen showing on which a video was last asked for
  bool videoRefused_ = false;  // a video that paid nothing: the result screen's offer is left alone
};

// Plays the mode ("league", "championship" or "story") headless on a booted game from its
// first screen, printing one line per fight and per shop visit and then the
// final standings, bracket or story result. The same seed prints the same lines. Returns the exit code: 0 when the
// mode was played to its end, 1 when it could not be or had not ended after
// `maxFrames` frames (by default as many as kScreensAutoplaySeconds of game time
// take at the rate in use), 2 for an unknown mode.
inline constexpr double kScreensAutoplaySeconds = 2'000'000 / 60.0;  // a season of nine full fights and its screens
int RunScreensAutoplay(Game& game, const std::string& mode, std::uint64_t seed, std::ostream& out,
                       long maxFrames = 0);

}  // namespace brawlnova
