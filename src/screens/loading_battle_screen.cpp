/*
 * Brings the player from the chosen fighters to the fight, and gives the stage choice the same
 * look. The loading screen starts its sounds and fighter previews, then takes one of two paths:
 * straight to the countdown, or through the difficulty question, whose button callback joins the
 * same countdown. Both paths end in GoToBattleScreen, which fills in the stage and schedules the
 * fight. Fighters, stage and mode are read from the fight hub, so they must be set before either
 * screen is shown.
 */
#include "screens/loading_battle_screen.h"

#include "framework/fight_hub.h"
#include "framework/screen_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "shops/character_selection_control.h"
#include "screens/difficulty_buttons.h"
#include "framework/screens/screen_navigation.h"
#include "framework/screens/screen_registry.h"

namespace brawlnova {

namespace {
// A page template may leave a panel out; its pointer then stays null and the call does nothing.
void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}
// The chosen fighters' previews and names; a player without a fighter gets neither.
void ShowFighters(CharacterSelectionControl* control, Text* namePlayer1, Text* namePlayer2) {
  // The sides are handled separately: with only player 1 chosen, preview 1 and name 1 are set
  // while player 2's label keeps the text it had.
  const GlobalInfo& config = FightHub::config();
  if (config.player1Character) {
    if (control) control->CreatePlayerModel(1, FightHub::p1CharacterIndex());
    if (namePlayer1) namePlayer1->text = config.player1Character->characterName;
  }
  if (config.player2Character) {
    if (control) control->CreatePlayerModel(2, FightHub::p2CharacterIndex());
    if (namePlayer2) namePlayer2->text = config.player2Character->characterName;
  }
}

}  // namespace

// Callers pass their canvas without checking it, so null is accepted here and only logged.
void UseCameraCanvas(Canvas* canvas) {
  if (!canvas) {
    WriteLog("no canvas");
    return;
  }
  WriteLog("canvas");
  canvas->renderMode = Canvas::RenderMode::Camera;
  canvas->useScaler = true;  // matches the screen height
}

void DefaultLoadingBattleScreen::OnShow() {
  LoadingBattleScreen::OnShow();
  // The flag lives in the hub, not in this screen, so it has to be put back to false on each
  // showing, ahead of the next fight.
  FightHub::alreadyGetCoin() = false;
  UseCameraCanvas(canvas);
  // The action holds its own copy of the clip name, so it doesn't read this screen's member when
  // it runs later.
  if (!music.empty()) FightHub::DelayLocalAction([clip = music] { FightHub::PlayMusic(clip); }, delayBeforePlayingMusic);
  if (stopPreviousSoundEffectsOnLoad) FightHub::StopSounds();
  if (!onLoadSound.empty()) {
    // The load sound shares the music's delay. It is queued after StopSounds, so with a delay
    // above zero the stop cannot cut it off.
    FightHub::DelayLocalAction([clip = onLoadSound] { FightHub::PlaySound(clip); }, delayBeforePlayingMusic);
  }
  ShowFighters(characterSelectionControl, namePlayer1, namePlayer2);
  // Returning here leaves the first-time key untouched: a player whose first fight is a
  // championship is still asked for the difficulty in a later mode.
  if (FightHub::gameMode() == GameMode::ChampionshipMode) {
    // The championship sets the computer's skill per round itself.
    Show(stage, true);
    Show(difficultySelectionPanel, false);
    GoToBattleScreen();
    return;
  }
  UpdateDifficultySelection();
}

void DefaultLoadingBattleScreen::DoFixedUpdate() {
  LoadingBattleScreen::DoFixedUpdate();
  // activeInHierarchy also turns false when a parent node is hidden, so keys move nothing on a
  // panel that cannot be seen.
  if (difficultySelectionPanel && difficultySelectionPanel->activeInHierarchy()) {
    ScreenNavigation::DefaultNavigationSystem(this);
  }
}

void DefaultLoadingBattleScreen::UpdateDifficultySelection() {
  // An enabled key means the question is still unanswered. Once it is disabled, the fight is
  // scheduled from here; otherwise DifficultySelectionButtonCallback does it.
  if (!playerVariable->CheckEnableKey(playerVariable->selectDifficultyForTheFirstTimeKey)) {
    Show(stage, true);
    Show(difficultySelectionPanel, false);
    GoToBattleScreen();
    return;
  }
  // The label stays hidden while the question is open, because no countdown runs yet;
  // GoToBattleScreen shows it again.
  Show(loadingText, false);
  Show(stage, false);
  Show(difficultySelectionPanel, true);
  FillDifficultyButtons(*this, difficultySelectionPanel);
  if (Engine* e = engine(); e && e->eventSystem && difficultySelectionPanel) {
    if (Node* normal = difficultySelectionPanel->Find("NormalButton")) {
      e->eventSystem->SetSelected(normal->GetComponent<Selectable>());
    }
  }
}

void DefaultLoadingBattleScreen::DifficultySelectionButtonCallback(const std::string& difficulty) {
  playerVariable->SetDifficulty(ParseDifficulty(difficulty));
  // Turning the key off is what makes later visits skip the question, so it follows the storing of
  // the answer.
  playerVariable->DisableKey(playerVariable->selectDifficultyForTheFirstTimeKey);
  Show(difficultySelectionPanel, false);
  Show(stage, true);
  WriteLog(std::string("select difficulty: ") + ToString(playerVariable->GetDifficulty()));
  GoToBattleScreen();
}

void DefaultLoadingBattleScreen::GoToBattleScreen() {
  // Without a selected stage the picture and name keep what they had, and the fight is scheduled
  // all the same.
  if (const StageOptions* selected = FightHub::config().selectedStage) {
    if (screenshotStage) {
      screenshotStage->sprite = selected->screenshot;
      if (auto* animator = screenshotStage->node().GetComponent<Animator>()) {
        // In story mode the animator is switched off and the screenshot stands still; the other
        // modes switch it on again.
        animator->SetEnabled(FightHub::gameMode() != GameMode::StoryMode);
      }
    }
    if (nameStage) nameStage->text = selected->stageName;
  }
  Show(loadingText, true);
  // The action belongs to this screen: leaving it first drops the action, so no fight starts.
  DelaySynchronizedActionOf(node(), [this] { StartBattle(); }, delayBeforeLoadingNextScreen);
}

void DefaultStageSelectionScreen::OnShow() {
  StageSelectionScreen::OnShow();
  UseCameraCanvas(canvas);
  if (stopPreviousSoundEffectsOnLoad) FightHub::StopSounds();
  ShowFighters(characterSelectionControl, namePlayer1, namePlayer2);
  const GlobalInfo& config = FightHub::config();
  // The hover index and the preview must name the same stage, so both start at entry 0. An empty
  // list leaves picture and name alone.
  stageHoverIndex = 0;
  if (!config.stages.empty()) {
    if (screenshotStage) screenshotStage->sprite = config.stages[0].screenshot;
    if (nameStage) nameStage->text = config.stages[0].stageName;
  }
}

void RegisterLoadingBattleScreens(TemplateRegistry& registry) {
  // The quoted names are how templates reach these members, so a string changed here must be
  // changed in the templates too.
  registry.AddScreenClass<DefaultStageSelectionScreen>("DefaultStageSelectionScreen", "StageSelectionScreen")
      .ComponentField("portraitPlayer1", "Image", &DefaultStageSelectionScreen::portraitPlayer1)
      .ComponentField("portraitPlayer2", "Image", &DefaultStageSelectionScreen::portraitPlayer2)
      .Setting("stopPreviousSoundEffectsOnLoad", &DefaultStageSelectionScreen::stopPreviousSoundEffectsOnLoad)
      .Setting("delayBeforePlayingMusic", &DefaultStageSelectionScreen::delayBeforePlayingMusic)
      .Setting("characterSelectionCamara", &DefaultStageSelectionScreen::characterSelectionCamara)
      .ComponentField("characterSelectionControl", "CharacterSelectionControl",
                      &DefaultStageSelectionScreen::characterSelectionControl);
  registry.AddScreenClass<DefaultLoadingBattleScreen>("DefaultLoadingBattleScreen", "LoadingBattleScreen")
      .Setting("onLoadSound", &DefaultLoadingBattleScreen::onLoadSound)
      .Setting("music", &DefaultLoadingBattleScreen::music)
      .ComponentField("namePlayer1", "Text", &DefaultLoadingBattleScreen::namePlayer1)
      .ComponentField("namePlayer2", "Text", &DefaultLoadingBattleScreen::namePlayer2)
      .ComponentField("nameStage", "Text", &DefaultLoadingBattleScreen::nameStage)
      .ComponentField("portraitPlayer1", "Image", &DefaultLoadingBattleScreen::portraitPlayer1)
      .ComponentField("portraitPlayer2", "Image", &DefaultLoadingBattleScreen::portraitPlayer2)
      .ComponentField("screenshotStage", "Image", &DefaultLoadingBattleScreen::screenshotStage)
      .Setting("stopPreviousSoundEffectsOnLoad", &DefaultLoadingBattleScreen::stopPreviousSoundEffectsOnLoad)
      .Setting("delayBeforePlayingMusic", &DefaultLoadingBattleScreen::delayBeforePlayingMusic)
      .Setting("delayBeforeLoadingNextScreen", &DefaultLoadingBattleScreen::delayBeforeLoadingNextScreen)
      .Setting("characterSelectionCamara", &DefaultLoadingBattleScreen::characterSelectionCamara)
      .ComponentField("characterSelectionControl", "CharacterSelectionControl",
                      &DefaultLoadingBattleScreen::characterSelectionControl)
      .NodeField("difficultySelectionPanel", &DefaultLoadingBattleScreen::difficultySelectionPanel)
      .NodeField("stage", &DefaultLoadingBattleScreen::stage)
      .NodeField("loadingText", &DefaultLoadingBattleScreen::loadingText)
      .Handler("DifficultySelectionButtonCallback", &DefaultLoadingBattleScreen::DifficultySelectionButtonCallback);
}

}  // namespace brawlnova
