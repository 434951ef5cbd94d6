// Every control a player can tap on a menu screen or panel can also be reached with
// the arrow keys: a breadth-first walk over "this key from this control highlights
// that one", from where the screen starts, must meet every shown, enabled control.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/screens/game_gui.h"
#include "framework/stock/stock_flows.h"
#include "platform/ui/event_system.h"
#include "support/game_harness.h"
#include "support/hidden_panels.h"

namespace brawlnova {
namespace {

struct ScreenShape {
  const char* name;
  float width, height;
};

class KeyReachTest : public ::testing::TestWithParam<ScreenShape> {
 protected:
  KeyReachTest() {
    GlobalInfo& config = FightHub::config();
    config.expAndCoinConfigs.DisableKey(config.expAndCoinConfigs.selectLanguageForTheFirstTimeKey);
    config.InitData();
    // A league and a championship under way, so their screens have something to show.
    config.player1Character = config.characters[0].get();
    config.player2Character = config.characters[1].get();
    FightHub::SetStage(&config.stages[0]);
    EXPECT_TRUE(config.leagueMode.StartNewLeague({}));
    EXPECT_TRUE(config.championshipMode.InitPlayers());
    h.engine().screenWidth = GetParam().width;
    h.engine().screenHeight = GetParam().height;
    h.Frame();
  }

  EventSystem& events() { return *h.engine().eventSystem; }
  Node& root() { return h.screen()->node(); }

  std::string PathOf(const Selectable& control) { return EventSystem::PathUnder(root(), control); }

  // The controls the player can tap now on the current screen.
  std::set<Selectable*> Tappable() {
    events().Layout();
    const std::vector<Selectable*> shown = EventSystem::SelectablesUnder(root());
    return {shown.begin(), shown.end()};
  }

  // Walks the highlight with the four arrows from where it stands and names the
  // tappable controls it never reaches; empty when every one is reached.
  std::string Unreached(const std::string& what) {
    // Every control tappable in any state the walk passes through (a page the arrows turn to).
    std::set<Selectable*> targets = Tappable();
    if (targets.empty()) return "";
    Selectable* start = events().selected();
    if (!start || !targets.contains(start)) start = EventSystem::FindFirst(root());
    if (!start) return what + ": nothing to start from\n";
    // A place of the walk is a control in a state of the screen, told by what it shows: a
    // key may turn a page, and from the same Back button the arrows then lead elsewhere.
    // Each place keeps the arrows it has still to try; a hidden state's places wait until
    // a later key shows that state again.
    using Place = std::pair<Selectable*, std::set<Selectable*>>;
    std::set<Selectable*> reached{start};
    std::map<Place, std::vector<MenuKey>> untried;
    const auto meet = [&](Selectable* s, const std::set<Selectable*>& shown) {
      reached.insert(s);
      return untried.emplace(Place{s, shown}, std::vector<MenuKey>{MenuKey::Up, MenuKey::Down, MenuKey::Left, MenuKey::Right}).second;
    };
    meet(start, targets);
    // The moves seen so far, to come back to a state whose places still have arrows to try
    // once the current state has none left (a page left before all its controls were tried).
    std::map<std::pair<Place, MenuKey>, Place> moves;
    const auto press = [&](Selectable* from, MenuKey key) {
      const Place place{from, Tappable()};
      events().SetSelected(from);
      h.Press(key);
      h.Frames(2);
      const std::set<Selectable*> shown = Tappable();
      targets.insert(shown.begin(), shown.end());
      Selectable* to = events().selected();
      if (!to || !shown.contains(to)) return;
      moves[{place, key}] = Place{to, shown};
      meet(to, shown);
    };
    int returns = 0;
    for (;;) {
      const std::set<Selectable*> now = Tappable();
      bool moved = false;
      for (auto& [place, keys] : untried) {
        if (keys.empty() || place.second != now) continue;
        const MenuKey key = keys.back();
        keys.pop_back();
        press(place.first, key);
        moved = true;
        break;  // the state may have changed: look again
      }
      if (moved) continue;
      // Nothing left here: the shortest known way to a place with arrows still to try.
      std::map<Place, std::pair<Place, MenuKey>> cameFrom;
      std::vector<Place> queue;
      for (const auto& [place, keys] : untried) {
        if (place.second == now) queue.push_back(place);
      }
      std::set<Place> seen(queue.begin(), queue.end());
      const Place* goal = nullptr;
      for (size_t i = 0; i < queue.size() && !goal; ++i) {
        for (const auto& [move, to] : moves) {
          if (move.first != queue[i] || seen.contains(to)) continue;
          seen.insert(to);
          cameFrom.emplace(to, move);
          queue.push_back(to);
          if (!untried[to].empty()) {
            goal = &queue.back();
            break;
          }
        }
      }
      if (!goal || ++returns > 1000) break;  // all tried, or the screen keeps going other ways
      std::vector<std::pair<Place, MenuKey>> way;
      for (Place at = *goal; cameFrom.contains(at); at = cameFrom.at(at).first) way.push_back(cameFrom.at(at));
      for (auto it = way.rbegin(); it != way.rend(); ++it) {
        if (Tappable() != it->first.second) break;  // the screen went another way: look again
        press(it->first.first, it->second);
      }
    }
    std::ostringstream missing;
    for (Selectable* s : targets) {
      if (!reached.contains(s)) missing << "  " << what << ": " << PathOf(*s) << "\n";
    }
    return missing.str();
  }

  testing::GameHarness h;
};

TEST_P(KeyReachTest, EveryTappableControlOfEveryMenuScreenAndPanelIsReachedByTheArrows) {
  GameGUI& gui = FightHub::config().gameGUI;
  // The fighter choice is checked in each mode that brings the player to it; the fight
  // plays its own keys and is left out.
  std::vector<std::pair<const ScreenTemplate*, GameMode>> screens;
  for (const auto& t : gui.templates) {
    if (t.get() == gui.battleGUI || t.get() == gui.pauseScreen) continue;
    if (t.get() == gui.characterSelectionScreen) {
      for (GameMode mode : {GameMode::None, GameMode::StoryMode, GameMode::VersusMode, GameMode::TrainingRoom,
                            GameMode::LeagueMode, GameMode::ChampionshipMode}) {
        screens.emplace_back(t.get(), mode);
      }
    } else {
      screens.emplace_back(t.get(), GameMode::None);
    }
  }
  ASSERT_GT(screens.size(), 10u);
  std::string faults;
  for (const auto& [screen, mode] : screens) {
    const std::string what =
        screen->name + (mode == GameMode::None ? "" : " in mode " + std::to_string(static_cast<int>(mode)));
    SCOPED_TRACE(what);
    FightHub::gameMode() = mode;
    FightHub::StartScreen(screen, screen->name, 0);
    h.RunFor(2.5);  // fades and the first timed steps are over
    if (!h.screen()) continue;
    faults += Unreached(what);
    // Pages the arrows turn to are met by the walk itself; panels are opened here.
    const std::vector<Node*> panels = testing::HiddenPanels(h.screen()->node());
    for (Node* panel : panels) {
      // A page shown in place of another (the same anchors and position) hides it meanwhile.
      std::vector<Node*> replaced;
      auto* rect = panel->GetComponent<RectTransform>();
      for (const auto& sibling : panel->parent()->children()) {
        auto* other = sibling->GetComponent<RectTransform>();
        if (sibling.get() != panel && sibling->activeSelf() && rect && other && rect->anchorMin == other->anchorMin &&
            rect->anchorMax == other->anchorMax && rect->anchoredPosition == other->anchoredPosition) {
          replaced.push_back(sibling.get());
        }
      }
      for (Node* page : replaced) page->SetActive(false);
      panel->SetActive(true);
      h.Frames(2);
      faults += Unreached(what + " with " + panel->name());
      panel->SetActive(false);
      for (Node* page : replaced) page->SetActive(true);
      h.Frames(2);
    }
    if (screen == gui.characterSelectionScreen && mode == GameMode::VersusMode) {
      // Enter on a fighter offers it: its page shows the offered fighter and a select button.
      FightHub::StartScreen(screen, screen->name, 0);
      h.RunFor(2.5);
      events().SetSelected(EventSystem::FindFirst(root()));  // the first fighter, wherever the walk left the cursor
      h.Press(MenuKey::Confirm);
      h.Frames(3);
      auto* selection = dynamic_cast<CharacterSelectionScreen*>(h.screen());
      ASSERT_TRUE(selection && selection->p1PreChoosing) << "Enter on a fighter offers it";
      faults += Unreached(what + " with a fighter on offer");
    }
    FightHub::gameMode() = GameMode::None;
    FightHub::StartMainMenuScreen(0);
    h.RunFor(2.5);
  }
  EXPECT_EQ(faults, "") << "controls the arrows never reach at " << GetParam().name << ":\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeyReachTest,
                         ::testing::Values(ScreenShape{"PhoneLandscape", 2400, 1080}, ScreenShape{"FourByThree", 1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brawlnova
