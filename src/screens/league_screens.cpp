/*
 * Carries a league from its entry page through the standings to the prize, and builds the
 * conversation lines used around fights. The screens work on the one LeagueMode in the global
 * config, so what one changes the next one sees. The entry page starts or resumes a league, the
 * standings lead to the next fight or, once it is finished, to the congratulation page, and that
 * page pays the coins and marks the reward as received. This mark makes the entry page offer only
 * a new league afterwards.
 */
#include "screens/league_screens.h"

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "platform/coin_store.h"
#include "progression/exp_and_coin_configs.h"
#include "screens/flow_support.h"
#include "framework/screens/screen_navigation.h"
#include "platform/ui/component_binder.h"

namespace brawlnova {

namespace {

LeagueMode& League() { return FightHub::config().leagueMode; }

// A fighter's conversations are indexed by the selected language's number. A fighter with two
// entries and a language index of 2 gives null, which BeforeLine and AfterLine turn into an empty
// line.
const CharacterConversation* Conversation(const CharacterInfo* fighter) {
  if (!fighter) return nullptr;
  const int index = FightHub::config().selectedLanguageIndex;
  if (index < 0 || index >= static_cast<int>(fighter->conversations.size())) return nullptr;
  return &fighter->conversations[static_cast<size_t>(index)];
}

void Highlight(GameScreen* screen) {
  ScreenNavigation::HighlightOption(screen, ScreenNavigation::FindFirstSelectable(screen));
}

}  // namespace

// Only the line is put in upper case; the name is used as passed. "Ana" and "hello" give "Ana", a
// line break and "HELLO".
std::string ConversationLine(const std::string& name, const std::string& line) {
  return name + "\n" + UpperText(line);
}

std::string BeforeLine(const CharacterInfo* fighter) {
  const CharacterConversation* c = Conversation(fighter);
  return c ? c->beforeConversation : std::string();
}

std::string AfterLine(const CharacterInfo* fighter) {
  const CharacterConversation* c = Conversation(fighter);
  return c ? c->afterConversation : std::string();
}

// The sides are handled separately, so a missing fighter leaves that side's label and picture
// unchanged while the other is filled. Names are put in upper case here, unlike in ShowLoserLine.
void ShowBeforeFightLines(GameScreen& screen, Text* p1Text, Text* p2Text, Image* p1Avatar, Image* p2Avatar) {
  CharacterInfo* p1 = FightHub::GetPlayer1();
  CharacterInfo* p2 = FightHub::GetPlayer2();
  if (p1) screen.SetTextLanguage(p1Text, ConversationLine(UpperText(p1->characterName), BeforeLine(p1)));
  if (p2) screen.SetTextLanguage(p2Text, ConversationLine(UpperText(p2->characterName), BeforeLine(p2)));
  ShowPicture(p1Avatar, p1);
  ShowPicture(p2Avatar, p2);
}

void ShowLoserLine(GameScreen& screen, const CharacterInfo* loser, Text* text, Image* avatar) {
  if (loser) screen.SetTextLanguage(text, ConversationLine(loser->characterName, AfterLine(loser)));
  ShowPicture(avatar, loser);
}

// ---- main ----

void LeaderBoardMainScreen::OnShow() {
  GameScreen::OnShow();
  LeagueMode& league = League();
  // Resets the panels, so the warning is closed each time the screen is shown.
  SetShown(mainPanel, true);
  SetShown(warningPanel, false);
  // A new league is the only offer when none is stored or the stored one has paid its reward.
  // Otherwise Continue is offered beside it, even if progress itself is null.
  if (!league.hasProgress) {
    WriteLog("no league progress");
    EnableNewLeaguePanel();
  } else if (league.progress && league.progress->recievedReward) {
    WriteLog("recievedReward");
    EnableNewLeaguePanel();
  } else {
    WriteLog("!recievedReward");
    EnableNewLeagueAndContinuePanel();
  }
  // A stored league that no fight can come from stays viewable, and says so.
  const bool stuck = league.hasProgress && !league.CannotGoOnReason().empty();
  SetShown(cannotGoOnNotice, stuck);
  Highlight(this);
}

void LeaderBoardMainScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, "", "", [this] {
    // Cancel closes an open warning first and leaves the screen only when there is none.
    if (warningPanel && warningPanel->activeSelf()) {
      CloseWarningPanel();
    } else {
      BackButtonCallback();
    }
  });
}

// leaving_ isn't set here, because the routine may end in a warning on this same screen, and
// GoToCharacterSelectionScreen would return at once if the flag were already true.
void LeaderBoardMainScreen::StartNewLeagueButton() {
  if (leaving_) return;
  StartRoutine(NewLeagueRoutine());
}

// After half a second, a stored league brings up the warning instead of being replaced; without
// one the player goes straight to choosing a character.
Routine LeaderBoardMainScreen::NewLeagueRoutine() {
  co_await Seconds{0.5};
  if (League().hasProgress) {
    SetShown(mainPanel, false);
    SetShown(warningPanel, true);
    Highlight(this);
  } else {
    GoToCharacterSelectionScreen();
  }
}

void LeaderBoardMainScreen::GoToCharacterSelectionScreen() {
  if (leaving_) return;
  leaving_ = true;
  // Drops the stored league before the selection starts, so this is the step that the warning
  // panel stands in front of.
  League().ResetProgressData();
  FightHub::StartLeagueMode();
}

void LeaderBoardMainScreen::ContinueButtonCallback() {
  if (leaving_) return;
  leaving_ = true;
  // StartLeaderBoardScreen returns a routine, so it has to be handed to StartRoutine; calling it
  // alone is not enough.
  StartRoutine(FightHub::StartLeaderBoardScreen());
}

// The standings open from the callback given to StartNewLeague, which uses this screen to run the
// routine. If the league can't be started, leaving_ is cleared again so that the buttons keep
// working.
void LeaderBoardMainScreen::GoToLeaderBoardScreen() {
  if (leaving_) return;
  leaving_ = true;
  if (!League().StartNewLeague([this] { StartRoutine(FightHub::StartLeaderBoardScreen()); })) leaving_ = false;
}

void LeaderBoardMainScreen::BackButtonCallback() {
  if (leaving_) return;
  leaving_ = true;
  FightHub::StartMainMenuScreen();
}

void LeaderBoardMainScreen::EnableNewLeaguePanel() {
  SetShown(newLeaguePanel, true);
  SetShown(newLeagueAndContinuePanel, false);
}

void LeaderBoardMainScreen::EnableNewLeagueAndContinuePanel() {
  SetShown(newLeaguePanel, false);
  SetShown(newLeagueAndContinuePanel, true);
}

void LeaderBoardMainScreen::CloseWarningPanel() {
  SetShown(warningPanel, false);
  SetShown(mainPanel, true);
  Highlight(this);
}

// ---- standings ----

void LeaderBoardCellHolder::FindParts() {
  // Parts are found by child name. A missing child, or one without the expected component, leaves
  // its pointer null, and the code filling the row skips it.
  auto part = [this](const char* name) { return node().Find(name); };
  auto image = [&](const char* name) {
    Node* n = part(name);
    return n ? n->GetComponent<Image>() : nullptr;
  };
  auto text = [&](const char* name) {
    Node* n = part(name);
    return n ? n->GetComponent<Text>() : nullptr;
  };
  positionImage = image("Position");
  orderText = text("Order");
  avatar = image("Avatar");
  nameText = text("Name");
  matchNoText = text("MatchNo");
  winText = text("Win");
  loseText = text("Lose");
}

void LeaderBoardScreen::OnShow() {
  GameScreen::OnShow();
  SetNotification();
  // Set before the cells are filled, as part of the state this screen keeps on the league.
  leagueMode = &League();
  players = leagueMode->players;
  UpdateLeaderBoardCells();
  Highlight(this);
}

void LeaderBoardScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, "", "", [this] { BackButtonCallback(); });
}

void LeaderBoardScreen::UpdateLeaderBoardCells() {
  // Read again on each call, because WinButton and LoseButton change the league while the screen
  // is open.
  players = League().players;
  const Color playerColor = ColorFromHex(playerTextColor);
  const Color opponentColor = ColorFromHex(opponentTextColor);
  const std::string matchNo = std::to_string(League().matchNo);
  // Stops at the shorter list: eight members and six cells fill six rows. The row number is the
  // place in the list, so the members must already be in ranking order.
  for (size_t i = 0; i < players.size() && i < leaderBoardCells.size(); ++i) {
    LeaderBoardCellHolder* cell = leaderBoardCells[i];
    const league::PlayerPtr& member = players[i];
    if (!cell || !member) continue;
    SetTextLanguage(cell->orderText, std::to_string(i + 1));
    SetTextLanguage(cell->nameText, UpperText(member->playerName));
    // The match number belongs to the league, so each row shows the same one.
    SetTextLanguage(cell->matchNoText, matchNo);
    SetTextLanguage(cell->winText, std::to_string(member->totalWin));
    SetTextLanguage(cell->loseText, std::to_string(member->totalLose));
    const Color color = member->isPlayer ? playerColor : opponentColor;
    for (Text* t : {cell->orderText, cell->nameText, cell->matchNoText, cell->winText, cell->loseText}) {
      if (t) t->color = color;
    }
    if (cell->positionImage) {
      switch (member->matchStatus) {
        case league::MatchStatus::SAME: cell->positionImage->sprite = equalArrow; break;
        case league::MatchStatus::DOWN: cell->positionImage->sprite = downArrow; break;
        case league::MatchStatus::UP: cell->positionImage->sprite = upArrow; break;
      }
    }
    // The lookup uses the stored name; the upper-case form is for display only.
    ShowPicture(cell->avatar, FightHub::GetCharacterByName(member->playerName));
  }
}

void LeaderBoardScreen::ContinueButtonCallback() {
  if (leaving_) return;
  leaving_ = true;
  // The order matters: a finished league goes to the congratulation page before anyone asks
  // whether it can go on. An unfinished one with a reason against it returns to the main page,
  // which shows the notice, and the rest go to battle.
  if (League().IsLeagueFinished()) {
    FightHub::StartLeagueModeCongratulationScreen();
  } else if (const std::string reason = League().CannotGoOnReason(); !reason.empty()) {
    WriteLog("the league cannot go on: " + reason);
    FightHub::StartLeagueMainScreen();
  } else {
    FightHub::StartLeagueModeBattle();
  }
}

void LeaderBoardScreen::BackButtonCallback() {
  if (leaving_) return;
  leaving_ = true;
  FightHub::StartLeagueMainScreen();
}

// Moves the league on as if the player had won, without a fight, then redraws the rows from the
// new standings. LoseButton does the same for a loss.
void LeaderBoardScreen::WinButton() {
  League().GoToNextMatch(true);
  UpdateLeaderBoardCells();
}

void LeaderBoardScreen::LoseButton() {
  League().GoToNextMatch(false);
  UpdateLeaderBoardCells();
}

void LeaderBoardScreen::SetNotification() { FightHub::SetLeagueModeNotificationAndroid(); }

// Changes the pictures only. The members keep their matchStatus, so the next
// UpdateLeaderBoardCells brings the arrows back.
void LeaderBoardScreen::ResetPositionArrow() {
  for (LeaderBoardCellHolder* cell : leaderBoardCells) {
    if (cell && cell->positionImage) cell->positionImage->sprite = equalArrow;
  }
}

// ---- congratulation ----

void LeagueModeCongratulationScreen::OnShow() {
  GameScreen::OnShow();
  // Has to be set before UpdateWinnerAvatars, which reads the winners through it.
  leagueMode = &League();
  UpdateWinnerAvatars();
  Highlight(this);
}

void LeagueModeCongratulationScreen::DoFixedUpdate() { ScreenNavigation::DefaultNavigationSystem(this); }

void LeagueModeCongratulationScreen::UpdateWinnerAvatars() {
  const std::vector<CharacterInfo*> winners = leagueMode->GetFirstThreeWinner();
  const CharacterInfo* p1 = FightHub::GetPlayer1();
  const league::PlayerList& members = leagueMode->players;
  // Winners and members are read by the same index, so the loop ends at the shorter list and never
  // goes past the third place.
  for (size_t k = 0; k < 3 && k < winners.size() && k < members.size(); ++k) {
    const CharacterInfo* w = winners[k];
    // A member no versus fighter carries (a league of another roster) shows its
    // stored name without a picture; the player's own member is its place either way.
    const std::string& shownName = w ? w->characterName : members[k]->playerName;
    if (w && k < winnerAvatars.size()) ShowPicture(winnerAvatars[k], w);
    Text* name = k < winnerNameTexts.size() ? winnerNameTexts[k] : nullptr;
    SetTextLanguage(name, UpperText(shownName));
    // With a fighter, the player's place is found by comparing names with player 1; without one,
    // the member's isPlayer flag decides.
    const bool mine = w ? p1 && w->characterName == p1->characterName : members[k]->isPlayer;
    if (mine) {
      // Counted from 0 and used later to pick the reward: second place stores 1. When no place
      // matches, the earlier value stays.
      playerPlace = static_cast<int>(k);
      if (name) name->color = ColorFromHex(playerNameTextColor);
    }
  }
}

void LeagueModeCongratulationScreen::ContinueButtonCallback() {
  if (leagueMode->PlayerWon()) {
    // The fade starts before the panels are swapped, so the black overlay covers the change.
    FadeInFromBlack(FightHub::config().gameGUI.defaultFadeDuration);
    SetShown(winnerAvatarPanel, false);
    SetShown(earnRewardPanel, true);
    const std::vector<int>& rewards = playerVariable->coinForWinningLeagueMode;
    // With rewards of 100, 50 and 25, place 1 earns 50. A place outside the list earns 0 instead
    // of reading past its end.
    const int n = playerPlace >= 0 && playerPlace < static_cast<int>(rewards.size())
                      ? rewards[static_cast<size_t>(playerPlace)]
                      : 0;
    SetTextLanguage(coinNumberText, std::to_string(n));
    WriteLog("earn coin: " + std::to_string(n));
    Coins().Award(n);
    Highlight(this);
  } else {
    FightHub::StartMainMenuScreen();
  }
  // Runs whether or not there was a prize, so a league that ended without a win is closed as well.
  DisableLeagueProgress();
}

void LeagueModeCongratulationScreen::OKEarnReawardButtonCallback() { FightHub::StartMainMenuScreen(); }

// Saving is what keeps the mark for the next start of the game. With no progress there is nothing
// to mark, and nothing is saved.
void LeagueModeCongratulationScreen::DisableLeagueProgress() {
  if (!leagueMode->progress) return;
  leagueMode->progress->recievedReward = true;
  leagueMode->SaveProgressData();
}

// ---- registration ----

void RegisterLeagueScreens(TemplateRegistry& registry) {
  // The parts are looked up through build.Later rather than at creation, because FindParts needs
  // the row's child nodes to exist.
  ComponentBinder<LeaderBoardCellHolder>(registry, "LeaderBoardCellHolder")
      .Created([](LeaderBoardCellHolder& cell, TemplateBuild& build) { build.Later([&cell] { cell.FindParts(); }); });
  registry.AddScreenClass<LeaderBoardMainScreen>("LeaderBoardMainScreen", "GameScreen")
      .NodeField("mainPanel", &LeaderBoardMainScreen::mainPanel)
      .NodeField("warningPanel", &LeaderBoardMainScreen::warningPanel)
      .NodeField("newLeaguePanel", &LeaderBoardMainScreen::newLeaguePanel)
      .NodeField("newLeagueAndContinuePanel", &LeaderBoardMainScreen::newLeagueAndContinuePanel)
      .NodeField("cannotGoOnNotice", &LeaderBoardMainScreen::cannotGoOnNotice)
      .Handler("StartNewLeagueButton", &LeaderBoardMainScreen::StartNewLeagueButton)
      .Handler("GoToCharacterSelectionScreen", &LeaderBoardMainScreen::GoToCharacterSelectionScreen)
      .Handler("ContinueButtonCallback", &LeaderBoardMainScreen::ContinueButtonCallback)
      .Handler("GoToLeaderBoardScreen", &LeaderBoardMainScreen::GoToLeaderBoardScreen)
      .Handler("BackButtonCallback", &LeaderBoardMainScreen::BackButtonCallback)
      .Handler("EnableNewLeaguePanel", &LeaderBoardMainScreen::EnableNewLeaguePanel)
      .Handler("EnableNewLeagueAndContinuePanel", &LeaderBoardMainScreen::EnableNewLeagueAndContinuePanel)
      .Handler("CloseWarningPanel", &LeaderBoardMainScreen::CloseWarningPanel);
  // The two text colours are kept as strings and turned into colours each time the rows are
  // updated.
  registry.AddScreenClass<LeaderBoardScreen>("LeaderBoardScreen", "GameScreen")
      .Setting("opponentTextColor", &LeaderBoardScreen::opponentTextColor)
      .Setting("playerTextColor", &LeaderBoardScreen::playerTextColor)
      .Setting("upArrow", &LeaderBoardScreen::upArrow)
      .Setting("downArrow", &LeaderBoardScreen::downArrow)
      .Setting("equalArrow", &LeaderBoardScreen::equalArrow)
      .ComponentListField("leaderBoardCells", "LeaderBoardCellHolder", &LeaderBoardScreen::leaderBoardCells)
      .Handler("ContinueButtonCallback", &LeaderBoardScreen::ContinueButtonCallback)
      .Handler("BackButtonCallback", &LeaderBoardScreen::BackButtonCallback)
      .Handler("WinButton", &LeaderBoardScreen::WinButton)
      .Handler("LoseButton", &LeaderBoardScreen::LoseButton)
      .Handler("SetNotification", &LeaderBoardScreen::SetNotification)
      .Handler("ResetPositionArrow", &LeaderBoardScreen::ResetPositionArrow);
  // The avatar and name lists are matched by position, so the template has to list both from first
  // place to third.
  registry.AddScreenClass<LeagueModeCongratulationScreen>("LeagueModeCongratulationScreen", "GameScreen")
      .ComponentListField("winnerAvatars", "Image", &LeagueModeCongratulationScreen::winnerAvatars)
      .ComponentListField("winnerNameTexts", "Text", &LeagueModeCongratulationScreen::winnerNameTexts)
      .ComponentField("coinNumberText", "Text", &LeagueModeCongratulationScreen::coinNumberText)
      .Setting("playerNameTextColor", &LeagueModeCongratulationScreen::playerNameTextColor)
      .NodeField("winnerAvatarPanel", &LeagueModeCongratulationScreen::winnerAvatarPanel)
      .NodeField("earnRewardPanel", &LeagueModeCongratulationScreen::earnRewardPanel)
      .Handler("ContinueButtonCallback", &LeagueModeCongratulationScreen::ContinueButtonCallback)
      .Handler("OKEarnReawardButtonCallback", &LeagueModeCongratulationScreen::OKEarnReawardButtonCallback)
      .Handler("DisableLeagueProgress", &LeagueModeCongratulationScreen::DisableLeagueProgress);
}

}  // namespace brawlnova
