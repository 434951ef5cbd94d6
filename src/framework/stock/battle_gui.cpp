#include "framework/stock/battle_gui.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/fight/fight.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/services.h"
#include "framework/stock/pause_screen.h"
#include "framework/stock/stock_flows.h"
#include "screens/screen_registry.h"
#include "ui/language_options.h"

namespace brawlnova {

namespace {

constexpr float kConcedeDelaySeconds = 3;

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

void Show(Node* node, bool shown) {
  if (node && node->activeSelf() != shown) node->SetActive(shown);
}

float Fraction(float value, float total) { return total > 0 ? std::clamp(value / total, 0.0f, 1.0f) : 0.0f; }

}  // namespace

BattleGUI::~BattleGUI() = default;

void BattleGUI::OnShow() {
  GameScreen::OnShow();
  playerExp = playerExperience;
  Show(developerButtons, showDeveloperButtons || Prefs().GetInt(kDebugModeKey) != 0);
  Show(specialMoveButton1, false);
  Show(specialMoveButton2, false);
  if (messageText) messageText->text.clear();
}

bool BattleGUI::StartFight(FightSetup setup) {
  // Both sides may pick the same fighter; a fighter record holds one side's life
  // and gauge, so player 2 fights with a copy for the length of this fight.
  CharacterInfo*& second = setup.players[1].character;
  if (second && second == setup.players[0].character) {
    mirror_ = std::make_unique<CharacterInfo>(*second);
    second = mirror_.get();
  }
  FightEvents events;
  events.onGameBegin = [this](CharacterInfo& p1, CharacterInfo& p2, const StageOptions* stage) {
    OnGameBegin(p1, p2, stage);
  };
  events.onRoundEnd = [this](CharacterInfo* winner, CharacterInfo* loser) { OnRoundEnd(winner, loser); };
  events.onMoveStart = [this](int player, const MoveInfo& move) { OnMoveStart(player, move); };
  events.onGameEnd = [](CharacterInfo* winner, CharacterInfo* loser) { FightHub::FireGameEnds(winner, loser); };
  std::string error;
  fight_ = Fight::Create(setup, std::move(events), error);
  if (!fight_) {
    Game::Current().log.Write("the fight cannot start: " + error);
    return false;
  }
  return true;
}

void BattleGUI::FixedUpdate() {
  if (!fight_ || fight_->IsOver() || FightHub::IsGamePaused()) return;
  if (concedingPlayer_ != 0 && fight_->State().phase == FightPhase::Fighting) {
    CharacterInfo* loser = concedingPlayer_ == 1 ? player1.character : player2.character;
    if (loser) loser->currentLifePoints = 0;
  }
  fight_->Step();  // may end the fight and start the next screen
}

void BattleGUI::Update() {
  KeyboardInput();
  UpdateSpecialMoveButtons();
  Refresh();
  // The pause screen leaves once the fight runs again.
  if (!FightHub::IsGamePaused()) {
    if (auto* pause = dynamic_cast<PauseScreen*>(FightHub::currentScreen())) FightHub::HideScreen(pause);
  }
}

void BattleGUI::KeyboardInput() {
  if (!fight_ || FightHub::IsGamePaused() || FightHub::GetCPU(1)) return;
  MenuInput& input = engine()->menuInput();
  const int facing = fight_->State().fighters[0].facing;
  if (input.Take(MenuKey::Right)) HoldDirection(facing > 0 ? 1 : 2);
  if (input.Take(MenuKey::Left)) HoldDirection(facing > 0 ? 2 : 1);
  if (input.Take(MenuKey::Up)) HoldDirection(3);
  if (input.Take(MenuKey::Down)) HoldDirection(0);
  if (input.Take(MenuKey::Confirm)) PressButton(1);
  if (input.Take(MenuKey::Cancel)) PauseButtonCallback();
}

void BattleGUI::HoldDirection(int direction) {
  if (!fight_ || direction < 0 || direction > 3) return;
  fight_->PushInput(1, FightInput::Hold(static_cast<FightDirection>(direction)));
}

void BattleGUI::PressButton(int button) {
  if (!fight_ || button < 1 || button > 8) return;
  fight_->PushInput(1, FightInput::Press(static_cast<ButtonPress>(button - 1)));
}

void BattleGUI::PauseButtonCallback() {
  if (FightHub::IsGamePaused()) return;
  FightHub::PauseGame(true);
  if (FightHub::IsGamePaused()) FightHub::ShowScreen(FightHub::config().gameGUI.pauseScreen);
}

void BattleGUI::UpdateSpecialMoveButtons() {
  if (!player1.character) return;
  const float g = player1.character->currentGaugePoints;
  const int m = player1.character->maxGaugePoints;
  const bool shown1 = specialMoveButton1 && specialMoveButton1->activeSelf();
  if (g < static_cast<float>(m)) {
    if (g < static_cast<float>(m / 2)) {
      if (shown1) specialMoveButton1->SetActive(false);
    } else if (!shown1) {
      if (specialMoveButton1) specialMoveButton1->SetActive(true);
    } else if (specialMoveButton2 && specialMoveButton2->activeSelf()) {
      specialMoveButton2->SetActive(false);
    }
  } else if (g == static_cast<float>(m)) {
    if (specialMoveButton2 && !specialMoveButton2->activeSelf()) specialMoveButton2->SetActive(true);
  }
}

void BattleGUI::PressToWin() {
  if (player2.character) player2.character->currentLifePoints = 0;
  Concede(2);
}

void BattleGUI::PressToLose() {
  if (player1.character) player1.character->currentLifePoints = 0;
  Concede(1);
}

void BattleGUI::Concede(int player) {
  Fight* fight = fight_.get();
  // The delayed action finds this HUD again, so a fight ended meanwhile is left alone.
  FightHub::DelayLocalAction(
      [fight, player] {
        BattleGUI* gui = CurrentBattleGUI();
        if (gui && gui->fight() == fight) gui->concedingPlayer_ = player;
      },
      kConcedeDelaySeconds);
}

void BattleGUI::Refresh() {
  if (!fight_) return;
  const FightState state = fight_->State();
  BattleGUIPlayer* players[2] = {&player1, &player2};
  Image* lifeBars[2] = {player1LifeBar, player2LifeBar};
  Image* gaugeBars[2] = {player1GaugeBar, player2GaugeBar};
  Text* names[2] = {player1Name, player2Name};
  Text* wins[2] = {player1Wins, player2Wins};
  for (int i = 0; i < 2; ++i) {
    const FighterState& f = state.fighters[i];
    if (lifeBars[i]) lifeBars[i]->SetFill(Fraction(f.life, static_cast<float>(f.lifePoints)));
    if (gaugeBars[i]) gaugeBars[i]->SetFill(Fraction(f.gauge, static_cast<float>(f.maxGauge)));
    if (names[i] && f.character) names[i]->text = f.character->characterName;
    if (wins[i]) wins[i]->text = std::string(static_cast<size_t>(std::max(0, f.roundsWon)), '*');
    players[i]->wonRounds = f.roundsWon;
    players[i]->targetLife = f.life;
  }
  if (timerText) timerText->text = std::to_string(state.timerSeconds);
  const LanguageOptions* language = currentLanguage;
  if (roundText && language && state.round > 0) {
    roundText->text = state.round == fight_->MaxRounds() && state.round > 1
                          ? language->finalRound
                          : ReplaceAll(language->round, "%round%", std::to_string(state.round));
  }
  if (messageText && language) {
    std::string message;
    switch (state.phase) {
      case FightPhase::RoundIntro: message = roundText ? roundText->text : ""; break;
      case FightPhase::Fighting:
        if (fight_->RoundSteps() - state.remainingSteps < static_cast<int>(fight_->Setup().fps)) message = language->fight;
        break;
      case FightPhase::RoundOver:
        if (!fight_->Rounds().empty()) {
          const RoundResult& last = fight_->Rounds().back();
          if (last.ending == RoundEnding::TimeOver) {
            message = language->timeOver;
          } else if (last.winner != 0 && last.lifeLeft[last.winner - 1] >= last.lifePoints[last.winner - 1]) {
            message = language->perfect;
          }
        }
        break;
      case FightPhase::GameOver:
        if (CharacterInfo* winner = fight_->WinnerCharacter()) {
          message = ReplaceAll(language->victory, "%character%", winner->characterName);
        }
        break;
      default: break;
    }
    messageText->text = ReplaceLineBreaks(message);
  }
  if (arenaText) arenaText->text = SideView();
}

std::string BattleGUI::SideView() const {
  const FightState state = fight_->State();
  const int columns = std::max(8, arenaColumns);
  std::string row(static_cast<size_t>(columns), '.');
  const float width = state.stageWidth > 0 ? state.stageWidth : 1;
  for (int i = 0; i < 2; ++i) {
    const FighterState& f = state.fighters[i];
    int column = static_cast<int>(std::lround(f.x / width * static_cast<float>(columns - 1)));
    column = std::clamp(column, 0, columns - 1);
    char glyph = i == 0 ? '1' : '2';
    if (f.action == FighterAction::Guarding || f.action == FighterAction::BlockStun) glyph = i == 0 ? '[' : ']';
    row[static_cast<size_t>(column)] = glyph;
    if (f.movePhase == MovePhase::Active) {
      const int reach = column + f.facing;
      if (reach >= 0 && reach < columns && row[static_cast<size_t>(reach)] == '.') row[static_cast<size_t>(reach)] = '*';
    }
  }
  return "|" + row + "|";
}

// ---- the fight's scene ----

BattleGUI* CurrentBattleGUI() {
  if (!Game::HasCurrent()) return nullptr;
  Node* canvas = Game::Current().screens.canvas;
  Node& root = canvas ? *canvas : Game::Current().engine.sceneRoot();
  for (BattleGUI* gui : root.GetComponentsInChildren<BattleGUI>(true)) {
    if (!gui->node().destroying()) return gui;
  }
  return nullptr;
}

void InstallFightScene(Game& game) {
  ScreenHub& hub = game.screens;
  hub.startFight = [&game] {
    ScreenHub& h = game.screens;
    if (BattleGUI* old = CurrentBattleGUI()) old->node().Destroy();
    Component* component = nullptr;
    std::unique_ptr<Node> node;
    if (const ScreenTemplate* hud = game.config.gameGUI.battleGUI) {
      node = GameTemplateRegistry().Instantiate(*hud, game.config.gameGUI.fonts, &component);
    }
    auto* gui = dynamic_cast<BattleGUI*>(component);
    if (!gui) {
      node = std::make_unique<Node>("BattleGUI");
      node->AddComponent<RectTransform>();
      gui = node->AddComponent<BattleGUI>();
    }
    Node* parent = h.canvas && !h.canvas->destroying() ? h.canvas : &game.engine.sceneRoot();
    parent->Adopt(std::move(node));
    h.fightSceneShown = true;
    gui->OnShow();
    const auto seed = static_cast<std::uint64_t>(game.random.Range(INT_MAX));
    if (!gui->StartFight(FightSetupFromHub(seed))) {
      gui->node().Destroy();
      h.fightSceneShown = false;
      h.fightRunning = false;
    }
  };
  hub.endFight = [&game] {
    game.screens.fightSceneShown = false;
    if (BattleGUI* gui = CurrentBattleGUI()) {
      gui->OnHide();
      gui->node().Destroy();
    }
  };
}

void RegisterBattleGUI(TemplateRegistry& registry) {
  registry.AddScreenClass<BattleGUI>("BattleGUI", "GameScreen")
      .ComponentField("player1LifeBar", "Image", &BattleGUI::player1LifeBar)
      .ComponentField("player2LifeBar", "Image", &BattleGUI::player2LifeBar)
      .ComponentField("player1GaugeBar", "Image", &BattleGUI::player1GaugeBar)
      .ComponentField("player2GaugeBar", "Image", &BattleGUI::player2GaugeBar)
      .ComponentField("player1Name", "Text", &BattleGUI::player1Name)
      .ComponentField("player2Name", "Text", &BattleGUI::player2Name)
      .ComponentField("player1Wins", "Text", &BattleGUI::player1Wins)
      .ComponentField("player2Wins", "Text", &BattleGUI::player2Wins)
      .ComponentField("roundText", "Text", &BattleGUI::roundText)
      .ComponentField("timerText", "Text", &BattleGUI::timerText)
      .ComponentField("messageText", "Text", &BattleGUI::messageText)
      .ComponentField("arenaText", "Text", &BattleGUI::arenaText)
      .NodeField("controllerLayout", &BattleGUI::controllerLayout)
      .NodeField("specialMoveButton1", &BattleGUI::specialMoveButton1)
      .NodeField("specialMoveButton2", &BattleGUI::specialMoveButton2)
      .NodeField("developerButtons", &BattleGUI::developerButtons)
      .Setting("showDeveloperButtons", &BattleGUI::showDeveloperButtons)
      .Setting("arenaColumns", &BattleGUI::arenaColumns)
      .Handler("PressToWin", &BattleGUI::PressToWin)
      .Handler("PressToLose", &BattleGUI::PressToLose)
      .Handler("HoldDirection", &BattleGUI::HoldDirection)
      .Handler("PressButton", &BattleGUI::PressButton)
      .Handler("PauseButtonCallback", &BattleGUI::PauseButtonCallback);
}

}  // namespace brawlnova
