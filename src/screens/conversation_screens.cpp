/*
 * Shows the fighters' lines around a league or championship fight and then moves on to the next
 * screen. One class serves the pages before a fight and another the pages after it; each is
 * registered under two names, and the after-fight class tells its pages apart by mode. OnShow
 * fills the lines and pictures through shared helpers and highlights the first selectable, and the
 * continue button leaves once, guarded by leaving_.
 */
#include "screens/conversation_screens.h"

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/screens/screen_navigation.h"
#include "progression/character_info.h"
#include "screens/league_screens.h"

namespace brawlnova {

namespace {

void Highlight(GameScreen* screen) {
  ScreenNavigation::HighlightOption(screen, ScreenNavigation::FindFirstSelectable(screen));
}

// In the championship a wonPlayer of 1 makes player 2 the loser, and any other value makes it
// player 1. The league gives null while the player's match is unset or has no loser yet, so the
// caller has to accept null.
const CharacterInfo* LoserOf(AfterFightConversationScreen::Mode mode) {
  if (mode == AfterFightConversationScreen::Mode::Championship) {
    return FightHub::wonPlayer() == 1 ? FightHub::GetPlayer2() : FightHub::GetPlayer1();
  }
  const LeagueMode& league = FightHub::config().leagueMode;
  if (league.playerMatch && league.playerMatch->loser) return league.FighterOf(*league.playerMatch->loser);
  return nullptr;
}

// Shared by both registrations of the class, so a field added here reaches the league page and the
// championship page alike.
template <class Binder>
void BindBeforeFight(Binder binder) {
  using S = BeforeFightConversationScreen;
  binder.Setting("roundStr", &S::roundStr)
      .ComponentField("roundText", "Text", &S::roundText)
      .ComponentField("P1ConversationText", "Text", &S::P1ConversationText)
      .ComponentField("P2ConversationText", "Text", &S::P2ConversationText)
      .ComponentField("p1Avatar", "Image", &S::p1Avatar)
      .ComponentField("p2Avatar", "Image", &S::p2Avatar)
      .Handler("ContinnueButtonCallback", &S::ContinnueButtonCallback);
}

template <class Binder>
void BindAfterFight(Binder binder) {
  using S = AfterFightConversationScreen;
  binder.ComponentField("loserConversationText", "Text", &S::loserConversationText)
      .ComponentField("loserAvatar", "Image", &S::loserAvatar)
      .Handler("ContinueButtonCallback", &S::ContinueButtonCallback);
}

}  // namespace

void BeforeFightConversationScreen::OnShow() {
  GameScreen::OnShow();
  ShowBeforeFightLines(*this, P1ConversationText, P2ConversationText, p1Avatar, p2Avatar);
  if (roundText) {
    const int round = FightHub::config().championshipMode.roundNo;
    // Keeps the index inside roundStr: with three names, rounds 0 to 2 are shown, while round 3 or
    // a negative one leaves the label as it was.
    if (round >= 0 && round < static_cast<int>(roundStr.size())) {
      // A round name that names a text of the language is shown in the player's language.
      const std::string& name = roundStr[static_cast<size_t>(round)];
      const std::string* text = currentLanguage ? currentLanguage->FindText(name) : nullptr;
      SetTextLanguage(roundText, text ? *text : name);
    }
  }
  Highlight(this);
}

void BeforeFightConversationScreen::DoFixedUpdate() { ScreenNavigation::DefaultNavigationSystem(this); }

void BeforeFightConversationScreen::ContinnueButtonCallback() {
  if (leaving_) return;
  leaving_ = true;
  FightHub::StartLoadingBattleScreen();
}

void AfterFightConversationScreen::OnShow() {
  GameScreen::OnShow();
  ShowLoserLine(*this, LoserOf(mode), loserConversationText, loserAvatar);
  Highlight(this);
}

void AfterFightConversationScreen::DoFixedUpdate() { ScreenNavigation::DefaultNavigationSystem(this); }

void AfterFightConversationScreen::ContinueButtonCallback() {
  if (leaving_) return;
  leaving_ = true;
  // A league fight goes on to the result whoever won. A championship fight does so only if player
  // 1 won; otherwise the continue screen follows.
  if (mode == Mode::League || FightHub::wonPlayer() == 1) {
    FightHub::StartResultScreen();
  } else {
    FightHub::StartChampionshipContinueScreen();
  }
}

void RegisterConversationScreens(TemplateRegistry& registry) {
  BindBeforeFight(registry.AddScreenClass<BeforeFightConversationScreen>("LeagueModeBeforeConversationScreen",
                                                                         "GameScreen"));
  BindBeforeFight(registry.AddScreenClass<BeforeFightConversationScreen>(
      "ChampionshipConversationBeforeBattleScreen", "GameScreen"));
  BindAfterFight(registry.AddScreenClass<AfterFightConversationScreen>("LeagueModeAfterConversationScreen",
                                                                       "GameScreen"));
  // mode starts as League, so only this registration has to set it. Without the setup function
  // LoserOf would read the league's match, and a lost fight would go to the result instead of the
  // continue screen.
  BindAfterFight(registry.AddScreenClass<AfterFightConversationScreen>(
      "ChampionshipConversationAfterBattleScreen", "GameScreen",
      [](AfterFightConversationScreen& s) { s.mode = AfterFightConversationScreen::Mode::Championship; }));
}

}  // namespace brawlnova
