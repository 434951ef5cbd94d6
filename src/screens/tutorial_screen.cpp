/*
 * Shows the rules text of the current game mode, then plays a closing animation and opens the
 * mode's own screen. OnShow fills in the text, schedules the audio and starts a timer; the timer's
 * end, or a tap or confirm caught in DoFixedUpdate, starts Leave. Both ways out check leaving_,
 * which Leave sets, and advance_ holds the timer's id while it is pending.
 */
#include "screens/tutorial_screen.h"

#include "framework/fight_hub.h"
#include "framework/services.h"
#include "platform/engine/engine.h"
#include "framework/screens/screen_registry.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

void TutorialScreen::OnShow() {
  GameScreen::OnShow();
  UpdateText();
  // The clip name is copied into the action, so the delayed call reads nothing from this screen.
  // An empty name schedules nothing.
  if (!music.empty()) FightHub::DelayLocalAction([clip = music] { FightHub::PlayMusic(clip); }, delayBeforePlayingMusic);
  if (!sound.empty()) FightHub::DelayLocalAction([clip = sound] { FightHub::PlaySound(clip); }, delayBeforePlayingMusic);
  advance_ = StartRoutine(AdvanceAfterWait());
  WriteLog("tutorial on show");
}

void TutorialScreen::UpdateText() {
  if (!tutorialMessageText || !currentLanguage) return;
  switch (FightHub::gameMode()) {
    case GameMode::VersusMode: tutorialMessageText->text = currentLanguage->versusModeTutorial; break;
    case GameMode::LeagueMode: tutorialMessageText->text = currentLanguage->leagueModeTutorial; break;
    case GameMode::ChampionshipMode: tutorialMessageText->text = currentLanguage->championshipModeTutorial; break;
    default: break;
  }
}

void TutorialScreen::DoFixedUpdate() {
  Engine* e = engine();
  // Taps during the out-animation are ignored: the page is already leaving.
  if (leaving_ || !e) return;
  MenuInput& input = e->menuInput();
  if (input.tapped() || input.Take(MenuKey::Confirm)) {
    // The timer has to stop here, or it could run out during the out-animation.
    if (advance_) StopRoutine(advance_);
    advance_ = 0;
    StartRoutine(Leave());
  }
}

Routine TutorialScreen::AdvanceAfterWait() {
  co_await Seconds{kAutomaticAdvanceSeconds};
  // The timer is ending by itself, so its id is cleared and a later tap does not stop a finished
  // routine.
  advance_ = 0;
  if (!leaving_) StartRoutine(Leave());
}

Routine TutorialScreen::Leave() {
  leaving_ = true;
  if (auto* animator = node().GetComponent<Animator>()) animator->Play("TutorialScreenOut");
  // The wait is a fixed half second, not read from the clip, so a longer animation would be cut
  // off unless the constant grows with it.
  co_await Seconds{kOutAnimationSeconds};
  GoToNextScreen();
}

void TutorialScreen::GoToNextScreen() {
  switch (FightHub::gameMode()) {
    case GameMode::VersusMode: FightHub::StartCharacterSelectionScreen(); break;
    case GameMode::LeagueMode: FightHub::StartLeagueMainScreen(); break;
    case GameMode::ChampionshipMode: FightHub::StartChampionshipMode(); break;
    default: break;
  }
}

void RegisterTutorialScreen(TemplateRegistry& registry) {
  registry.AddScreenClass<TutorialScreen>("TutorialScreen", "GameScreen")
      .Setting("sound", &TutorialScreen::sound)
      .Setting("music", &TutorialScreen::music)
      .Setting("delayBeforePlayingMusic", &TutorialScreen::delayBeforePlayingMusic)
      .ComponentField("tutorialMessageText", "Text", &TutorialScreen::tutorialMessageText)
      .ComponentField("tapToContinuetext", "Text", &TutorialScreen::tapToContinuetext)
      .Handler("GoToNextScreen", &TutorialScreen::GoToNextScreen);
}

}  // namespace brawlnova
