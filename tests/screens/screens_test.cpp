/*
 * Checks how screens are created from templates, switched with fades, driven by steps and keys,
 * and given up for a fight or another scene. A frame of the harness is one step of 1/60 s by
 * default, so the frame counts are exact times. A recording screen notes its showing, hiding and
 * routine in a shared journal, which makes the order of events visible. Starting a screen fades
 * the old one out before the switch, while SwitchScreen replaces it at once and only fades in. The
 * last part of the checks covers templates that must be rejected while the config loads.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/config_loader.h"
#include "framework/fight_hub.h"
#include "platform/asset_files.h"
#include "platform/config_reader.h"
#include "framework/screens/screen_registry.h"
#include "framework/stock/stock_screens.h"
#include "support/game_harness.h"
#include "framework/languages/language_options.h"

namespace brawlnova {
namespace {

using testing::GameHarness;

// Journal of the recording screen's calls, shared by every instance.
std::vector<std::string>& Journal() {
  // Lives as long as the program, so entries would carry over between tests; SetUp clears it for
  // that reason.
  static std::vector<std::string> journal;
  return journal;
}

// Writes down each of its lifecycle calls so that tests can compare their order. The instance
// counter is never reset, so tests have to compare with a screen's own id and not with fixed
// numbers.
class RecordingScreen : public GameScreen {
 public:
  static inline int instances = 0;
  int id = ++instances;
  int ticks = 0;
  void OnShow() override {
    GameScreen::OnShow();
    Journal().push_back("show " + std::to_string(id));
    StartRoutine(Count());
  }
  void OnHide() override { Journal().push_back("hide " + std::to_string(id)); }
  void DoFixedUpdate() override { ++ticks; }
  // Waits before its first entry, so showing a screen alone adds no routine line; after that it
  // writes one line per frame. The loop has no end of its own and stops only when the screen goes.
  Routine Count() {
    while (true) {
      co_await NextFrame{};
      Journal().push_back("routine " + std::to_string(id));
    }
  }
};

// A harness whose screen table has a recording template in the credits slot.
class ScreenHubTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool registered = false;
    // The registry outlasts the suite. The flag keeps the class from being added twice when the
    // suite is set up again, as with repeated test runs.
    if (!registered) GameTemplateRegistry().AddScreenClass<RecordingScreen>("RecordingScreen", "GameScreen");
    registered = true;
  }
  void SetUp() override {
    Journal().clear();
    const nlohmann::json j = nlohmann::json::parse(R"({"name": "recording", "screen": "RecordingScreen",
      "root": {"name": "Recording", "children": [{"name": "Label", "components": [{"type": "Text"}]}]}})");
    // Parsing needs the fonts of the loaded config, which exists because the harness member is
    // built before SetUp runs.
    recording = GameTemplateRegistry().Parse(ConfigNode(j, "test"), FightHub::config().gameGUI.fonts);
  }
  // Gives null when the current screen is of another class, so the result also tells whether the
  // recording screen is showing at all.
  RecordingScreen* Current() const { return dynamic_cast<RecordingScreen*>(h.screen()); }

  GameHarness h;
  ScreenTemplate recording;
};

TEST_F(ScreenHubTest, TheGameOpensOnTheIntroWhoseButtonSwitchesToTheMenuWithoutFade) {
  EXPECT_EQ(h.ScreenName(), "IntroScreen");
  EXPECT_EQ(h.screen()->canvas, h.game().screens.canvas->GetComponent<Canvas>());
  EXPECT_EQ(h.screen()->currentLanguage, FightHub::config().selectedLanguage);
  EXPECT_EQ(h.screen()->playerVariable, &FightHub::config().expAndCoinConfigs);
  EXPECT_EQ(h.Label("IntroScreen/StartButton/Label"), "Tap to continue");
  ASSERT_TRUE(h.Click("IntroScreen/StartButton"));
  // With a fade of 0 the switch finishes inside the click, without a frame in between. The old
  // screen's node stays until the end of the frame, which keeps the button alive while its handler
  // is still running.
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen") << "switched in the same call";
  EXPECT_FLOAT_EQ(h.FadeAlpha(), 0);
  EXPECT_TRUE(h.Logged("main menu"));
  h.Frame();
  EXPECT_EQ(h.Find("IntroScreen"), nullptr) << "the intro is gone at the end of the frame";
  EXPECT_EQ(h.Label("MainMenuScreen/MainMenuPanel/CreditsButton/Label"), "Credits");
}

TEST_F(ScreenHubTest, CreditsFadeOutForOneSecondSwitchAndFadeInForAnother) {
  h.Click("IntroScreen/StartButton");
  h.Click("MainMenuScreen/LanguageSelectionPanel/EnglishButton");  // the first start asks for the language
  h.Frame();
  // The 2 s are split into 1 s out and 1 s in, 60 frames each. The fade is half done after 30
  // frames, and the switch falls on frame 60, when the screen is fully covered.
  h.Click("MainMenuScreen/MainMenuPanel/CreditsButton");  // default fade: 2 s
  h.Frames(30);
  EXPECT_NEAR(h.FadeAlpha(), 0.5f, 1e-4);
  h.Frames(29);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen") << "59 frames: still fading out";
  h.Frame();
  EXPECT_EQ(h.ScreenName(), "CreditsScreen") << "switched at 1 s";
  EXPECT_FLOAT_EQ(h.FadeAlpha(), 1);
  h.Frames(30);
  EXPECT_NEAR(h.FadeAlpha(), 0.5f, 1e-4);
  h.Frames(30);
  EXPECT_FLOAT_EQ(h.FadeAlpha(), 0);
  EXPECT_EQ(h.Label("CreditsScreen/Title"), "CREDITS");

  // Cancel leads back, as the back button does.
  h.Press(MenuKey::Cancel);  // taken in the next frame, which starts the fade
  // One frame takes the key and 60 more fade out, so the switch is done after 61.
  h.Frames(61);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
}

TEST_F(ScreenHubTest, EachShowingIsAFreshInstanceAndTheOldOneHidesFirst) {
  FightHub::SwitchScreen(&recording, 0);
  RecordingScreen* first = Current();
  ASSERT_NE(first, nullptr);
  FightHub::SwitchScreen(&recording, 0);
  RecordingScreen* second = Current();
  ASSERT_NE(second, nullptr);
  // Both instances exist at this point because the old one is deleted only at the end of the
  // frame. Different addresses therefore really mean two objects.
  EXPECT_NE(first, second);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"show " + std::to_string(first->id), "hide " + std::to_string(first->id),
                                                 "show " + std::to_string(second->id)}));
  const std::string firstRoutine = "routine " + std::to_string(first->id);
  const std::string secondRoutine = "routine " + std::to_string(second->id);
  h.Frames(3);  // the first screen is deleted at the end of the first of these
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), firstRoutine), 0)
      << "the hidden screen's routines never resume";
  // Three frames give three entries, so the routine of the visible screen resumes once per frame.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), secondRoutine), 3);
}

TEST_F(ScreenHubTest, TheCurrentScreenTicksEveryStepAndOncePerFrameWhilePaused) {
  FightHub::SwitchScreen(&recording, 0);
  RecordingScreen* screen = Current();
  h.Frames(10);
  EXPECT_EQ(screen->ticks, 10);
  // Each frame of 1/30 s holds two steps, so five frames add 10 ticks to the first 10.
  h.Frames(5, 1.0 / 30);
  EXPECT_EQ(screen->ticks, 20) << "two steps per frame of 1/30 s";
  h.engine().SetTimeScale(0);
  // No steps run while time stands still, but the screen still ticks once a frame so that a paused
  // game's menus keep working: 20 + 7 = 27.
  h.Frames(7);
  EXPECT_EQ(screen->ticks, 27) << "paused: once per frame";
}

TEST_F(ScreenHubTest, DelayedActionsCountSimulationStepsAndWaitDuringAPause) {
  std::vector<std::string> ran;
  struct Case {
    const char* name;
    float seconds;
    int steps;
  };
  // The delay is seconds times 60, with at least one step. In single precision 0.7 lies just below
  // and 0.1 just above its decimal value, and both must still land exactly on 42 and 6 steps.
  const std::vector<Case> cases = {{"half a second", 0.5f, 30}, {"a tenth", 0.1f, 6}, {"0.7 s", 0.7f, 42},
                                   {"less than a step", 0.01f, 1}, {"zero", 0, 1}};
  // The case is captured by value and the result list by reference, since the actions run later,
  // during the frames below.
  for (const Case& c : cases) FightHub::DelayLocalAction([&ran, c] { ran.push_back(c.name); }, c.seconds);
  FightHub::DelaySynchronizedAction([&ran] { ran.push_back("synchronized"); }, 0.05f);
  std::map<std::string, int> ranAt;
  for (int step = 1; step <= 45; ++step) {
    // Several actions can run in one step, as the two shortest do in step 1. Remembering the size
    // before the frame assigns all new entries to that step.
    const size_t before = ran.size();
    h.Frame();
    for (size_t i = before; i < ran.size(); ++i) ranAt[ran[i]] = step;
  }
  for (const Case& c : cases) EXPECT_EQ(ranAt[c.name], c.steps) << c.name;
  EXPECT_EQ(ranAt["synchronized"], 3);

  ran.clear();
  // 0.05 s are three steps. The ten paused frames use up none of them, so the action still needs
  // three frames afterwards.
  FightHub::DelayLocalAction([&ran] { ran.push_back("after pause"); }, 0.05f);
  h.engine().SetTimeScale(0);
  h.Frames(10);
  EXPECT_TRUE(ran.empty()) << "no steps while paused";
  h.engine().SetTimeScale(1);
  h.Frames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"after pause"}));
  EXPECT_EQ(DelaySteps(2.0f, 60, 0), 1) << "a zero fixed step counts one step";
}

TEST_F(ScreenHubTest, EmptyTemplatesAreIgnoredOrLoggedAndKeepTheCurrentScreen) {
  FightHub::ShowScreen(nullptr);
  FightHub::HideScreen(nullptr);
  EXPECT_EQ(h.ScreenName(), "IntroScreen");
  // An empty slot is logged by name and the start is dropped, which leaves the intro in place.
  FightHub::config().gameGUI.creditsScreen = nullptr;
  FightHub::StartCreditsScreen(0);
  EXPECT_TRUE(h.Logged("screen template not set: creditsScreen"));
  h.Frame();
  EXPECT_EQ(h.ScreenName(), "IntroScreen");
  EXPECT_NE(h.Find("IntroScreen"), nullptr);
}

TEST_F(ScreenHubTest, TextsGoThroughTheScreensLanguageWhichKeepsUntilTheNextShowing) {
  FightHub::SwitchScreen(&recording, 0);
  RecordingScreen* screen = Current();
  Text* label = h.Find("Recording/Label")->GetComponent<Text>();
  // %n% marks a line break in the texts, and every occurrence in the string is replaced.
  screen->SetTextLanguage(label, "one%n%two%n%three");
  EXPECT_EQ(label->text, "one\ntwo\nthree");
  EXPECT_EQ(label->font, screen->currentLanguage->font);
  screen->SetTextLanguage(label, "plain");
  EXPECT_EQ(label->text, "plain");
  // The cast selects the overload for a single label; a null label is passed over.
  screen->SetTextLanguage(static_cast<Text*>(nullptr), "ignored");
  Text other;
  // The null entry stands in the middle on purpose: the label behind it must still get its text.
  screen->SetTextLanguage(std::vector<Text*>{label, nullptr, &other}, "both%n%");
  EXPECT_EQ(label->text, "both\n");
  EXPECT_EQ(other.text, "both\n");

  LanguageOptions* before = screen->currentLanguage;
  // A screen takes its language when it is shown. The current one keeps its pointer, and the next
  // showing picks up the new choice.
  FightHub::SetLanguage(1);
  EXPECT_EQ(screen->currentLanguage, before);
  FightHub::SwitchScreen(&recording, 0);
  EXPECT_EQ(Current()->currentLanguage, &FightHub::config().languages[1]);
}

TEST_F(ScreenHubTest, KeysMoveTheHighlightAndConfirmPressesTheHighlightedButton) {
  auto& variables = FightHub::config().expAndCoinConfigs;
  variables.DisableKey(variables.selectLanguageForTheFirstTimeKey);  // not a first start
  // On the intro, Confirm presses its start button and so opens the menu with no click.
  h.Press(MenuKey::Confirm);
  h.Frames(2);  // the menu's buttons show on its first tick
  ASSERT_EQ(h.ScreenName(), "MainMenuScreen");
  EventSystem& events = *h.game().screens.events;
  ASSERT_NE(events.selected(), nullptr);
  EXPECT_EQ(events.selected()->node().name(), "LeagueButton") << "topmost, then leftmost";
  h.Press(MenuKey::Right);
  h.Frame();
  EXPECT_EQ(events.selected()->node().name(), "ChampionshipButton");
  for (int i = 0; i < 3; ++i) {
    h.Press(MenuKey::Down);
    h.Frame();
  }
  EXPECT_EQ(events.selected()->node().name(), "CreditsButton");
  EXPECT_EQ(h.game().screens.audio.sounds.back(), "move_cursor");
  h.Press(MenuKey::Confirm);
  // One frame takes the key and 60 fade the menu out.
  h.Frames(61);
  EXPECT_EQ(h.ScreenName(), "CreditsScreen");
  EXPECT_EQ(h.game().screens.audio.music, "menu_theme");
}

TEST_F(ScreenHubTest, TheLoadingBattleScreenStartsTheFightAtOnce) {
  FightHub::SwitchScreen(&recording, 0);
  int started = 0;
  // Replaces the real fight start with a counter, so the test sees the hand-over without running a
  // fight.
  h.game().screens.startFight = [&] { ++started; };
  // The screen is attached to the canvas directly, without a template, because only its
  // StartBattle is of interest.
  auto* loading = h.game().screens.canvas->AddChild("Loading")->AddComponent<LoadingBattleScreen>();
  loading->StartBattle();
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(h.game().screens.fightRunning);
  EXPECT_EQ(h.screen(), nullptr) << "the pre-battle screen gives way to the fight";
  FightHub::PauseGame(true);
  EXPECT_FLOAT_EQ(h.engine().timeScale(), 0);
  // Starting a screen has to undo the pause as well. If the time scale stayed 0, no simulation
  // step would run on the new screen.
  FightHub::StartMainMenuScreen(0);
  EXPECT_FALSE(h.game().screens.fightRunning) << "a screen start ends the fight";
  EXPECT_FLOAT_EQ(h.engine().timeScale(), FightHub::config().gameSpeed);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
}

// One broken template: the file to change, the edit made to its parsed content, and the complete
// error expected, with file, place in the file and reason.
struct BadTemplateCase {
  const char* file;
  std::function<void(nlohmann::json&)> edit;
  const char* message;
};

TEST(ScreenTemplatesInTheAsset, AreCheckedWhenTheAssetLoads) {
  // In the duplicate slot case the credits file is edited but the intro file is named in the
  // error, because the credits are read first and have already filled the slot.
  const std::vector<BadTemplateCase> cases = {
      {"templates/intro_screen.json",
       [](nlohmann::json& j) { j["root"]["children"][2]["components"][1]["onClick"][0]["handler"] = "GoToMainMenus"; },
       "templates/intro_screen.json: root.children[2].components[1].onClick[0].handler: template introScreen: "
       "no handler \"GoToMainMenus\" in IntroScreen"},
      {"templates/main_menu_screen.json", [](nlohmann::json& j) { j["fields"]["mainMenuPanel"] = "Panel"; },
       "templates/main_menu_screen.json: fields.mainMenuPanel: template mainMenuScreen: no node \"Panel\" for field "
       "\"mainMenuPanel\""},
      {"templates/credits_screen.json", [](nlohmann::json& j) { j["name"] = "creditScreen"; },
       "templates/credits_screen.json: name: no screen slot named \"creditScreen\""},
      {"templates/credits_screen.json", [](nlohmann::json& j) { j["name"] = "introScreen"; },
       "templates/intro_screen.json: name: another template already fills the slot \"introScreen\""},
      {"templates/credits_screen.json",
       [](nlohmann::json& j) { j["root"]["children"][0]["components"][1]["textName"] = "credit"; },
       "templates/credits_screen.json: root.children[0].components[1].textName: template creditsScreen: no text "
       "named \"credit\""},
  };
  for (const BadTemplateCase& c : cases) {
    // A new copy of the files for each case keeps one edit from reaching the next, and the
    // separate config below leaves the global one alone.
    AssetFiles files = AssetFiles::Embedded();
    nlohmann::json j = nlohmann::json::parse(*files.Find(c.file));
    c.edit(j);
    files.Add(c.file, j.dump());
    GlobalInfo config;
    std::string error;
    EXPECT_FALSE(LoadConfig(files, config, error)) << c.file;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace brawlnova

namespace brawlnova {
namespace {

TEST_F(ScreenHubTest, TheDirectSwitchFadesInAndALaterStartReplacesAPendingOne) {
  // With no fade-out, the whole 2 s belong to the fade-in: fully covered at once, half after 60
  // frames, clear after 120.
  FightHub::SwitchScreen(&recording, 2);
  EXPECT_NE(Current(), nullptr) << "replaced at once";
  EXPECT_FLOAT_EQ(h.FadeAlpha(), 1);
  h.Frames(60);
  EXPECT_NEAR(h.FadeAlpha(), 0.5f, 1e-4);
  h.Frames(60);
  EXPECT_FLOAT_EQ(h.FadeAlpha(), 0);

  FightHub::StartCreditsScreen(2);
  h.Frames(30);
  // Comes halfway through the fade-out to the credits. The new start must drop the pending switch
  // and clear the cover at once.
  FightHub::StartMainMenuScreen(0);  // the player changed their mind: no credits later
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");
  EXPECT_FLOAT_EQ(h.FadeAlpha(), 0);
  // Covers the full 2 s of the dropped start, so a leftover switch would show itself here.
  h.Frames(120);
  EXPECT_EQ(h.ScreenName(), "MainMenuScreen");

  int fights = 0;
  h.game().screens.startFight = [&] { ++fights; };
  // Here an empty slot does not keep the current screen, as it does for the credits: the fight
  // starts directly.
  FightHub::config().gameGUI.loadingBattleScreen = nullptr;
  FightHub::StartLoadingBattleScreen(0);
  EXPECT_EQ(fights, 1) << "no pre-battle screen: straight into the fight";
}

TEST_F(ScreenHubTest, AfterASceneChangeTheHubForgetsTheOldCanvasAndScreen) {
  h.engine().RegisterScene("Elsewhere", [](Node& root) { root.AddChild("Nothing"); });
  h.engine().LoadScene("Elsewhere");
  // After this frame the new scene is in place and the nodes of the old one are gone. The hub's
  // pointers to canvas, screen and fade must be null, or the next switch would use deleted
  // objects.
  h.Frame();
  EXPECT_EQ(h.game().screens.canvas, nullptr);
  EXPECT_EQ(h.screen(), nullptr);
  EXPECT_EQ(h.game().screens.fade, nullptr);
  FightHub::SwitchScreen(&recording, 1);  // placed under the scene root, shown without a fade
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->node().parent(), &h.engine().sceneRoot());
  EXPECT_EQ(Current()->canvas, nullptr);
  // The screen ticks and its routine runs for a few frames without canvas or fade, which must work
  // as well.
  h.Frames(3);
}

}  // namespace
}  // namespace brawlnova
