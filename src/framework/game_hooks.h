#pragma once
#include <functional>
#include <vector>

namespace brawlnova {

class BattleGUI;
class CharacterSelectionScreen;
class GameScreen;
class FighterInfo;
struct MoveInfo;
struct StageOptions;

// Where the game plugs into the framework: the fight's events, raised to every
// listener in order, and the routing hooks of the stock flows. The framework
// works without any of them (a finished fight then goes back to the main menu).
struct GameHooks {
  std::vector<std::function<void(FighterInfo& player1, FighterInfo& player2, const StageOptions* stage)>> gameBegin;
  std::vector<std::function<void(FighterInfo* winner, FighterInfo* loser)>> roundEnd;
  std::vector<std::function<void(int player, const MoveInfo& move)>> moveStart;
  // Raised first when a fight is decided, before the hub's counters and the HUD stop.
  std::vector<std::function<void(FighterInfo* winner, FighterInfo* loser)>> gameEnd;
  // Before the main menu is started, and when the player leaves a paused fight for it.
  std::vector<std::function<void()>> mainMenuStarting;
  std::vector<std::function<void()>> fightAbandoned;

  // A screen being shown, after the framework filled its own fields.
  std::vector<std::function<void(GameScreen& screen)>> screenShowing;

  // Where a decided fight leads once the HUD has stopped.
  std::function<void(BattleGUI& hud, FighterInfo* winner, FighterInfo* loser)> afterFight;
  // The fighter selection's way on and back for the modes the framework does
  // not know; true when the hook handled it.
  std::function<bool(CharacterSelectionScreen& screen)> afterCharacterSelection;
  std::function<bool(CharacterSelectionScreen& screen)> backFromCharacterSelection;
  // Whether the fighter at a position of the selection list may be chosen; all may without it.
  std::function<bool(int index)> characterUnlocked;
};

// Calls every listener of an event; listeners added during the call wait for
// the next one, and a listener may remove others (or end the object owning it).
template <class Listeners, class... Args>
void Raise(const Listeners& listeners, Args&&... args) {
  const Listeners snapshot = listeners;
  for (const auto& listener : snapshot) {
    if (listener) listener(args...);
  }
}

}  // namespace brawlnova
