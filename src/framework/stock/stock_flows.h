#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/templates.h"
#include "framework/screens/game_screen.h"

namespace brawlnova {

class FighterInfo;

// A story page (tutorial, conversation, game over, congratulations): plays its
// music and moves on to the action it was shown with after a delay, or on a key
// press or tap once skipping is allowed.
class StoryModeScreen : public GameScreen {
 public:
  std::string onLoadSound, music;
  bool skippable = true;
  bool stopPreviousSoundEffectsOnLoad = false;
  float delayBeforePlayingMusic = 0.1f;
  float delayBeforeGoingToNextScreen = 3;
  float minDelayBeforeSkipping = 0.1f;
  std::function<void()> nextScreenAction;

  void OnShow() override;
  void TakeScreenAction(std::function<void()> action) override { nextScreenAction = std::move(action); }
  // Runs the action the screen was shown with, once.
  virtual void GoToNextScreen();

 protected:
  Routine ShowScreen();
  bool left_ = false;
};

// The story screen after a lost fight: fight the same battle again, or give up.
class ContinueScreen : public GameScreen {
 public:
  std::string music, selectSound, cancelSound, moveCursorSound;
  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void RepeatBattle();
  virtual void GoToGameOverScreen();
};

// The framework's fighter choice: portraits that try a fighter, select buttons
// that confirm it, and the per-mode way on and back.
class CharacterSelectionScreen : public GameScreen {
 public:
  bool p1PreChoosing = false, p2PreChoosing = false;
  std::string selectSound, cancelSound, moveCursorSound, music;
  int p1HoverIndex = 0, p2HoverIndex = 0;
  bool closing = false;
  Node* allPanel = nullptr;
  Node* p1SelectButton = nullptr;
  Node* p2SelectButton = nullptr;
  std::vector<Node*> portraits;  // one button per fighter slot; its label shows the name
  Text* namePlayer1 = nullptr;
  Text* namePlayer2 = nullptr;
  Text* titleText = nullptr;
  int player = 1;          // the player whose select button is offered
  int characterIndex = 0;  // the fighter last tried

  void OnShow() override;
  void DoFixedUpdate() override;

  std::vector<FighterInfo*> GetSelectableCharacters() const;
  // Whether the fighter at this position of the list may be chosen (the game's unlocks).
  bool IsCharacterUnlocked(int index) const;
  // The player who is choosing: 1 until player 1 has a fighter, then 2 (none in story mode).
  int ChoosingPlayer() const;
  virtual void SetHoverIndex(int player, int characterIndex);
  virtual void TrySelectCharacter(int characterIndex);
  virtual void TrySelectCharacter(int characterIndex, int player);
  virtual void SelectButtonCallback(int player);
  virtual void OnCharacterSelectionAllowed(int characterIndex, int player);
  // Per mode, once the fighters are chosen; and the way back.
  virtual void GoToNextScreen();
  virtual void GoToPreviousScreen();

 protected:
  void StartStoryMode();
  void StartStageSelection();
  void UpdateNames();
};

// Versus and training: the stage of the coming fight.
class StageSelectionScreen : public GameScreen {
 public:
  std::string moveCursorSound, selectSound, cancelSound, onLoadSound, music;
  std::vector<Node*> stageButtons;  // one per stage; its label shows the name
  Text* namePlayer1 = nullptr;
  Text* namePlayer2 = nullptr;
  Text* nameStage = nullptr;
  Image* screenshotStage = nullptr;
  int stageHoverIndex = 0;
  bool closing = false;

  void OnShow() override;
  void DoFixedUpdate() override;
  virtual void SetHoverIndex(int stageIndex);
  // A stage button: hovers that stage, and a second press on it confirms.
  virtual void TrySelectStage(int stageIndex);
  virtual void SelectStageButtonCallback();
  virtual void GoToPreviousScreen();
};

// The framework's options: music and sound on/off and volume, graphics quality,
// the versus computer's skill and debug mode, kept under the hub's keys.
class OptionsScreen : public GameScreen {
 public:
  std::string selectSound, cancelSound, moveCursorSound, music;
  Toggle* musicToggle = nullptr;
  Slider* musicSlider = nullptr;
  Toggle* soundToggle = nullptr;
  Slider* soundSlider = nullptr;
  Slider* difficultySlider = nullptr;
  Slider* qualitySlider = nullptr;
  Toggle* debugModeToggle = nullptr;
  Text* difficultyName = nullptr;
  bool visible = false;

  void OnShow() override;
  void OnHide() override;
  void DoFixedUpdate() override;
  void MusicToggleCallback(bool on);
  void MusicVolumeCallback(float volume);
  void SoundToggleCallback(bool on);
  void SoundVolumeCallback(float volume);
  void DifficultySliderCallback(float position);
  void QualitySliderCallback(float level);
  void DebugModeCallback(bool on);
  virtual void BackButtonCallback();

 protected:
  // The computer's level in force, on the slider and in words.
  void ShowComputerLevel();
  void UpdateDifficultyName();
};

// Every screen class of the framework's stock flows, for the templates.
void RegisterStockFlowScreens(TemplateRegistry& registry);
void RegisterBattleGUI(TemplateRegistry& registry);
void RegisterPauseScreen(TemplateRegistry& registry);

// The graphics quality in force and the stored settings' keys.
inline constexpr const char* kMusicEnabledKey = "MusicEnabled";
inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kSoundsEnabledKey = "SoundsEnabled";
inline constexpr const char* kSoundsVolumeKey = "SoundsVolume";
inline constexpr const char* kQualityLevelKey = "QualityLevel";
inline constexpr const char* kDebugModeKey = "DebugMode";

}  // namespace brawlnova
