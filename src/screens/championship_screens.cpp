/*
 * Draws the championship bracket and the champion's reward page, and binds both to their
 * templates. The board keeps no results of its own: on show it takes the mode object from the
 * hub's config, lines up its slot lists in round order and paints them from the mode's rounds. Its
 * continue button leads to the next fight's conversation or, at the end, to the reward page, which
 * pays the coins and returns to the main menu. One-way flags keep a second press from leaving or
 * paying twice while a screen change is under way.
 */
#include "screens/championship_screens.h"

#include "progression/character_info.h"
#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "progression/exp_and_coin_configs.h"
#include "screens/flow_support.h"
#include "screens/league_screens.h"
#include "framework/screens/screen_navigation.h"
#include "platform/ui/component_binder.h"

namespace brawlnova {

namespace {

ChampionshipMode& Championship() { return FightHub::config().championshipMode; }

void Highlight(GameScreen* screen) {
  ScreenNavigation::HighlightOption(screen, ScreenNavigation::FindFirstSelectable(screen));
}

constexpr Color kPlayerNameColor{82 / 255.0f, 206 / 255.0f, 98 / 255.0f, 1};
constexpr Color kBeatenColor{0.5f, 0.5f, 0.5f, 1};

// A list shorter than the round needs yields null here, so callers check the slot and skip it
// rather than index past the end.
ChampionshipBoardHolder* SlotAt(const std::vector<ChampionshipBoardHolder*>& slots, size_t i) {
  return i < slots.size() ? slots[i] : nullptr;
}

}  // namespace

// ---- board slot ----

void ChampionshipBoardHolder::FindParts() {
  // Either child may be absent; its pointer then stays null, and the methods below test it before
  // use.
  if (Node* n = node().Find("Avatar")) avatar = n->GetComponent<Image>();
  if (Node* n = node().Find("Name")) nameText = n->GetComponent<Text>();
}

// A null fighter leaves the slot as it was, so the placeholder stays for a pairing that is not
// known yet.
void ChampionshipBoardHolder::SetPlayerToBoard(const CharacterInfo* character) {
  if (!character) return;
  ShowPicture(avatar, character);
  if (avatar) avatar->color = Color{1, 1, 1, 1};  // an empty slot's placeholder turns into the picture
  if (!nameText) return;
  nameText->text = UpperText(character->characterName);
  // Fighters are matched by name, not by address, so another CharacterInfo object with player 1's
  // name is coloured too. Other names keep the colour they had.
  const CharacterInfo* p1 = FightHub::GetPlayer1();
  if (p1 && character->characterName == p1->characterName) nameText->color = kPlayerNameColor;
}

void ChampionshipBoardHolder::SetToLose() {
  if (avatar) avatar->color = kBeatenColor;
  // The name too, so a beaten fighter reads as out where no picture is drawn (terminal).
  if (nameText) nameText->color = kBeatenColor;
}

// ---- board ----

void ChampionshipMatchBoardScreen::OnShow() {
  GameScreen::OnShow();
  // UpdateBoards dereferences this pointer and stops at the size of boards, so both the pointer
  // and InitBoard must come before it.
  championshipMode = &Championship();
  InitBoard();
  UpdateBoards();
  Highlight(this);
}

void ChampionshipMatchBoardScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, "", "", [this] { GoToMainMenuScreen(); });
}

// The position in boards is the index into the mode's rounds: entry 0 takes rounds[0], and
// winnerBoard at entry 3 takes rounds[3]. Changing the order would paint rounds into the wrong
// columns.
void ChampionshipMatchBoardScreen::InitBoard() {
  boards.push_back(round1Board);
  boards.push_back(round2Board);
  boards.push_back(round3Board);
  boards.push_back(winnerBoard);
}

void ChampionshipMatchBoardScreen::UpdateBoards() {
  const auto& rounds = championshipMode->rounds;
  WriteLog("total rounds: " + std::to_string(rounds.size()));
  for (size_t r = 0; r < rounds.size() && r < boards.size(); ++r) {
    const ChampionshipMode::ChampionshipRound& round = rounds[r];
    const std::vector<ChampionshipBoardHolder*>& slots = boards[r];
    // The closing round has no pairings to paint: its first winner goes into slot 0, and an empty
    // winners list leaves the placeholder.
    if (round.lastRound) {
      WriteLog("finish round: " + std::to_string(r));
      if (ChampionshipBoardHolder* slot = SlotAt(slots, 0); slot && !round.winners.empty()) {
        slot->SetPlayerToBoard(round.winners[0]);
      }
      continue;
    }
    WriteLog("Round: " + std::to_string(r));
    WriteLog("total battles: " + std::to_string(round.battles.size()));
    for (size_t k = 0; k < round.battles.size(); ++k) {
      const ChampionshipMode::ChampionshipBattle& battle = round.battles[k];
      // Each battle fills two neighbouring slots: battle 0 takes slots 0 and 1, battle 1 takes
      // slots 2 and 3.
      ChampionshipBoardHolder* first = SlotAt(slots, 2 * k);
      ChampionshipBoardHolder* second = SlotAt(slots, 2 * k + 1);
      if (first) first->SetPlayerToBoard(battle.p1);
      if (second) second->SetPlayerToBoard(battle.p2);
      // The greying must follow SetPlayerToBoard, which turns the picture white again on each
      // repaint. A loser that is not p1 is taken to be p2.
      if (battle.finish) {
        ChampionshipBoardHolder* beaten = battle.loser == battle.p1 ? first : second;
        if (beaten) beaten->SetToLose();
      }
    }
  }
}

void ChampionshipMatchBoardScreen::ContinueButtonCallback() {
  // The flag is shared with GoToMainMenuScreen and is not cleared here, so whichever exit is
  // pressed first wins.
  if (leaving_) return;
  leaving_ = true;
  // At roundNo 3 no fight is left and the champion's page follows. Otherwise a random stage is set
  // before the conversation screen that precedes the fight.
  if (championshipMode->roundNo == 3) {
    FightHub::StartChampionshipCongratulationScreen();
    return;
  }
  FightHub::SetStage(FightHub::config().GetRandomStage());
  FightHub::StartChampionshipBeforeConversationScreen();
}

void ChampionshipMatchBoardScreen::GoToMainMenuScreen() {
  if (leaving_) return;
  leaving_ = true;
  FightHub::StartMainMenuScreen();
}

void ChampionshipMatchBoardScreen::WinButton() {
  // The mode is changed first, then the board is painted again from it. The screen stays open, as
  // leaving_ is not touched.
  championshipMode->FinishRound(true);
  UpdateBoards();
}

void ChampionshipMatchBoardScreen::LoseButton() {
  championshipMode->FinishRound(false);
  UpdateBoards();
}

// ---- congratulation ----

void ChampionshipCongratulationScreen::OnShow() {
  GameScreen::OnShow();
  ShowPicture(avatar, FightHub::GetPlayer1());
  // The text is read from the same setting that RecieveCoinButtonCallback pays out, so the page
  // promises what it pays.
  SetTextLanguage(coinNumberText, std::to_string(playerVariable->coinForWinningChampionshipMode));
  Highlight(this);
}

void ChampionshipCongratulationScreen::DoFixedUpdate() { ScreenNavigation::DefaultNavigationSystem(this); }

void ChampionshipCongratulationScreen::ContinueButtonCallback() {
  // This neither pays nor leaves: the page fades in again and the highlight returns to its first
  // control.
  FadeInFromBlack(FightHub::config().gameGUI.defaultFadeDuration);
  Highlight(this);
}

void ChampionshipCongratulationScreen::RecieveCoinButtonCallback() {
  // The main menu fades in; a second press meanwhile must not pay again.
  if (paid_) return;
  paid_ = true;
  const int n = playerVariable->coinForWinningChampionshipMode;
  WriteLog("earn coin: " + std::to_string(n));
  Coins().Award(n);
  FightHub::StartMainMenuScreen();
}

// ---- registration ----

void RegisterChampionshipScreens(TemplateRegistry& registry) {
  // FindParts is queued through Later instead of run at creation, because it looks up child nodes
  // and they must exist by then.
  ComponentBinder<ChampionshipBoardHolder>(registry, "ChampionshipBoardHolder")
      .Created([](ChampionshipBoardHolder& slot, TemplateBuild& build) { build.Later([&slot] { slot.FindParts(); }); });
  // The strings are the names the templates use for fields and handlers, so renaming one here
  // needs the same change there.
  registry.AddScreenClass<ChampionshipMatchBoardScreen>("ChampionshipMatchBoardScreen", "GameScreen")
      .ComponentListField("round1Board", "ChampionshipBoardHolder", &ChampionshipMatchBoardScreen::round1Board)
      .ComponentListField("round2Board", "ChampionshipBoardHolder", &ChampionshipMatchBoardScreen::round2Board)
      .ComponentListField("round3Board", "ChampionshipBoardHolder", &ChampionshipMatchBoardScreen::round3Board)
      .ComponentListField("winnerBoard", "ChampionshipBoardHolder", &ChampionshipMatchBoardScreen::winnerBoard)
      .Handler("ContinueButtonCallback", &ChampionshipMatchBoardScreen::ContinueButtonCallback)
      .Handler("GoToMainMenuScreen", &ChampionshipMatchBoardScreen::GoToMainMenuScreen)
      .Handler("WinButton", &ChampionshipMatchBoardScreen::WinButton)
      .Handler("LoseButton", &ChampionshipMatchBoardScreen::LoseButton);
  registry.AddScreenClass<ChampionshipCongratulationScreen>("ChampionshipCongratulationScreen", "GameScreen")
      .ComponentField("avatar", "Image", &ChampionshipCongratulationScreen::avatar)
      .ComponentField("coinNumberText", "Text", &ChampionshipCongratulationScreen::coinNumberText)
      .Handler("ContinueButtonCallback", &ChampionshipCongratulationScreen::ContinueButtonCallback)
      .Handler("RecieveCoinButtonCallback", &ChampionshipCongratulationScreen::RecieveCoinButtonCallback);
}

}  // namespace brawlnova
