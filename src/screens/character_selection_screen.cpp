/*
 * Runs the fighter selection for one or two players, from moving the cursor to unlocking and
 * choosing. Keys, taps and buttons meet in a few methods: SetHoverIndex makes the name, model,
 * stat bars, markers, page and highlight follow the cursor, TrySelectCharacter puts a fighter on
 * offer or opens the unlock panel, and SelectButtonCallback makes the choice. Whose turn it is
 * comes from the fighters the hub already holds. OnShow must pick the controls that fit the game
 * mode before the rest runs, since the other methods work on those.
 */
#include "screens/character_selection_screen.h"

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/templates.h"
#include "shops/character_selection_control.h"
#include "screens/loading_battle_screen.h"
#include "framework/screens/screen_navigation.h"
#include "shops/shop_top_bar.h"
#include "shops/upgrade_rating.h"

namespace brawlnova {

namespace {

// Template nodes are optional: a null node is skipped, so callers need no check of their own.
void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}
void ShowMarker(Animator* marker, bool shown) {
  if (marker) marker->node().SetActive(shown);
}
void Flag(Animator* marker, const char* flag, bool value) {
  if (marker) marker->SetBool(flag, value);
}

// A stat panel's five bars, found by name under the panel node.
StatBar StatBarOf(Node* panel) {
  StatBar bar;
  // A missing panel still yields an entry, so statBars and statBarPanels keep the same indices,
  // which UpdateStatBars relies on.
  if (!panel) return bar;
  bar.speedBar = panel->Find("SpeedBar");
  bar.strengthBar = panel->Find("StrengthBar");
  bar.techniqueBar = panel->Find("TechniqueBar");
  bar.comboPowerBar = panel->Find("ComboPowerBar");
  bar.averageBar = panel->Find("AverageBar");
  return bar;
}

// The legend's "fully upgraded" entry shows only with the bars it names (a
// computer's panel has none).
void ShowUpgradedLegend(Node* panel, bool shown) {
  if (Node* entry = panel ? panel->Find("Legend/Upgraded") : nullptr) entry->SetActive(shown);
}

// These modes use the panel with a side for each player. League and championship use the single
// panel, and OnShow leaves both panels alone for a mode in neither group.
bool TwoFighterLayout(GameMode mode) {
  return mode == GameMode::VersusMode || mode == GameMode::TrainingRoom || mode == GameMode::StoryMode;
}

}  // namespace

int DefaultCharacterSelectionScreen::SelectableCount() const {
  return static_cast<int>(GetSelectableCharacters().size());
}

// A player has chosen once the hub holds a fighter for it; any number other than 1 asks about
// player 2.
bool DefaultCharacterSelectionScreen::Chosen(int forPlayer) const {
  return (forPlayer == 1 ? FightHub::GetPlayer1() : FightHub::GetPlayer2()) != nullptr;
}

// Gives 1 until player 1 has a fighter, then 2 until player 2 has one. Story mode skips player 2,
// and 0 means that nobody has a cursor to move.
int DefaultCharacterSelectionScreen::CursorPlayer() const {
  if (!Chosen(1)) return 1;
  if (FightHub::gameMode() != GameMode::StoryMode && !Chosen(2)) return 2;
  return 0;
}

int DefaultCharacterSelectionScreen::GetHoverIndex(int forPlayer) const {
  if (forPlayer == 1) return p1HoverIndex;
  if (forPlayer == 2) return p2HoverIndex;
  WriteLog("GetHoverIndex: argument out of range: player");
  return -1;
}

void DefaultCharacterSelectionScreen::OnShow() {
  currentPlayer = 1;
  statBars.clear();
  for (size_t j = 0; j < statBarPanels.size(); ++j) {
    statBars.push_back(StatBarOf(statBarPanels[j]));
    // Panel 0 is the single layout's and belongs to player 1, so its legend entry always shows.
    // From 1 on the index is the player number, which is what GetCPU is asked about.
    ShowUpgradedLegend(statBarPanels[j], j == 0 || !FightHub::GetCPU(static_cast<int>(j)));
  }
  statMaxValue = FightHub::config().maxStatValue;
  const GameMode mode = FightHub::gameMode();
  // Index into the lists that hold one variant per layout: 0 for the single panel, 1 for the
  // two-fighter panel.
  int k = 0;
  if (TwoFighterLayout(mode)) {
    // Story and training use the versus layout too: one panel per player.
    Show(characterPanelP1P2, true);
    Show(characterPanelP1, false);
    if (characterSelectionControl && P1Portrait.size() > 1) characterSelectionControl->portrait1 = P1Portrait[1];
    k = 1;
  } else if (mode == GameMode::LeagueMode || mode == GameMode::ChampionshipMode) {
    Show(characterPanelP1, true);
    Show(characterPanelP1P2, false);
    if (characterSelectionControl) {
      if (!P1Portrait.empty()) characterSelectionControl->portrait1 = P1Portrait[0];
      characterSelectionControl->p1Position.x = -150;
    }
  }
  // From here on the code uses the single fields, not the lists. A list too short for k leaves its
  // field as it was.
  if (static_cast<size_t>(k) < p1SelectButtons.size()) p1SelectButton = p1SelectButtons[static_cast<size_t>(k)];
  if (static_cast<size_t>(k) < unlockPanels.size()) unlockPanel = unlockPanels[static_cast<size_t>(k)];
  if (static_cast<size_t>(k) < namePlayer1s.size()) namePlayer1 = namePlayer1s[static_cast<size_t>(k)];
  Show(unlockPanel, false);

  // The base class comes after the choice above, so that it and the calls below work with the
  // controls of the layout in use.
  CharacterSelectionScreen::OnShow();
  UseCameraCanvas(canvas);
  if (!characters.empty()) UpdateCharacterPortraits();
  if (stopPreviousSoundEffectsOnLoad) FightHub::StopSounds();
  if (!onLoadSound.empty()) {
    // The clip is captured by value, so the delayed action does not reach back into this screen.
    FightHub::DelayLocalAction([clip = onLoadSound] { FightHub::PlaySound(clip); }, delayBeforePlayingMusic);
  }
  // ShowPage fills currentIndices before SetHoverIndex places the first cursor, because UpdateHud
  // shows a marker only for a fighter on the current page.
  page = 0;
  ShowPage();
  SetHoverIndex(1, 0);
  if (mode == GameMode::StoryMode) {
    // Player 2 gets no turn in story mode, so the name stays hidden instead of following a cursor.
    if (namePlayer2) namePlayer2->text = "???";
  } else {
    ShowMarker(hudPlayer2, false);
    Show(portraitPlayer2 ? &portraitPlayer2->node() : nullptr, true);
    Flag(hudBothPlayers, "IsHidden", true);
  }
  shopTopBar = node().GetComponent<ShopTopBar>();
}

void DefaultCharacterSelectionScreen::UpdateCharacterPortraits() {
  DrawCharacterPortraits(characters, noCharacterSprite, true, true);
}

// ---- keys and pad ----

bool DefaultCharacterSelectionScreen::PanelOpen() const {
  for (Node* panel : {unlockPanel, notEnoughExpPanel, notEnoughCoinPanel}) {
    if (panel && panel->activeInHierarchy()) return true;
  }
  // A switched-off allPanel counts as an open panel too, because UnlockButtonCallback hides it
  // while a "not enough" message is up.
  return allPanel && !allPanel->activeSelf();
}

void DefaultCharacterSelectionScreen::DoFixedUpdate() {
  GameScreen::DoFixedUpdate();
  if (closing) return;
  Engine* e = engine();
  if (!e) return;
  if (PanelOpen()) {
    // A panel asks something: its buttons take the keys; cancel closes it.
    ScreenNavigation::DefaultNavigationSystem(
        this, selectSound, moveCursorSound,
        [this] {
          // The order matters: closing the message brings allPanel back and may highlight the
          // unlock panel, which the second call then hides. One cancel thus closes both.
          CloseNotEnoughPanelCallback();
          CloseUnlockPanelCallback();
        },
        cancelSound);
    return;
  }
  // With no panel up the highlight is the cursor's portrait (a closed panel gives it back).
  if (e->eventSystem) {
    Selectable* selected = e->eventSystem->selected();
    // When both choices are made, CursorPlayer gives 0 and player 1's position is used. A control
    // that is still visible keeps the highlight.
    const int hover = GetHoverIndex(CursorPlayer() == 2 ? 2 : 1);
    if ((!selected || !EventSystem::IsShown(*selected)) && hover >= 0 && hover < static_cast<int>(characters.size()) &&
        characters[static_cast<size_t>(hover)]) {
      e->eventSystem->SetSelected(characters[static_cast<size_t>(hover)]->node().GetComponent<Selectable>());
    }
  }
  // One keyboard or pad drives the player whose turn it is, whatever the mode. On a
  // portrait the arrows move the cursor through the fighters; past the grid's edge, and
  // from the other controls (back, page arrows), they go to the control that lies that
  // way, as on every other screen.
  MenuInput& input = e->menuInput();
  // Several keys may be waiting in one step. The turn, the highlight and the select button are
  // read anew for each, since the key before may have changed them.
  while (std::optional<MenuKey> key = input.TakeNext()) {
    const int who = CursorPlayer();
    Selectable* selected = e->eventSystem ? e->eventSystem->selected() : nullptr;
    Node* select = who == 1 ? p1SelectButton : who == 2 ? p2SelectButton : nullptr;
    // Enter on the select button chooses the fighter on offer, as on its portrait.
    const bool onSelect = selected && select && &selected->node() == select;
    const int portrait = PortraitIndexOf(selected);
    if (who != 0 && portrait >= 0 && portrait != GetHoverIndex(who)) {
      SetHoverIndex(who, portrait);  // a tap or the arrows put the highlight there
    }
    float dx = 0, dy = 0;
    switch (*key) {
      case MenuKey::Up: dy = -1; break;
      case MenuKey::Down: dy = 1; break;
      case MenuKey::Left: dx = -1; break;
      case MenuKey::Right: dx = 1; break;
      case MenuKey::Confirm: {
        // Confirm on any other visible control, such as back or a page arrow, presses that
        // control. The method returns at once because the press may have changed or left the
        // screen.
        if (selected && portrait < 0 && !onSelect && EventSystem::IsShown(*selected)) {
          FightHub::PlaySound(selectSound);
          selected->Submit();
          return;
        }
        if (who == 0) break;
        const int hover = GetHoverIndex(who);
        const bool offered = who == 1 ? p1PreChoosing : p2PreChoosing;
        // The first Enter puts a fighter on offer, the second chooses it. Enter on free fighter 3
        // sets characterIndex to 3 and shows the button; Enter again with the cursor on 3 chooses.
        // If the cursor has moved to 4 in between, Enter offers 4 instead.
        if (offered && characterIndex == hover && select && select->activeInHierarchy()) {
          SelectButtonCallback(who);
        } else {
          TrySelectCharacter(hover, who);
        }
        if (PanelOpen()) return;  // the rest waits for the panel
        break;
      }
      case MenuKey::Cancel:
        // Cancel leaves the screen, as the back button does.
        FightHub::PlaySound(cancelSound);
        GoToPreviousScreen();
        return;
      default: break;
    }
    if (dx != 0 || dy != 0) {
      // The position before the move tells whether the grid took the key. If it is unchanged
      // afterwards, the cursor stood at an edge and the key goes to a neighbouring control.
      const int before = who != 0 ? GetHoverIndex(who) : -1;
      if (portrait >= 0 && who != 0) {
        if (dy < 0) MoveCursorUp();
        else if (dy > 0) MoveCursorDown();
        else if (dx < 0) MoveCursorLeft();
        else MoveCursorRight();
      }
      if (portrait < 0 || who == 0 || GetHoverIndex(who) == before) {
        // At the grid's edge the search starts from the portrait itself. PortraitIndexOf returns
        // an index only for a non-null entry, so it can be dereferenced here.
        Selectable* from = portrait >= 0 && who != 0 ? characters[static_cast<size_t>(portrait)]->node().GetComponent<Selectable>()
                                                     : selected;
        if (from && e->eventSystem) {
          // The search goes by where controls lie on the screen, so the layout is brought up to
          // date first; a cursor move may just have switched the page.
          e->eventSystem->Layout();
          if (Selectable* next = EventSystem::FindInDirection(node(), *from, dx, dy)) {
            const int to = PortraitIndexOf(next);
            // A portrait is reached through MoveCursor so that name, model and bars follow. Any
            // other control just takes the highlight.
            if (to >= 0 && who != 0) {
              MoveCursor(who, to);
            } else {
              e->eventSystem->SetSelected(next);
              FightHub::PlaySound(moveCursorSound);
            }
          }
        }
      }
    }
    // A choice made above may have started closing the screen; keys still waiting must not act on
    // it.
    if (closing) return;
  }
}

// Compares nodes, because the list holds the portraits' Image components while the control is the
// Selectable on the same node. Gives -1 for null or for a control that is no portrait.
int DefaultCharacterSelectionScreen::PortraitIndexOf(const Selectable* control) const {
  if (!control) return -1;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] && &characters[i]->node() == &control->node()) return static_cast<int>(i);
  }
  return -1;
}

// ---- cursor ----

void DefaultCharacterSelectionScreen::MoveCursor(int forPlayer, int index) {
  // Targets outside the roster are dropped, which is what stops the cursor at both ends. The sound
  // plays only if the index really changed, as SetHoverIndex may refuse the move.
  if (index < 0 || index >= SelectableCount()) return;
  const int before = GetHoverIndex(forPlayer);
  SetHoverIndex(forPlayer, index);
  if (GetHoverIndex(forPlayer) != before) FightHub::PlaySound(moveCursorSound);
}

// The cursor runs through the fighters in order, row by row and on to the next
// page; it stops at the first and the last fighter instead of wrapping round.
void DefaultCharacterSelectionScreen::MoveCursorDown(int forPlayer) {
  // A player who has chosen no longer moves. With 4 per row the cursor goes from 5 to 9; with 8
  // fighters in all, 9 is refused and it stays on 5.
  if (Chosen(forPlayer) || charactersPerRow <= 0) return;
  MoveCursor(forPlayer, GetHoverIndex(forPlayer) + charactersPerRow);
}

void DefaultCharacterSelectionScreen::MoveCursorUp(int forPlayer) {
  if (Chosen(forPlayer) || charactersPerRow <= 0) return;
  MoveCursor(forPlayer, GetHoverIndex(forPlayer) - charactersPerRow);
}

void DefaultCharacterSelectionScreen::MoveCursorRight(int forPlayer) {
  if (Chosen(forPlayer)) return;
  MoveCursor(forPlayer, GetHoverIndex(forPlayer) + 1);
}

void DefaultCharacterSelectionScreen::MoveCursorLeft(int forPlayer) {
  if (Chosen(forPlayer)) return;
  MoveCursor(forPlayer, GetHoverIndex(forPlayer) - 1);
}

void DefaultCharacterSelectionScreen::MoveCursorDown() {
  // The forms without a player act for the one whose turn it is, and do nothing when CursorPlayer
  // gives 0.
  if (int p = CursorPlayer()) MoveCursorDown(p);
}
void DefaultCharacterSelectionScreen::MoveCursorUp() {
  if (int p = CursorPlayer()) MoveCursorUp(p);
}
void DefaultCharacterSelectionScreen::MoveCursorLeft() {
  if (int p = CursorPlayer()) MoveCursorLeft(p);
}
void DefaultCharacterSelectionScreen::MoveCursorRight() {
  if (int p = CursorPlayer()) MoveCursorRight(p);
}

// ---- hovering, trying, choosing ----

void DefaultCharacterSelectionScreen::SetHoverIndex(int forPlayer, int index) {
  if (closing) return;
  // The base call comes first, because the markers placed below read p1HoverIndex and
  // p2HoverIndex, which this override does not set itself.
  CharacterSelectionScreen::SetHoverIndex(forPlayer, index);
  const std::vector<CharacterInfo*> fighters = FightHub::GetSelectableCharacters();
  // The same index addresses the roster and the portrait list, so it must fit both; a template may
  // hold fewer portraits than there are fighters.
  if (index >= 0 && index < static_cast<int>(fighters.size()) && index < static_cast<int>(characters.size())) {
    CharacterInfo& fighter = *fighters[static_cast<size_t>(index)];
    if (forPlayer == 2) {
      player2Index = index;
      if (namePlayer2) namePlayer2->text = fighter.characterName;
    } else {
      player1Index = index;
      if (namePlayer1) namePlayer1->text = fighter.characterName;
    }
    if (characterSelectionControl) characterSelectionControl->CreatePlayerModel(forPlayer == 2 ? 2 : 1, index);
    UpdateStatBars(forPlayer == 2 ? 2 : 1, fighter);
    PlaceMarker(hudPlayer1, p1HoverIndex);
    PlaceMarker(hudPlayer2, p2HoverIndex);
    // The shared marker rides on player 2's portrait. UpdateHud shows it only when both cursors
    // are on the same fighter.
    PlaceMarker(hudBothPlayers, p2HoverIndex);
    WriteLog("set p2 hover index: " + std::to_string(index));
    // The page follows the cursor, and the hovered portrait carries the highlight.
    if (index / kFightersPerPage != page && index / kFightersPerPage < maxPage) {
      page = index / kFightersPerPage;
      ShowPage();
    }
    if (Engine* e = engine(); e && e->eventSystem) {
      if (auto* button = characters[static_cast<size_t>(index)]->node().GetComponent<Selectable>()) {
        e->eventSystem->SetSelected(button);
      }
    }
  }
  // Runs for an index out of range too, so the markers match whatever the base class stored.
  UpdateHud();
}

void DefaultCharacterSelectionScreen::PlaceMarker(Animator* marker, int index) {
  if (!marker || index < 0 || index >= static_cast<int>(characters.size()) || !characters[static_cast<size_t>(index)]) {
    return;
  }
  Node& portrait = characters[static_cast<size_t>(index)]->node();
  // A marker that already hangs on this portrait is left alone. Otherwise it becomes the
  // portrait's child, and its offset is zeroed after the change of parent so that it sits at its
  // anchor there.
  if (marker->node().parent() == &portrait) return;
  if (auto* rt = marker->node().GetComponent<RectTransform>()) {
    marker->node().SetParent(&portrait);
    rt->anchoredPosition = Vec2{0, 0};
  } else {
    marker->node().SetParent(&portrait);
  }
}

void DefaultCharacterSelectionScreen::TrySelectCharacter(int index) {
  const int who = CursorPlayer();
  if (who == 0) return;
  // A second tap on the fighter on offer chooses it, as a second Enter does.
  const bool offered = who == 1 ? p1PreChoosing : p2PreChoosing;
  Node* button = who == 1 ? p1SelectButton : p2SelectButton;
  // The fighter must be on offer, under the cursor and have its select button visible. A tap on
  // any other portrait only makes a new offer.
  if (offered && characterIndex == index && GetHoverIndex(who) == index && button && button->activeInHierarchy()) {
    SelectButtonCallback(who);
    return;
  }
  TrySelectCharacter(index, who);
}

void DefaultCharacterSelectionScreen::TrySelectCharacter(int index, int forPlayer) {
  if (closing || forPlayer < 1 || forPlayer > 2 || Chosen(forPlayer)) return;
  const std::vector<CharacterInfo*> fighters = FightHub::GetSelectableCharacters();
  if (index < 0 || index >= static_cast<int>(fighters.size())) return;
  // Kept for the unlock panel, whose button passes just the payment method: UnlockButtonCallback
  // reads the fighter and the player from these two fields.
  characterIndex = index;
  player = forPlayer;
  const CharacterInfo& fighter = *fighters[static_cast<size_t>(index)];
  if (playerVariable->IsCharacterUnlocked(index)) {
    Show(forPlayer == 1 ? p1SelectButton : p2SelectButton, true);
    Show(forPlayer == 1 ? p2SelectButton : p1SelectButton, false);
    (forPlayer == 1 ? p1PreChoosing : p2PreChoosing) = true;
    Show(unlockPanel, false);
  } else {
    // A locked fighter withdraws the offer: both select buttons go and the flag is cleared, so a
    // second Enter or tap cannot choose it.
    Show(p1SelectButton, false);
    Show(p2SelectButton, false);
    (forPlayer == 1 ? p1PreChoosing : p2PreChoosing) = false;
    Show(unlockPanel, true);
    if (expPriceText) expPriceText->text = std::to_string(fighter.expForUnlocking);
    if (coinPriceText) coinPriceText->text = std::to_string(fighter.coinForUnlocking);
  }
  // SetHoverIndex highlights the portrait, so it has to run before the highlight is moved on to a
  // button below.
  SetHoverIndex(forPlayer, index);
  if (Engine* e = engine(); e && e->eventSystem) {
    // Enter next presses what is highlighted: the select button of a free fighter,
    // the unlock panel's preferred control (never a purchase) of a locked one.
    Node* select = forPlayer == 1 ? p1SelectButton : p2SelectButton;
    Selectable* next = nullptr;
    if (unlockPanel && unlockPanel->activeInHierarchy()) next = EventSystem::FindFirst(*unlockPanel);
    else if (select && select->activeInHierarchy()) next = select->GetComponent<Selectable>();
    if (next) e->eventSystem->SetSelected(next);
  }
}

void DefaultCharacterSelectionScreen::SelectButtonCallback(int forPlayer) {
  Node* button = forPlayer == 2 ? p2SelectButton : p1SelectButton;
  // The visible button is the sign that a fighter is on offer; without it, or after the player has
  // chosen, the press does nothing.
  if (!button || !button->activeInHierarchy() || Chosen(forPlayer)) return;
  const int index = GetHoverIndex(forPlayer == 2 ? 2 : 1);
  OnCharacterSelectionAllowed(index, forPlayer);
  if (forPlayer == 2) {
    FightHub::p2CharacterIndex() = index;
    Show(p2SelectButton, false);
  } else {
    FightHub::p1CharacterIndex() = index;
    Show(p1SelectButton, false);
    currentPlayer = 2;
    FillCurrentIndices();
    // Story mode has no second turn, so player 2's marker and cursor are left out.
    if (FightHub::gameMode() != GameMode::StoryMode) {
      ShowMarker(hudPlayer2, true);
      // Player 2's turn opens on its cursor: marker, highlight, name and stat bars.
      SetHoverIndex(2, GetHoverIndex(2));
    }
  }
  UpdateHud();
}

void DefaultCharacterSelectionScreen::OnCharacterSelectionAllowed(int index, int forPlayer) {
  CharacterSelectionScreen::OnCharacterSelectionAllowed(index, forPlayer);
  // The markers depend on who has chosen, which the base call may just have changed.
  UpdateHud();
}

// ---- markers ----

void DefaultCharacterSelectionScreen::UpdateHud() {
  // All three markers are hidden first, and then those that fit the current turn are shown. Once
  // nobody is left to choose, none comes back.
  ShowMarker(hudPlayer1, false);
  ShowMarker(hudPlayer2, false);
  ShowMarker(hudBothPlayers, false);
  const bool story = FightHub::gameMode() == GameMode::StoryMode;
  const auto onPage = [this](int index) {
    return std::find(currentIndices.begin(), currentIndices.end(), index) != currentIndices.end();
  };
  const bool p1Has = Chosen(1), p2Has = Chosen(2);
  const bool p2Choosing = p1Has && !p2Has && !story;
  if (p2Choosing) {
    // Both cursors on one portrait share the one marker that names both players.
    const bool same = player1Index == player2Index;
    ShowMarker(hudPlayer1, !same && onPage(player1Index));
    ShowMarker(hudPlayer2, !same && onPage(player2Index));
    ShowMarker(hudBothPlayers, same && onPage(player2Index));
  } else if (!p1Has) {
    ShowMarker(hudPlayer1, onPage(player1Index));
  }
  if (story) {
    Flag(hudPlayer1, "IsHidden", false);
    Flag(hudPlayer1, "IsSelected", p1Has);
    Flag(hudPlayer2, "IsHidden", true);
    Flag(hudPlayer2, "IsSelected", p2Has);
    Flag(hudBothPlayers, "IsHidden", true);
    Flag(hudBothPlayers, "IsSelected", p1Has && p2Has);
    return;
  }
  const bool sameHover = p1HoverIndex == p2HoverIndex;
  Flag(hudPlayer1, "IsHidden", sameHover && p2PreChoosing);
  Flag(hudPlayer1, "IsSelected", p1Has);
  Flag(hudPlayer2, "IsHidden", sameHover);
  Flag(hudPlayer2, "IsSelected", p2Has);
  // The shared marker's flags change only while player 2 has a fighter on offer; until then they
  // keep the values set earlier, such as the hidden state from OnShow.
  if (p2PreChoosing) {
    Flag(hudBothPlayers, "IsHidden", !sameHover);
    Flag(hudBothPlayers, "IsSelected", p1Has && p2Has);
  }
}

// ---- stat bars ----

void DefaultCharacterSelectionScreen::UpdateStatBars(int forPlayer, CharacterInfo& fighter) {
  const GameMode mode = FightHub::gameMode();
  // Panels are numbered by player in the two-fighter layout, while league and championship share
  // panel 0. A number without a panel ends the method.
  int j = forPlayer;
  if (mode == GameMode::VersusMode) j = forPlayer == 1 ? 1 : 2;
  if (mode == GameMode::LeagueMode || mode == GameMode::ChampionshipMode) j = 0;
  if (j < 0 || j >= static_cast<int>(statBars.size())) return;
  const StatBar& panel = statBars[static_cast<size_t>(j)];
  const bool computer = j != 0 && FightHub::GetCPU(j);
  ShowUpgradedLegend(statBarPanels[static_cast<size_t>(j)], !computer);
  const MaxStatValue& m = statMaxValue;
  // A maximum of zero or less gives an empty bar instead of a division by zero; 60 of 80 gives
  // 0.75.
  const auto fraction = [](double value, double max) { return max > 0 ? static_cast<float>(value / max) : 0.0f; };

  const double speed = fighter.upgradingSpeed.GetStatValueOfCurrentLevel();
  const double strength = fighter.upgradingStrength.GetStatValueOfCurrentLevel();
  const double technique = fighter.upgradingTechnique.GetStatValueOfCurrentLevel();
  const double combo1 = fighter.upgradingPowerCombo1.GetStatValueOfCurrentLevel();
  const double combo2 = fighter.upgradingPowerCombo2.GetStatValueOfCurrentLevel();
  const double maxSpeed = fighter.upgradingSpeed.GetMaxStatValue();
  const double maxStrength = fighter.upgradingStrength.GetMaxStatValue();
  const double maxTechnique = fighter.upgradingTechnique.GetMaxStatValue();
  const double maxCombo1 = fighter.upgradingPowerCombo1.GetMaxStatValue();
  const double maxCombo2 = fighter.upgradingPowerCombo2.GetMaxStatValue();
  // The two combos share one bar, so their mean is set against the mean of the two maxima: powers
  // 30 and 50 with maxima 100 and 60 give 40 / 80 = 0.5.
  const double comboScale = (m.maxComboPower1 + m.maxComboPower2) / 2;

  struct Fills {
    float speed, strength, technique, combo, average;
  };
  const auto fills = [&](double s, double st, double t, double c1, double c2) {
    // Technique as shown grows with its level (a longer bar is always a better fighter).
    Fills f{fraction(s, m.maxSpeed), fraction(st, m.maxStrength),
            static_cast<float>(ShownTechniqueFraction(fighter.upgradingTechnique, t, m.maxTechnique)),
            fraction((c1 + c2) / 2, comboScale), 0};
    // The plain mean of the four bars, taken once they are filled in: 0.5, 0.75, 0.25 and 0.5 give
    // 0.5.
    f.average = (f.speed + f.strength + f.technique + f.combo) / 4;
    return f;
  };
  // A computer's fighter is drawn with speed, strength and technique at their maximum, but with
  // its combos at their current level.
  const Fills current = computer ? fills(maxSpeed, maxStrength, maxTechnique, combo1, combo2)
                                 : fills(speed, strength, technique, combo1, combo2);
  // Uses the same scales as the current values, so the distance between the two fills is what
  // upgrades can still add.
  const Fills reachable = fills(maxSpeed, maxStrength, maxTechnique, maxCombo1, maxCombo2);
  const std::pair<Node*, std::pair<float, float>> bars[] = {
      {panel.speedBar, {current.speed, reachable.speed}},
      {panel.strengthBar, {current.strength, reachable.strength}},
      {panel.techniqueBar, {current.technique, reachable.technique}},
      {panel.comboPowerBar, {current.combo, reachable.combo}},
      {panel.averageBar, {current.average, reachable.average}},
  };
  for (const auto& [bar, values] : bars) {
    if (Image* fill = StatBar::FillOf(bar, StatBar::kCurrentFill)) fill->SetFill(values.first);
    Image* max = StatBar::FillOf(bar, StatBar::kMaxFill);
    // A bar without the second fill still gets its current value above. On a computer's panel that
    // second fill is hidden.
    if (!max) continue;
    max->node().SetActive(!computer);
    if (!computer) max->SetFill(values.second);
  }
}

// ---- pages ----

void DefaultCharacterSelectionScreen::FillCurrentIndices() {
  // With 10 fighters to a page, page 2 covers 20 to 29. The last page may list indices beyond the
  // roster; UpdateHud only looks cursor positions up among them.
  for (int i = 0; i < kFightersPerPage; ++i) currentIndices[static_cast<size_t>(i)] = page * kFightersPerPage + i;
}

void DefaultCharacterSelectionScreen::ShowPage() {
  FillCurrentIndices();
  for (size_t i = 0; i < characterPages.size(); ++i) Show(characterPages[i], static_cast<int>(i) == page);
  // Page 0 is tested first, so that a single page, which is both first and last, shows neither
  // arrow.
  if (page == 0) {
    Show(nextPageButton, maxPage > 1);
    Show(previousButton, false);
  } else if (page == maxPage - 1) {
    Show(nextPageButton, false);
    Show(previousButton, true);
  }
  UpdateHud();
}

void DefaultCharacterSelectionScreen::NextPageButtonCallback() {
  // Clamped to the last page: with maxPage 3, a press on page 2 stays on 2. The cursor keeps its
  // fighter, and its marker hides while that fighter is on another page.
  page = std::min(page + 1, maxPage - 1);
  ShowPage();
}

void DefaultCharacterSelectionScreen::PreviousPageButtonCallback() {
  page = std::max(page - 1, 0);
  ShowPage();
}

// ---- unlocking ----

void DefaultCharacterSelectionScreen::UnlockButtonCallback(const std::string& method) {
  const std::vector<CharacterInfo*> fighters = FightHub::GetSelectableCharacters();
  // No fighter has been tried yet, or the index no longer fits the roster: nothing is charged.
  if (characterIndex < 0 || characterIndex >= static_cast<int>(fighters.size())) return;
  const CharacterInfo& fighter = *fighters[static_cast<size_t>(characterIndex)];
  if (method == "exp") {
    if (playerExperience->GetExp() < fighter.expForUnlocking) {
      // The unlock panel's own state is left alone, so that the player comes back to it when
      // CloseNotEnoughPanelCallback shows allPanel again.
      Show(allPanel, false);
      Show(notEnoughExpPanel, true);
      return;
    }
    playerExperience->DecreaseExp(fighter.expForUnlocking);
  } else if (method == "coin") {
    if (!Coins().TryPay(fighter.coinForUnlocking)) {
      Show(allPanel, false);
      Show(notEnoughCoinPanel, true);
      return;
    }
  } else {
    // An unknown method must stop here, since the lines below unlock the fighter without checking
    // the payment again.
    return;
  }
  playerVariable->UnlockCharacter(characterIndex);
  WriteLog("unlocked: " + fighter.characterName + " by " + method);
  if (shopTopBar) shopTopBar->RefreshNumber();
  if (static_cast<size_t>(characterIndex) < portraits.size() && portraits[static_cast<size_t>(characterIndex)]) {
    if (Text* label = portraits[static_cast<size_t>(characterIndex)]->GetComponentInChildren<Text>(true)) {
      label->text = fighter.characterName;
    }
  }
  UpdateCharacterPortraits();
  Show(unlockPanel, false);
  // The fighter just bought goes straight on offer to the player who tried it, as
  // TrySelectCharacter does for a free one.
  Show(player == 2 ? p2SelectButton : p1SelectButton, true);
  (player == 2 ? p2PreChoosing : p1PreChoosing) = true;
  // The highlight goes back to the portrait. As the fighter is now on offer, the next Enter there
  // chooses it.
  if (Engine* e = engine(); e && e->eventSystem && characterIndex < static_cast<int>(characters.size())) {
    e->eventSystem->SetSelected(characters[static_cast<size_t>(characterIndex)]->node().GetComponent<Selectable>());
  }
}

// The highlight is not moved here: DoFixedUpdate gives it back to the cursor's portrait once it
// finds the selected control hidden.
void DefaultCharacterSelectionScreen::CloseUnlockPanelCallback() { Show(unlockPanel, false); }

void DefaultCharacterSelectionScreen::CloseNotEnoughPanelCallback() {
  Show(notEnoughExpPanel, false);
  Show(notEnoughCoinPanel, false);
  // Shown before the unlock panel is tested, because activeInHierarchy also depends on the
  // parents. If that panel is still open, it gets the highlight back.
  Show(allPanel, true);
  if (unlockPanel && unlockPanel->activeInHierarchy()) {
    if (Engine* e = engine(); e && e->eventSystem) {
      if (Selectable* first = EventSystem::FindFirst(*unlockPanel)) e->eventSystem->SetSelected(first);
    }
  }
}

// ---- templates ----


void RegisterCharacterSelectionScreen(TemplateRegistry& registry) {
  using S = DefaultCharacterSelectionScreen;
  auto binder = registry.AddScreenClass<S>("DefaultCharacterSelectionScreen", "CharacterSelectionScreen");
  // Lists such as p1SelectButtons hold one entry per layout, from which OnShow picks. The
  // template's "statBars" goes into statBarPanels, and OnShow builds the statBars field from those
  // nodes.
  binder.NodeListField("p1SelectButtons", &S::p1SelectButtons)
      .NodeListField("unlockPanels", &S::unlockPanels)
      .ComponentField("expPriceText", "Text", &S::expPriceText)
      .ComponentField("coinPriceText", "Text", &S::coinPriceText)
      .Setting("maxPage", &S::maxPage)
      .Setting("characterSelectionCamara", &S::characterSelectionCamara)
      .ComponentField("characterSelectionControl", "CharacterSelectionControl", &S::characterSelectionControl)
      .NodeListField("P1Portrait", &S::P1Portrait)
      .NodeField("characterPanelP1", &S::characterPanelP1)
      .NodeField("characterPanelP1P2", &S::characterPanelP1P2)
      .Setting("onLoadSound", &S::onLoadSound)
      .Setting("stopPreviousSoundEffectsOnLoad", &S::stopPreviousSoundEffectsOnLoad)
      .Setting("delayBeforePlayingMusic", &S::delayBeforePlayingMusic)
      .Setting("charactersPerRow", &S::charactersPerRow)
      .ComponentListField("namePlayer1s", "Text", &S::namePlayer1s)
      .ComponentField("portraitPlayer1", "Image", &S::portraitPlayer1)
      .ComponentField("portraitPlayer2", "Image", &S::portraitPlayer2)
      .ComponentListField("characters", "Image", &S::characters)
      .ComponentField("hudPlayer1", "Animator", &S::hudPlayer1)
      .ComponentField("hudPlayer2", "Animator", &S::hudPlayer2)
      .ComponentField("hudBothPlayers", "Animator", &S::hudBothPlayers)
      .Setting("noCharacterSprite", &S::noCharacterSprite)
      .NodeListField("statBars", &S::statBarPanels)
      .NodeListField("characterPages", &S::characterPages)
      .NodeField("nextPageButton", &S::nextPageButton)
      .NodeField("previousButton", &S::previousButton)
      .NodeField("notEnoughExpPanel", &S::notEnoughExpPanel)
      .NodeField("notEnoughCoinPanel", &S::notEnoughCoinPanel)
      .Handler("UnlockButtonCallback", &S::UnlockButtonCallback)
      .Handler("NextPageButtonCallback", &S::NextPageButtonCallback)
      .Handler("PreviousPageButtonCallback", &S::PreviousPageButtonCallback)
      .Handler("CloseUnlockPanelCallback", &S::CloseUnlockPanelCallback)
      .Handler("CloseNotEnoughPanelCallback", &S::CloseNotEnoughPanelCallback);
}

}  // namespace brawlnova
