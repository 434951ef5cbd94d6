/*
 * Carries the player from menu to fight: story pages, the story's battle order, fighter choice,
 * stage choice and options. The screens pass little to each other directly; they write the chosen
 * fighters, the stage and the story progress into the shared configuration and the hub, and the
 * next step reads them there. Story battles advance or repeat according to the last result, and a
 * missing optional screen falls through to the next one in the chain. The choice screens set a
 * closing flag on leaving, so later input cannot choose again or leave twice. Registration at the
 * end ties the members to the names that templates use.
 */
#include "framework/stock/stock_flows.h"

#include <algorithm>

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "framework/screens/screen_navigation.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

namespace {

// The wait between the last fighter pick and the next screen in story, versus and training modes.
// The selection screen is already closing by then, so picks made during the wait are ignored.
constexpr float kAfterSelectionDelay = 0.8f;

void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// A null node, or one with no text in it or beneath it, is passed over, so templates may leave
// labels out.
void SetLabel(Node* node, const std::string& text) {
  if (!node) return;
  if (Text* label = node->GetComponentInChildren<Text>(true)) label->text = text;
}

// A computer level's name in the selected language (the level's own name without one).
std::string LevelName(const LanguageOptions* language, AIDifficultyLevel level) {
  if (!language) return ToString(level);
  switch (level) {
    case AIDifficultyLevel::VeryEasy: return language->veryEasy;
    case AIDifficultyLevel::Easy: return language->easy;
    case AIDifficultyLevel::Normal: return language->normal;
    case AIDifficultyLevel::Hard: return language->hard;
    case AIDifficultyLevel::VeryHard: return language->veryHard;
    case AIDifficultyLevel::Impossible: return language->impossible;
  }
  // Reached only by a value outside the levels named above; it still gets a printable name.
  return ToString(level);
}

// Music and the load sound after the screen's delay, as every stock page does.
void PlayScreenAudio(const std::string& music, const std::string& sound, float delay) {
  // The lambdas capture copies of the names, so the delayed calls do not depend on the screen or
  // its strings still existing. An empty name schedules nothing.
  if (!music.empty()) FightHub::DelayLocalAction([music] { FightHub::PlayMusic(music); }, delay);
  if (!sound.empty()) FightHub::DelayLocalAction([sound] { FightHub::PlaySound(sound); }, delay);
}

}  // namespace

// ---- story pages ----

void StoryModeScreen::OnShow() {
  GameScreen::OnShow();
  if (stopPreviousSoundEffectsOnLoad) FightHub::StopSounds();
  PlayScreenAudio(music, onLoadSound, delayBeforePlayingMusic);
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
  StartRoutine(ShowScreen());
}

// Checks once a frame whether the page is over, by time or by a skip. With a delay of 3, a minimum
// of 0.5 and skipping allowed, a press at 0.2 does nothing, one at 0.6 leaves at once, and without
// a press the page leaves at 3.
Routine StoryModeScreen::ShowScreen() {
  Engine* e = engine();
  const double start = e->realTime();
  while (true) {
    const double t = e->realTime() - start;
    // Read afresh each frame: a press that comes too early is not stored and does not skip the
    // page later.
    const bool pressed = e->menuInput().Pressed(MenuKey::Confirm) || e->menuInput().tapped();
    // The tiny margin absorbs rounding in the time subtraction, which could otherwise cost one
    // more frame when the delay is exactly reached.
    if (t + 1e-9 >= delayBeforeGoingToNextScreen || (skippable && pressed && t > minDelayBeforeSkipping)) {
      GoToNextScreen();
      co_return;
    }
    co_await NextFrame{};
  }
}

void StoryModeScreen::GoToNextScreen() {
  // Both the routine and a template button can get here. The flag is set before the action runs,
  // so the first call wins and the action cannot run twice, even if it calls back into this page.
  if (left_) return;
  left_ = true;
  if (nextScreenAction) nextScreenAction();
}

void ContinueScreen::OnShow() {
  GameScreen::OnShow();
  PlayScreenAudio(music, "", 0.1f);
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void ContinueScreen::DoFixedUpdate() {
  // The back action is left empty here, unlike on the selection and options screens: the player
  // goes on through one of the two handlers below.
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, {}, cancelSound);
}

// After a defeat player 1 has not won and the current battle is still set, so this call repeats
// that battle instead of moving on to the next.
void ContinueScreen::RepeatBattle() { FightHub::StartStoryModeBattle(); }
void ContinueScreen::GoToGameOverScreen() { FightHub::StartStoryModeGameOverScreen(); }

// ---- the story flow of the hub ----

StoryModeInfo& FightHub::storyMode() { return Config().storyMode; }

void FightHub::StartStoryModeBattle() { StartStoryModeBattle(Config().gameGUI.defaultFadeDuration); }

// Chooses the battle, sets up both sides and the stage, then starts the conversation or the
// loading screen. A win, or a story with no current battle, moves forward; after a defeat the
// stored battle is used again.
void FightHub::StartStoryModeBattle(float fadeTime) {
  FrameworkConfig& c = Config();
  StoryModeInfo& story = c.storyMode;
  alreadyGetCoin() = false;
  if (player1WonLastBattle() || !story.currentBattleInformation) {
    // On to the next battle, skipping one against the player's own fighter unless allowed.
    const int own = c.player1Character ? c.player1Character->characterIndex : -1;
    const StoryModeBattle* next = nullptr;
    // The battle number is raised before it is used, so a stored battle of -1 begins at battle 0.
    // A negative group counts as the first one.
    int group = std::max(story.currentGroup, 0);
    int battle = story.currentBattle;
    while (!next && group < static_cast<int>(story.groups.size())) {
      ++battle;
      const auto& battles = story.groups[static_cast<size_t>(group)].battles;
      // Past the end of a group the search moves to the next and restarts at -1. With two battles
      // in group 0 and battle 1 just won, the number becomes 2, the group becomes 1, and the next
      // pass tries battle 0 there. An empty group is passed over in the same way.
      if (battle >= static_cast<int>(battles.size())) {
        ++group;
        battle = -1;
        continue;
      }
      const StoryModeBattle& candidate = battles[static_cast<size_t>(battle)];
      // The raised battle number is kept, so the next pass looks at the battle after the skipped
      // one.
      if (candidate.opponentCharacterIndex == own && !story.canFightAgainstHimself) continue;
      next = &candidate;
    }
    // The story is finished. Group, battle and current battle are left as they were, since they
    // are written only once a next battle is found.
    if (!next) {
      StartStoryModeCongratulationsScreen(fadeTime);
      return;
    }
    story.currentGroup = group;
    story.currentBattle = battle;
    // Points into the story's own list, so the groups and their battles must not be moved or
    // resized while the story is under way.
    story.currentBattleInformation = next;
    story.hasStory = true;
  }
  const StoryModeBattle& battle = *story.currentBattleInformation;
  // Player 1 is the human and player 2 the computer in every story battle, whatever an earlier
  // mode had set.
  SetCPU(1, false);
  SetCPU(2, true);
  c.player2Character = c.fighters[static_cast<size_t>(battle.opponentCharacterIndex)];
  p2CharacterIndex() = battle.opponentCharacterIndex;
  // Compares the records themselves, not their names. It can be true only when a battle against
  // the player's own fighter was let through.
  story.fightAgainstHimself = c.player1Character && c.player1Character == c.player2Character;
  const auto& stages = battle.possibleStagesIndexes;
  if (stages.empty()) {
    // No position is remembered on this path, so a retry asks for a random stage again.
    SetStage(c.GetRandomStage());
  } else {
    // A retry after a defeat is fought where the defeat was.
    if (player1WonLastBattle() || lastStageIndex() < 0 || lastStageIndex() >= static_cast<int>(stages.size())) {
      // The stored number is a position in this battle's list, not in the full stage list. With
      // possible stages 4 and 7, position 1 leads to stage 7. A position left from a longer list
      // is out of range here and is drawn anew.
      lastStageIndex() = RandomRange(static_cast<int>(stages.size()));
    }
    SetStage(&c.stages[static_cast<size_t>(stages[static_cast<size_t>(lastStageIndex())])]);
  }
  const ScreenTemplate** before =
      battle.conversationBeforeBattle.empty() ? nullptr : c.gameGUI.Slot(battle.conversationBeforeBattle);
  // Two things can be absent: a slot of that name, or a template in the slot. Either way the fight
  // loads without a conversation; otherwise loading becomes the conversation screen's next action.
  if (before && *before) {
    StartScreen(*before, battle.conversationBeforeBattle, fadeTime, [fadeTime] { StartLoadingBattleScreen(fadeTime); });
  } else {
    StartLoadingBattleScreen(fadeTime);
  }
}

void FightHub::StartStoryModeConversationAfterBattleScreen(const ScreenTemplate* screenTemplate, float fadeTime) {
  // The after-battle screen leads on by its own buttons, so its action does nothing.
  StartScreen(screenTemplate, "conversationAfterBattle", fadeTime, [] {});
}

void FightHub::StartStoryModeContinueScreen() { StartStoryModeContinueScreen(Config().gameGUI.defaultFadeDuration); }
void FightHub::StartStoryModeContinueScreen(float fadeTime) {
  if (!Config().gameGUI.storyModeContinueScreen) {
    StartStoryModeGameOverScreen(fadeTime);  // no second chance offered: the story is over
    return;
  }
  StartScreen(Config().gameGUI.storyModeContinueScreen, "storyModeContinueScreen", fadeTime);
}

void FightHub::StartStoryModeGameOverScreen() { StartStoryModeGameOverScreen(Config().gameGUI.defaultFadeDuration); }
void FightHub::StartStoryModeGameOverScreen(float fadeTime) {
  // Last link of the defeat chain: with neither a continue nor a game over template, a lost story
  // battle ends in the main menu. The given fade applies to whichever screen comes next; leaving
  // the game over screen uses the menu's default.
  if (!Config().gameGUI.storyModeGameOverScreen) {
    StartMainMenuScreen(fadeTime);
    return;
  }
  StartScreen(Config().gameGUI.storyModeGameOverScreen, "storyModeGameOverScreen", fadeTime,
              [] { StartMainMenuScreen(); });
}

void FightHub::StartStoryModeCongratulationsScreen() {
  StartStoryModeCongratulationsScreen(Config().gameGUI.defaultFadeDuration);
}
void FightHub::StartStoryModeCongratulationsScreen(float fadeTime) {
  // Reached when the search for a next battle runs out. Without a template the finished story goes
  // straight to the main menu.
  if (!Config().gameGUI.storyModeCongratulationsScreen) {
    StartMainMenuScreen(fadeTime);
    return;
  }
  StartScreen(Config().gameGUI.storyModeCongratulationsScreen, "storyModeCongratulationsScreen", fadeTime,
              [] { StartMainMenuScreen(); });
}

// ---- fighter choice ----

void CharacterSelectionScreen::OnShow() {
  p1PreChoosing = p2PreChoosing = false;
  GameScreen::OnShow();
  FrameworkConfig& c = Config();
  // Whose turn it is follows from these two pointers, and a side that already has a fighter cannot
  // choose again, so picks left from an earlier visit must go first.
  c.player1Character = nullptr;
  c.player2Character = nullptr;
  const std::vector<FighterInfo*> fighters = GetSelectableCharacters();
  // Renumbers the shared fighter records by their place in this mode's selectable list, so
  // portrait, hover and fighter numbers agree while this screen is up.
  for (size_t i = 0; i < fighters.size(); ++i) fighters[i]->characterIndex = static_cast<int>(i);
  for (size_t i = 0; i < portraits.size(); ++i) {
    // With 5 fighters and 8 portraits, portraits 0 to 4 are shown and labelled and 5 to 7 are
    // hidden.
    Show(portraits[i], i < fighters.size());
    if (i < fighters.size()) {
      const bool locked = !IsCharacterUnlocked(static_cast<int>(i));
      // A locked fighter says so on a line of its own, so a narrow portrait keeps it whole.
      const std::string lockedWord = currentLanguage ? currentLanguage->locked : "locked";
      SetLabel(portraits[i], fighters[i]->characterName + (locked ? "\n" + lockedWord : ""));
    }
  }
  if (titleText && currentLanguage) SetTextLanguage(titleText, currentLanguage->selectYourCharacter);
  // Both select buttons stay hidden until a portrait is pressed; that press decides which one
  // appears.
  Show(p1SelectButton, false);
  Show(p2SelectButton, false);
  PlayScreenAudio(music, "", 0.1f);
  SetHoverIndex(1, 0);
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void CharacterSelectionScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, [this] { GoToPreviousScreen(); },
                                            cancelSound);
}

void CharacterSelectionScreen::GoToNextScreen() {
  // Set before the route and the delay, so no further pick can start a second transition.
  closing = true;
  // A route that returns true has taken over. League and championship have no case below, so in
  // those modes only the route leads on.
  if (const auto& route = Game::Current().hooks.afterCharacterSelection; route && route(*this)) return;
  switch (FightHub::gameMode()) {
    case GameMode::StoryMode:
      FightHub::DelaySynchronizedAction([] { FightHub::StartStoryModeBattle(); }, kAfterSelectionDelay);
      break;
    case GameMode::VersusMode:
    case GameMode::TrainingRoom:
      FightHub::DelaySynchronizedAction([] { FightHub::StartStageSelectionScreen(); }, kAfterSelectionDelay);
      break;
    default:
      break;
  }
}

void CharacterSelectionScreen::GoToPreviousScreen() {
  closing = true;
  // As on the way forward, the route comes first; for modes without a case below, it is the only
  // way back.
  if (const auto& route = Game::Current().hooks.backFromCharacterSelection; route && route(*this)) return;
  switch (FightHub::gameMode()) {
    case GameMode::VersusMode:
    case GameMode::StoryMode:
    case GameMode::TrainingRoom: FightHub::StartMainMenuScreen(); break;
    default: break;
  }
}

bool CharacterSelectionScreen::IsCharacterUnlocked(int index) const {
  const auto& unlocked = Game::Current().hooks.characterUnlocked;
  // Without a hook every fighter counts as unlocked.
  return !unlocked || unlocked(index);
}

std::vector<FighterInfo*> CharacterSelectionScreen::GetSelectableCharacters() const {
  return Config().SelectableFighters(FightHub::gameMode());
}

// Derives the turn from the picks: 1 while player 1 has none, then 2, then 0 when nobody is left
// to choose. In story mode it goes from 1 straight to 0, as the story supplies the opponent.
int CharacterSelectionScreen::ChoosingPlayer() const {
  if (!Config().player1Character) return 1;
  if (FightHub::gameMode() == GameMode::StoryMode || Config().player2Character) return 0;
  return 2;
}

void CharacterSelectionScreen::SetHoverIndex(int forPlayer, int index) {
  if (closing) return;
  const int count = static_cast<int>(GetSelectableCharacters().size());
  // An index out of range is ignored and the previous hover stays.
  if (index < 0 || index >= count) return;
  (forPlayer == 2 ? p2HoverIndex : p1HoverIndex) = index;
  UpdateNames();
}

// A chosen fighter's name takes precedence over the hovered one. Player 2's line stays empty until
// player 1 has chosen, and an index out of range gives an empty name.
void CharacterSelectionScreen::UpdateNames() {
  const std::vector<FighterInfo*> fighters = GetSelectableCharacters();
  const auto nameAt = [&fighters](int i) {
    return i >= 0 && i < static_cast<int>(fighters.size()) ? fighters[static_cast<size_t>(i)]->characterName : "";
  };
  if (namePlayer1) namePlayer1->text = Config().player1Character ? Config().player1Character->characterName : nameAt(p1HoverIndex);
  if (namePlayer2) {
    if (FightHub::gameMode() == GameMode::StoryMode) {
      namePlayer2->text = "???";
    } else {
      namePlayer2->text = Config().player2Character ? Config().player2Character->characterName
                                                 : (Config().player1Character ? nameAt(p2HoverIndex) : "");
    }
  }
}

// Portraits pass only a fighter number. When nobody is left to choose, the player is 0 and the
// call below rejects it.
void CharacterSelectionScreen::TrySelectCharacter(int index) { TrySelectCharacter(index, ChoosingPlayer()); }

// First of two steps: it previews a fighter and offers the select button, but chooses nothing. If
// player 1 presses locked fighter 3, the hover and name move to 3, yet the button is hidden, so
// the pick cannot be confirmed.
void CharacterSelectionScreen::TrySelectCharacter(int index, int forPlayer) {
  if (closing || forPlayer < 1 || forPlayer > 2) return;
  if (index < 0 || index >= static_cast<int>(GetSelectableCharacters().size())) return;
  characterIndex = index;
  player = forPlayer;
  const bool unlocked = IsCharacterUnlocked(index);
  Node* button = forPlayer == 1 ? p1SelectButton : p2SelectButton;
  Show(forPlayer == 1 ? p2SelectButton : p1SelectButton, false);
  Show(button, unlocked);
  (forPlayer == 1 ? p1PreChoosing : p2PreChoosing) = unlocked;
  if (!unlocked) WriteLog("character locked: " + GetSelectableCharacters()[static_cast<size_t>(index)]->characterName);
  SetHoverIndex(forPlayer, index);
}

void CharacterSelectionScreen::SelectButtonCallback(int forPlayer) {
  Node* button = forPlayer == 1 ? p1SelectButton : p2SelectButton;
  // The visible button is the permission to choose, since it is shown only for an unlocked
  // fighter. A template without the button cannot confirm through this handler.
  if (!button || !button->activeInHierarchy()) return;
  const int index = forPlayer == 1 ? p1HoverIndex : p2HoverIndex;
  if (forPlayer == 2) {
    FightHub::p2CharacterIndex() = index;
    Show(p2SelectButton, false);
  } else {
    FightHub::p1CharacterIndex() = index;
    Show(p1SelectButton, false);
  }
  OnCharacterSelectionAllowed(index, forPlayer);
}

void CharacterSelectionScreen::OnCharacterSelectionAllowed(int index, int forPlayer) {
  if (closing) return;
  FrameworkConfig& c = Config();
  // A reference to the configuration's own pointer, so the assignment below records the pick for
  // the screens that follow.
  FighterInfo*& chosen = forPlayer == 2 ? c.player2Character : c.player1Character;
  // Each side chooses once; a repeated confirmation changes nothing and plays no sound.
  if (chosen) return;
  const std::vector<FighterInfo*> fighters = GetSelectableCharacters();
  if (index < 0 || index >= static_cast<int>(fighters.size())) return;
  (forPlayer == 2 ? p2HoverIndex : p1HoverIndex) = index;
  FightHub::PlaySound(selectSound);
  chosen = fighters[static_cast<size_t>(index)];
  UpdateNames();
  const GameMode mode = FightHub::gameMode();
  const bool oneFighter =
      mode == GameMode::StoryMode || mode == GameMode::LeagueMode || mode == GameMode::ChampionshipMode;
  // Story, league and championship go on after player 1's pick; other modes wait for both
  // fighters.
  if (c.player1Character && (c.player2Character || oneFighter)) GoToNextScreen();
}

void CharacterSelectionScreen::StartStoryMode() { FightHub::StartStoryModeBattle(); }
void CharacterSelectionScreen::StartStageSelection() { FightHub::StartStageSelectionScreen(); }

// ---- stage choice ----

void StageSelectionScreen::OnShow() {
  GameScreen::OnShow();
  FrameworkConfig& c = Config();
  PlayScreenAudio(music, onLoadSound, 0.1f);
  if (namePlayer1 && c.player1Character) namePlayer1->text = c.player1Character->characterName;
  if (namePlayer2 && c.player2Character) namePlayer2->text = c.player2Character->characterName;
  for (size_t i = 0; i < stageButtons.size(); ++i) {
    Show(stageButtons[i], i < c.stages.size());
    if (i < c.stages.size()) SetLabel(stageButtons[i], c.stages[i].stageName);
  }
  // With no stage hovered yet, the first hover on the next line plays no cursor sound.
  stageHoverIndex = -1;
  SetHoverIndex(0);
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void StageSelectionScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, [this] { GoToPreviousScreen(); },
                                            cancelSound);
}

void StageSelectionScreen::SetHoverIndex(int index) {
  const auto& stages = Config().stages;
  if (closing || index < 0 || index >= static_cast<int>(stages.size())) return;
  // The sound marks a real move only: hovering the same stage again is silent, as is the first
  // hover after showing.
  if (index != stageHoverIndex && stageHoverIndex >= 0) FightHub::PlaySound(moveCursorSound);
  stageHoverIndex = index;
  if (nameStage) nameStage->text = stages[static_cast<size_t>(index)].stageName;
  if (screenshotStage) screenshotStage->sprite = stages[static_cast<size_t>(index)].screenshot;
}

// A press on another stage previews it; a press on the hovered one starts the fight. The screen
// opens on stage 0, so stage 2 needs two presses while stage 0 needs one.
void StageSelectionScreen::TrySelectStage(int index) {
  if (closing) return;
  if (index == stageHoverIndex) {
    SelectStageButtonCallback();
  } else {
    SetHoverIndex(index);
  }
}

void StageSelectionScreen::SelectStageButtonCallback() {
  const auto& stages = Config().stages;
  if (closing || stageHoverIndex < 0 || stageHoverIndex >= static_cast<int>(stages.size())) return;
  // Set before loading is asked for, so a second press cannot start it again.
  closing = true;
  FightHub::PlaySound(selectSound);
  // Hands over the address of the entry in the configuration's list, not of a local copy.
  FightHub::SetStage(&stages[static_cast<size_t>(stageHoverIndex)]);
  FightHub::StartLoadingBattleScreen();
}

void StageSelectionScreen::GoToPreviousScreen() {
  if (closing) return;
  closing = true;
  // Showing the fighter choice clears both picks, so the players choose again.
  FightHub::StartCharacterSelectionScreen();
}

// ---- options ----

void OptionsScreen::OnShow() {
  GameScreen::OnShow();
  visible = true;
  PreferencesStore& prefs = Prefs();
  // A preference never saved counts as on, and a volume never saved as full. Debug mode is read
  // without this rule.
  const auto enabled = [&prefs](const char* key) { return !prefs.HasKey(key) || prefs.GetInt(key) != 0; };
  const auto volume = [&prefs](const char* key) { return prefs.HasKey(key) ? prefs.GetFloat(key) : 1.0f; };
  if (musicToggle) musicToggle->isOn = enabled(kMusicEnabledKey);
  if (soundToggle) soundToggle->isOn = enabled(kSoundsEnabledKey);
  if (musicSlider) musicSlider->value = volume(kMusicVolumeKey);
  if (soundSlider) soundSlider->value = volume(kSoundsVolumeKey);
  if (debugModeToggle) debugModeToggle->isOn = prefs.GetInt(kDebugModeKey) != 0;
  ShowComputerLevel();
  if (qualitySlider) {
    qualitySlider->wholeNumbers = true;
    qualitySlider->value = static_cast<float>(prefs.GetInt(kQualityLevelKey));
    WriteLog("quality: " + std::to_string(prefs.GetInt(kQualityLevelKey)));
  }
  PlayScreenAudio(music, "", 0.1f);
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void OptionsScreen::OnHide() {
  GameScreen::OnHide();
  visible = false;
}

void OptionsScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, [this] { BackButtonCallback(); },
                                            cancelSound);
}

// These callbacks only store preferences, toggles as 1 or 0 to match the test made when the screen
// is shown. Volumes are held between 0 and 1, so 1.3 is saved as 1.
void OptionsScreen::MusicToggleCallback(bool on) { Prefs().SetInt(kMusicEnabledKey, on ? 1 : 0); }
void OptionsScreen::MusicVolumeCallback(float v) { Prefs().SetFloat(kMusicVolumeKey, std::clamp(v, 0.0f, 1.0f)); }
void OptionsScreen::SoundToggleCallback(bool on) { Prefs().SetInt(kSoundsEnabledKey, on ? 1 : 0); }
void OptionsScreen::SoundVolumeCallback(float v) { Prefs().SetFloat(kSoundsVolumeKey, std::clamp(v, 0.0f, 1.0f)); }
void OptionsScreen::DebugModeCallback(bool on) { Prefs().SetInt(kDebugModeKey, on ? 1 : 0); }

void OptionsScreen::QualitySliderCallback(float level) {
  // Adding a half before the cast rounds to the nearest level: 1.6 becomes 2 and 1.4 becomes 1.
  // Negative results are raised to 0.
  const int quality = std::max(0, static_cast<int>(level + 0.5f));
  Prefs().SetInt(kQualityLevelKey, quality);
  WriteLog("quality: " + std::to_string(quality));
}

void OptionsScreen::DifficultySliderCallback(float position) {
  const auto& records = Config().aiOptions.difficultySettings;
  // Rounds to a record number: 2.4 gives 2. With six records, 6 is out of range and the current
  // level stays.
  const int i = static_cast<int>(position + 0.5f);
  if (i < 0 || i >= static_cast<int>(records.size())) return;
  FightHub::SetAIDifficultyForVersusMode(records[static_cast<size_t>(i)]);
  // The name is read from the selected record, so it is updated after the new level has been
  // handed over.
  UpdateDifficultyName();
}

void OptionsScreen::ShowComputerLevel() {
  const AIOptions& ai = Config().aiOptions;
  if (difficultySlider) {
    difficultySlider->wholeNumbers = true;
    difficultySlider->minValue = 0;
    // Treating an empty list as one entry keeps the unsigned subtraction from wrapping: no records
    // give a maximum of 0, six give 5.
    difficultySlider->maxValue = static_cast<float>(std::max<size_t>(ai.difficultySettings.size(), 1) - 1);
    const auto& records = ai.difficultySettings;
    for (size_t i = 0; i < records.size(); ++i) {
      // Matches by address, so the selected level must be an entry of this very list; otherwise
      // the slider keeps its value.
      if (&records[i] == ai.selectedDifficulty) difficultySlider->value = static_cast<float>(i);
    }
  }
  UpdateDifficultyName();
}

void OptionsScreen::UpdateDifficultyName() {
  const AIDifficultySettings* selected = Config().aiOptions.selectedDifficulty;
  // With no level selected the text is left alone; with no language the level's own name is used.
  if (difficultyName && selected) difficultyName->text = LevelName(Config().selectedLanguage, selected->difficultyLevel);
}

void OptionsScreen::BackButtonCallback() { FightHub::StartMainMenuScreen(); }

// ---- registration ----

void RegisterStockFlowScreens(TemplateRegistry& registry) {
  // The fight and pause screens register themselves; the rest follow here. The quoted names are
  // separate from the C++ names, so renaming a member does not rename what a template refers to.
  RegisterBattleGUI(registry);
  RegisterPauseScreen(registry);
  // The registered handler checks neither the skippable setting nor the minimum delay, so a button
  // tied to it can leave the page at once.
  registry.AddScreenClass<StoryModeScreen>("StoryModeScreen", "GameScreen")
      .Setting("onLoadSound", &StoryModeScreen::onLoadSound)
      .Setting("music", &StoryModeScreen::music)
      .Setting("skippable", &StoryModeScreen::skippable)
      .Setting("stopPreviousSoundEffectsOnLoad", &StoryModeScreen::stopPreviousSoundEffectsOnLoad)
      .Setting("delayBeforePlayingMusic", &StoryModeScreen::delayBeforePlayingMusic)
      .Setting("delayBeforeGoingToNextScreen", &StoryModeScreen::delayBeforeGoingToNextScreen)
      .Setting("minDelayBeforeSkipping", &StoryModeScreen::minDelayBeforeSkipping)
      .Handler("GoToNextScreen", &StoryModeScreen::GoToNextScreen);
  registry.AddScreenClass<ContinueScreen>("ContinueScreen", "GameScreen")
      .Setting("music", &ContinueScreen::music)
      .Setting("selectSound", &ContinueScreen::selectSound)
      .Setting("cancelSound", &ContinueScreen::cancelSound)
      .Setting("moveCursorSound", &ContinueScreen::moveCursorSound)
      .Handler("RepeatBattle", &ContinueScreen::RepeatBattle)
      .Handler("GoToGameOverScreen", &ContinueScreen::GoToGameOverScreen);
  // TrySelectCharacter has two overloads, so the cast picks the one taking only a fighter number.
  // Going forward has no handler here: it follows from the last pick.
  registry.AddScreenClass<CharacterSelectionScreen>("CharacterSelectionScreen", "GameScreen")
      .Setting("selectSound", &CharacterSelectionScreen::selectSound)
      .Setting("cancelSound", &CharacterSelectionScreen::cancelSound)
      .Setting("moveCursorSound", &CharacterSelectionScreen::moveCursorSound)
      .Setting("music", &CharacterSelectionScreen::music)
      .NodeField("allPanel", &CharacterSelectionScreen::allPanel)
      .NodeField("p1SelectButton", &CharacterSelectionScreen::p1SelectButton)
      .NodeField("p2SelectButton", &CharacterSelectionScreen::p2SelectButton)
      .NodeListField("portraits", &CharacterSelectionScreen::portraits)
      .ComponentField("namePlayer1", "Text", &CharacterSelectionScreen::namePlayer1)
      .ComponentField("namePlayer2", "Text", &CharacterSelectionScreen::namePlayer2)
      .ComponentField("titleText", "Text", &CharacterSelectionScreen::titleText)
      .Handler("TrySelectCharacter", static_cast<void (CharacterSelectionScreen::*)(int)>(
                                         &CharacterSelectionScreen::TrySelectCharacter))
      .Handler("SelectButtonCallback", &CharacterSelectionScreen::SelectButtonCallback)
      .Handler("GoToPreviousScreen", &CharacterSelectionScreen::GoToPreviousScreen);
  // Choosing is offered in two ways: by stage number, where a second press confirms, or by a
  // button that confirms the hovered stage.
  registry.AddScreenClass<StageSelectionScreen>("StageSelectionScreen", "GameScreen")
      .Setting("moveCursorSound", &StageSelectionScreen::moveCursorSound)
      .Setting("selectSound", &StageSelectionScreen::selectSound)
      .Setting("cancelSound", &StageSelectionScreen::cancelSound)
      .Setting("onLoadSound", &StageSelectionScreen::onLoadSound)
      .Setting("music", &StageSelectionScreen::music)
      .NodeListField("stageButtons", &StageSelectionScreen::stageButtons)
      .ComponentField("namePlayer1", "Text", &StageSelectionScreen::namePlayer1)
      .ComponentField("namePlayer2", "Text", &StageSelectionScreen::namePlayer2)
      .ComponentField("nameStage", "Text", &StageSelectionScreen::nameStage)
      .ComponentField("screenshotStage", "Image", &StageSelectionScreen::screenshotStage)
      .Handler("TrySelectStage", &StageSelectionScreen::TrySelectStage)
      .Handler("SelectStageButtonCallback", &StageSelectionScreen::SelectStageButtonCallback)
      .Handler("GoToPreviousScreen", &StageSelectionScreen::GoToPreviousScreen);
  // The level name is a field without a handler: it is rewritten when the screen is shown and when
  // the difficulty slider moves.
  registry.AddScreenClass<OptionsScreen>("OptionsScreen", "GameScreen")
      .Setting("selectSound", &OptionsScreen::selectSound)
      .Setting("cancelSound", &OptionsScreen::cancelSound)
      .Setting("moveCursorSound", &OptionsScreen::moveCursorSound)
      .Setting("music", &OptionsScreen::music)
      .ComponentField("musicToggle", "Toggle", &OptionsScreen::musicToggle)
      .ComponentField("musicSlider", "Slider", &OptionsScreen::musicSlider)
      .ComponentField("soundToggle", "Toggle", &OptionsScreen::soundToggle)
      .ComponentField("soundSlider", "Slider", &OptionsScreen::soundSlider)
      .ComponentField("difficultySlider", "Slider", &OptionsScreen::difficultySlider)
      .ComponentField("qualitySlider", "Slider", &OptionsScreen::qualitySlider)
      .ComponentField("debugModeToggle", "Toggle", &OptionsScreen::debugModeToggle)
      .ComponentField("difficultyName", "Text", &OptionsScreen::difficultyName)
      .Handler("MusicToggleCallback", &OptionsScreen::MusicToggleCallback)
      .Handler("MusicVolumeCallback", &OptionsScreen::MusicVolumeCallback)
      .Handler("SoundToggleCallback", &OptionsScreen::SoundToggleCallback)
      .Handler("SoundVolumeCallback", &OptionsScreen::SoundVolumeCallback)
      .Handler("DifficultySliderCallback", &OptionsScreen::DifficultySliderCallback)
      .Handler("QualitySliderCallback", &OptionsScreen::QualitySliderCallback)
      .Handler("DebugModeCallback", &OptionsScreen::DebugModeCallback)
      .Handler("BackButtonCallback", &OptionsScreen::BackButtonCallback);
}

}  // namespace brawlnova
