/*
 * Drives the character selection screen inside a game harness and checks cursor moves, previews,
 * stat bars, unlocking, paging and leaving. The tests start the screen in a game mode through
 * Open, act on it by keys, clicks or direct calls, and then read back the node tree, the screen's
 * own fields, the configuration and the wallet. After key presses a test runs a frame before it
 * looks at the result, while clicks are checked straight away. A fighter is known by its
 * zero-based place in the selectable list, and the same number picks its portrait, its lock state
 * and its page.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/services.h"
#include "shops/character_selection_control.h"
#include "screens/character_selection_screen.h"
#include "menu_flow/menu_flow_support.h"

namespace brawlnova {
namespace {

using testing::MenuFlowTest;

// Root of the main panel's paths. NotEnoughExpPanel and TopBar lie beside this panel, not under
// it, so their paths are written out in full.
constexpr const char* kAll = "CharacterSelectionScreen/AllPanel";

class SelectionTest : public MenuFlowTest {
 protected:
  // The selection screen shown at once in a mode (player 2 computer except in training).
  DefaultCharacterSelectionScreen* Open(GameMode mode) {
    config().InitData();  // as the main menu does before any mode
    // The mode and the two CPU flags are shared state of FightHub, so they are set before the
    // screen is started. Versus and league give player 2 to the computer, training does not.
    FightHub::gameMode() = mode;
    FightHub::SetCPU(1, false);
    FightHub::SetCPU(2, mode != GameMode::TrainingRoom);
    FightHub::StartCharacterSelectionScreen(0);
    auto* screen = dynamic_cast<DefaultCharacterSelectionScreen*>(h.screen());
    // A non-fatal check, because gtest's ASSERT macros work only in functions that return void.
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // Path of a portrait by list index. The first ten sit under Portraits and the later ones under
  // MorePortraits, and the number is not restarted: 12 gives MorePortraits/Portrait12.
  std::string Portrait(int index) {
    return std::string(kAll) + (index < 10 ? "/Portraits/Portrait" : "/MorePortraits/Portrait") + std::to_string(index);
  }
  // The first locked fighter of the list.
  int FirstLocked() {
    // The result is an index into this list, or -1 when all its fighters are unlocked, so callers
    // check it before they index with it.
    const int count = static_cast<int>(FightHub::GetSelectableCharacters().size());
    for (int i = 0; i < count; ++i) {
      if (!variables().IsCharacterUnlocked(i)) return i;
    }
    return -1;
  }
  // Reads how full one image of a stat bar is. The image "bar" shows the value in force and
  // "max_upgrading_bar" the value after all upgrades.
  float Fill(const std::string& statPanel, const char* bar, const char* image) {
    return h.Find(std::string(kAll) + "/" + statPanel + "/" + bar + "/" + image)->GetComponent<Image>()->fillAmount;
  }
};

TEST_F(SelectionTest, TheGridCursorRunsThroughTheFightersInOrderAndStopsAtTheEnds) {
  // Ten fighters, four to a row: three rows, the last half full.
  config().storyMode.selectableCharactersInVersusMode.resize(10);
  // The list is cut to ten before the screen opens, so the grid starts out with indices 0 to 9.
  DefaultCharacterSelectionScreen* screen = Open(GameMode::VersusMode);
  screen->charactersPerRow = 4;
  struct Case {
    const char* move;
    int from, to;
    bool sound;
  };
  // Vertical moves add or subtract 4 and are dropped when the target is outside 0 to 9: down from
  // 6 would be 10 and up from 1 would be -3, so both stay. Horizontal moves step by one through
  // the whole list, so right from 7 crosses into the next row at 8.
  const Case cases[] = {
      {"down", 9, 9, false}, {"down", 6, 6, false}, {"down", 1, 5, true}, {"up", 1, 1, false}, {"up", 6, 2, true},
      {"right", 7, 8, true}, {"right", 4, 5, true}, {"left", 4, 3, true}, {"left", 0, 0, false}, {"right", 9, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.move) + " from " + std::to_string(c.from));
    screen->SetHoverIndex(1, c.from);
    // Cleared after the cursor is placed, so that only a sound of the move itself is counted. A
    // move that goes nowhere has to be silent.
    h.game().screens.audio.sounds.clear();
    const std::string move = c.move;
    if (move == "down") screen->MoveCursorDown();
    if (move == "up") screen->MoveCursorUp();
    if (move == "right") screen->MoveCursorRight();
    if (move == "left") screen->MoveCursorLeft();
    EXPECT_EQ(screen->p1HoverIndex, c.to);
    EXPECT_EQ(screen->player1Index, c.to);
    EXPECT_EQ(!h.game().screens.audio.sounds.empty(), c.sound);
  }
  // Requests past the list are ignored.
  screen->TrySelectCharacter(10, 1);
  screen->SetHoverIndex(1, -1);
  // The last case left the cursor at 9, so 9 here shows that neither index 10 nor -1 moved it.
  EXPECT_EQ(screen->p1HoverIndex, 9);
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/UnlockPanel"));
  // Players are numbered 1 and 2. Any other number is answered with -1 and a log line.
  EXPECT_EQ(screen->GetHoverIndex(3), -1);
  EXPECT_TRUE(h.Logged("GetHoverIndex: argument out of range: player"));
}

TEST_F(SelectionTest, KeysMoveTryAndConfirmAndTheHoveredFighterIsPreviewed) {
  DefaultCharacterSelectionScreen* screen = Open(GameMode::LeagueMode);
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/CharacterPanelP1"));
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/CharacterPanelP1P2"));
  auto* control = screen->node().GetComponent<CharacterSelectionControl>();
  EXPECT_FLOAT_EQ(control->p1Position.x, -150);
  // The cursor starts at 0: Right makes it 1 and Down adds a row of five, which gives 6.
  h.Press(MenuKey::Right);
  h.Press(MenuKey::Down);
  h.Frame();
  EXPECT_EQ(screen->p1HoverIndex, 6) << "five to a row in the shipped template";
  // Index 6, counted from zero, so the seventh fighter of the list.
  const CharacterInfo* sixth = FightHub::GetSelectableCharacters()[6];
  EXPECT_EQ(h.Label(std::string(kAll) + "/CharacterPanelP1/Player1/Name"), sixth->characterName);
  ASSERT_NE(control->p1Model, nullptr);
  EXPECT_EQ(control->p1Model->parent(), h.Find(std::string(kAll) + "/CharacterPanelP1/Player1/ModelAnchor"));
  EXPECT_EQ(control->p1Model->GetComponent<PreviewModel>()->model, sixth->characterModel);
  EXPECT_EQ(control->p1Model->GetComponent<HitBox>(), nullptr) << "a preview never fights";
  EXPECT_EQ(control->p1Model->GetComponent<Animator>()->currentClip(), "State1");
  EXPECT_EQ(h.game().screens.events->selected(), h.Find(Portrait(6))->GetComponent<Selectable>())
      << "the hovered portrait carries the highlight";

  // The first fighters are free: confirm offers the select button, a second confirm chooses.
  h.Press(MenuKey::Up);
  // Up has taken the cursor from 6 back to 1, and Left takes it to 0.
  h.Press(MenuKey::Left);
  h.Press(MenuKey::Confirm);
  h.Frame();
  EXPECT_EQ(screen->p1HoverIndex, 0);
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/P1SelectButton"));
  // The first confirm only makes the offer. Nothing reaches the configuration until the second
  // one.
  EXPECT_EQ(config().player1Character, nullptr);
  h.Press(MenuKey::Confirm);
  h.Frame();
  EXPECT_EQ(config().player1Character, FightHub::GetSelectableCharacters()[0]);
  EXPECT_TRUE(screen->closing);
  EXPECT_TRUE(config().leagueMode.startLeague) << "league mode starts the new league at once";
  EXPECT_TRUE(std::filesystem::exists(config().leagueMode.ProgressFilePath()));
}

TEST_F(SelectionTest, VersusHandsTheChoiceToPlayerTwoThenGoesToTheStagesAfterAFightClockDelay) {
  DefaultCharacterSelectionScreen* screen = Open(GameMode::VersusMode);
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/CharacterPanelP1P2"));
  EXPECT_TRUE(h.IsActive(Portrait(0) + "/HudPlayer1")) << "the marker sits on the hovered portrait";
  EXPECT_FALSE(h.IsActive(Portrait(0) + "/HudPlayer2"));
  // The first click on an unlocked portrait offers the fighter, and the select button then chooses
  // it and passes the turn on.
  h.Click(Portrait(1));
  h.Click(std::string(kAll) + "/P1SelectButton");
  EXPECT_EQ(screen->currentPlayer, 2);
  EXPECT_EQ(FightHub::p1CharacterIndex(), 1);
  // Player 2 still has to choose, so the screen must not begin to leave yet.
  EXPECT_FALSE(screen->closing);
  h.Click(Portrait(3));
  // The same kind of click now moves player 2's cursor, because currentPlayer is 2. Player 1's
  // marker stays where the choice was made.
  EXPECT_EQ(screen->p2HoverIndex, 3);
  EXPECT_EQ(h.Label(std::string(kAll) + "/CharacterPanelP1P2/Player2/Name"),
            FightHub::GetSelectableCharacters()[3]->characterName);
  EXPECT_TRUE(h.IsActive(Portrait(3) + "/HudPlayer2")) << "player 2's marker on the hovered portrait";
  EXPECT_TRUE(h.IsActive(Portrait(1) + "/HudPlayer1"));
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/P2SelectButton"));
  // A second tap on the offered portrait chooses it, as the select button does.
  h.Click(Portrait(3));
  EXPECT_EQ(FightHub::p2CharacterIndex(), 3);
  EXPECT_TRUE(screen->closing);
  // Sets a lower bound on the delay: after 47 frames the selection screen is still current.
  // RunUntilScreen below sets the upper bound.
  h.Frames(47);
  EXPECT_EQ(h.ScreenName(), "CharacterSelectionScreen");
  h.Frame();
  EXPECT_TRUE(RunUntilScreen("StageSelectionScreen", 3));
}

TEST_F(SelectionTest, PlayerTwosTurnOpensWithItsCursorMarkedAndHighlighted) {
  // Player 1 chooses with keys; player 2's cursor starts on the first portrait.
  struct Case {
    int p1Pick;
    const char* marker;  // the one marker on the first portrait
    const char* absent;  // the marker that must not share it
  };
  // When player 1 picks portrait 0, both cursors meet there and one shared marker replaces the
  // single ones. When player 1 picks portrait 1, portrait 0 belongs to player 2 alone.
  const Case cases[] = {{0, "HudBothPlayers", "HudPlayer1"}, {1, "HudPlayer2", "HudBothPlayers"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1Pick);
    DefaultCharacterSelectionScreen* screen = Open(GameMode::VersusMode);
    for (int i = 0; i < c.p1Pick; ++i) h.Press(MenuKey::Right);
    // Two confirms as before: one offers the fighter and the next chooses it, which starts player
    // 2's turn without any cursor key for player 2.
    h.Press(MenuKey::Confirm);
    h.Frame();
    h.Press(MenuKey::Confirm);
    h.Frame();
    ASSERT_EQ(screen->currentPlayer, 2);
    EXPECT_TRUE(h.IsActive(Portrait(0) + "/" + c.marker));
    EXPECT_FALSE(h.IsActive(Portrait(0) + "/" + c.absent));
    // With pick 0 player 1's own marker is the one that must be absent, so it is looked for only
    // when the picks differ.
    if (c.p1Pick != 0) {
      EXPECT_TRUE(h.IsActive(Portrait(c.p1Pick) + "/HudPlayer1"));
    }
    EXPECT_EQ(h.game().screens.events->selected(), h.Find(Portrait(0))->GetComponent<Selectable>())
        << "Enter next tries player 2's fighter";
    // Only shows that the preview is filled in before player 2 has pressed a key.
    EXPECT_GT(Fill("CharacterPanelP1P2/Player2/Stats", "SpeedBar", "bar"), 0) << "player 2's fighter is previewed";
    h.Press(MenuKey::Confirm);
    h.Frame();
    EXPECT_TRUE(h.IsActive(std::string(kAll) + "/P2SelectButton"));
  }
}

TEST_F(SelectionTest, StatBarsMeasureTheHumanAndTheComputerFighterDifferently) {
  Open(GameMode::VersusMode);
  CharacterInfo* fighter = FightHub::GetSelectableCharacters()[0];
  const MaxStatValue& m = config().maxStatValue;
  // A person's fighter is measured at its current level, as a fraction of the configured maximum
  // for that stat.
  const double speed = fighter->upgradingSpeed.GetStatValueOfCurrentLevel();
  const double technique = fighter->upgradingTechnique.GetStatValueOfCurrentLevel();
  EXPECT_FLOAT_EQ(Fill("CharacterPanelP1P2/Player1/Stats", "SpeedBar", "bar"), static_cast<float>(speed / m.maxSpeed));
  // The asset's technique rises with its level: its bar grows with it, so the fully
  // upgraded bar is never shorter than the one of now.
  ASSERT_GT(fighter->upgradingTechnique.GetMaxStatValue(), technique);
  EXPECT_FLOAT_EQ(Fill("CharacterPanelP1P2/Player1/Stats", "TechniqueBar", "bar"),
                  static_cast<float>(technique / m.maxTechnique));
  // Strictly longer, because the assertion above makes sure that technique still has room to grow.
  EXPECT_GT(Fill("CharacterPanelP1P2/Player1/Stats", "TechniqueBar", "max_upgrading_bar"),
            Fill("CharacterPanelP1P2/Player1/Stats", "TechniqueBar", "bar"));
  EXPECT_FLOAT_EQ(Fill("CharacterPanelP1P2/Player1/Stats", "SpeedBar", "max_upgrading_bar"),
                  static_cast<float>(fighter->upgradingSpeed.GetMaxStatValue() / m.maxSpeed));
  const float fills[] = {Fill("CharacterPanelP1P2/Player1/Stats", "SpeedBar", "bar"),
                         Fill("CharacterPanelP1P2/Player1/Stats", "StrengthBar", "bar"),
                         Fill("CharacterPanelP1P2/Player1/Stats", "TechniqueBar", "bar"),
                         Fill("CharacterPanelP1P2/Player1/Stats", "ComboPowerBar", "bar")};
  // The average is the mean of the four fractions, not of the raw stats: fills of 0.2, 0.4, 0.6
  // and 0.8 would give 0.5. The tolerance allows for float rounding.
  EXPECT_NEAR(Fill("CharacterPanelP1P2/Player1/Stats", "AverageBar", "bar"),
              (fills[0] + fills[1] + fills[2] + fills[3]) / 4, 1e-6);

  // The legend names the reachable bars only where they are drawn: not for the computer.
  const std::string upgradedLegend = "/Stats/Legend/Upgraded";
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/CharacterPanelP1P2/Player1" + upgradedLegend));
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/CharacterPanelP1P2/Player2" + upgradedLegend));

  // Player 2 is the computer: it fights at the highest levels, and nothing is left to upgrade.
  h.Click(Portrait(0));
  // Player 1 has to finish first. The next click then puts player 2 on the same fighter, so the
  // two panels differ only by who controls them.
  h.Click(std::string(kAll) + "/P1SelectButton");
  h.Click(Portrait(0));
  EXPECT_FLOAT_EQ(Fill("CharacterPanelP1P2/Player2/Stats", "SpeedBar", "bar"),
                  static_cast<float>(fighter->upgradingSpeed.GetMaxStatValue() / m.maxSpeed));
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/CharacterPanelP1P2/Player2/Stats/SpeedBar/max_upgrading_bar"));
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/CharacterPanelP1P2/Player2" + upgradedLegend));
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/HudBothPlayers") || h.IsActive(Portrait(0) + "/HudBothPlayers"));

  // In training both sides are people, and both panels name both colours.
  Open(GameMode::TrainingRoom);
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/CharacterPanelP1P2/Player2" + upgradedLegend));
}

TEST_F(SelectionTest, ALockedFighterIsUnlockedWithExactlyEnoughCoinsOrRefusedWithoutExperience) {
  DefaultCharacterSelectionScreen* screen = Open(GameMode::VersusMode);
  const int locked = FirstLocked();
  // Stops here when nothing is locked, since -1 turned into a size_t would index far outside the
  // list.
  ASSERT_GE(locked, 0);
  const CharacterInfo* fighter = FightHub::GetSelectableCharacters()[static_cast<size_t>(locked)];
  EXPECT_TRUE(h.IsActive(Portrait(locked) + "/LockImage"));
  EXPECT_EQ(h.Find(Portrait(locked))->GetComponent<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  // Trying a locked fighter brings up the unlock panel with its two prices in place of the select
  // button.
  h.Click(Portrait(locked));
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/UnlockPanel"));
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/P1SelectButton"));
  EXPECT_EQ(h.Label(std::string(kAll) + "/UnlockPanel/ExpPrice"), std::to_string(fighter->expForUnlocking));
  EXPECT_EQ(h.Label(std::string(kAll) + "/UnlockPanel/CoinPrice"), std::to_string(fighter->coinForUnlocking));

  // Not enough experience: the panel says so and nothing changes.
  ASSERT_GT(fighter->expForUnlocking, 0);
  h.Click(std::string(kAll) + "/UnlockPanel/ExpButton");
  // The refusal hides the whole main panel, and closing it brings the panel back.
  EXPECT_FALSE(h.IsActive(kAll));
  EXPECT_TRUE(h.IsActive("CharacterSelectionScreen/NotEnoughExpPanel"));
  EXPECT_FALSE(variables().IsCharacterUnlocked(locked));
  h.Click("CharacterSelectionScreen/NotEnoughExpPanel/CloseButton");
  EXPECT_TRUE(h.IsActive(kAll));
  EXPECT_FALSE(h.IsActive("CharacterSelectionScreen/NotEnoughExpPanel"));

  // Called directly, with a payment name that neither of the two buttons clicked in this test
  // stands for.
  screen->UnlockButtonCallback("gems");
  EXPECT_FALSE(variables().IsCharacterUnlocked(locked)) << "an unknown method does nothing";

  // Exactly the price, to pin the boundary: a balance equal to the price is enough and leaves 0.
  Coins().SetCoins(fighter->coinForUnlocking);
  h.Click(std::string(kAll) + "/UnlockPanel/CoinButton");
  EXPECT_EQ(Coins().GetCoins(), 0);
  EXPECT_TRUE(variables().IsCharacterUnlocked(locked));
  EXPECT_FALSE(h.IsActive(Portrait(locked) + "/LockImage"));
  EXPECT_EQ(h.Label(Portrait(locked)), fighter->characterName);
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/UnlockPanel"));
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/P1SelectButton")) << "the player who tried it may choose it now";
  h.Frame();
  EXPECT_EQ(h.Label("CharacterSelectionScreen/TopBar/CoinValue"), "0");
}

TEST_F(SelectionTest, PagesOfTenShowOneAtATimeAndFollowTheCursor) {
  DefaultCharacterSelectionScreen* screen = Open(GameMode::VersusMode);
  EXPECT_TRUE(h.IsActive(Portrait(9)));
  // Fourteen fighters make two pages, indices 0 to 9 and 10 to 13.
  EXPECT_FALSE(h.IsActive(Portrait(10)));
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/NextPageButton"));
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/PreviousPageButton"));
  h.Click(std::string(kAll) + "/NextPageButton");
  EXPECT_EQ(screen->page, 1);
  // currentIndices holds list indices, not places on the page, so the first entry of page 1 is 10.
  EXPECT_EQ(screen->currentIndices[0], 10);
  EXPECT_TRUE(h.IsActive(Portrait(13)));
  EXPECT_FALSE(h.IsActive(Portrait(14))) << "only fourteen fighters";
  EXPECT_FALSE(h.IsActive(std::string(kAll) + "/NextPageButton"));
  EXPECT_TRUE(h.IsActive(std::string(kAll) + "/PreviousPageButton"));
  // The button is hidden on the last page, so the callback is called directly to reach its own
  // limit.
  screen->NextPageButtonCallback();
  EXPECT_EQ(screen->page, 1) << "no page past the last";
  h.Click(std::string(kAll) + "/PreviousPageButton");
  EXPECT_EQ(screen->page, 0);
  // Index 12 is on page 1, so placing the cursor there has to turn the page as well.
  screen->SetHoverIndex(1, 12);
  EXPECT_EQ(screen->page, 1);
  EXPECT_TRUE(h.IsActive(Portrait(12) + "/HudPlayer1"));
}

TEST_F(SelectionTest, CancelLeavesAsTheBackButtonDoes) {
  const std::pair<GameMode, const char*> cases[] = {{GameMode::VersusMode, "MainMenuScreen"},
                                                    {GameMode::TrainingRoom, "MainMenuScreen"}};
  for (const auto& [mode, next] : cases) {
    Open(mode);
    h.Press(MenuKey::Cancel);
    h.Frame();
    // Leaving may take some frames, so this waits up to 3 seconds of engine time.
    EXPECT_TRUE(RunUntilScreen(next, 3));
  }
}

}  // namespace
}  // namespace brawlnova
