/*
 * Checks the consent scene that comes before the main scene, and the sign-in offered on the main
 * menu. The consent tests follow one stored number: 0 shows the panel and holds the main scene
 * until Accept writes 1, while a start with 1 moves on by itself after an advert or a timeout. The
 * sign-in tests listen to the manager's login and picture events, because answers arrive frames
 * after the request, and compare them with the stored flag and with the label and picture on the
 * menu.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/screens/game_gui.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "services/gdpr.h"
#include "services/gpgs_manager.h"
#include "services/macro_ads_manager.h"
#include "support/game_harness.h"

namespace brawlnova::testing {
namespace {

// The fill decides which way a later start goes: 0 leaves only the timeout, 1 has an advert ready
// before it.
GameOptions FromTheConsentScene(double fill) {
  GameOptions options;
  options.consentScene = true;
  options.adsFill = fill;
  return options;
}

bool MainSceneShown(GameHarness& h) { return h.engine().sceneName() == GDPR::kMainScene; }

TEST(Consent, FirstStartShowsThePanelUntilAcceptWhileTheMainSceneWaitsLoaded) {
  GameHarness h{FromTheConsentScene(0)};
  std::vector<std::string> opened;
  // Stands in for the system's launcher: it records the last argument, which is the link, and
  // reports success, so no browser is started.
  h.game().screens.links.launcher = [&opened](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  };
  h.game().screens.links.schemeHandler = [](const std::string&) { return std::optional<std::string>("browser.desktop"); };
  h.Frames(2);
  EXPECT_TRUE(h.Logged("GDPR: 0"));
  ASSERT_TRUE(h.IsActive("Canvas/ConsentPanel"));
  EXPECT_EQ(h.Label("Canvas/ConsentPanel/Accept"), "Accept");
  EXPECT_EQ(h.Label("Canvas/ConsentPanel/Title"), "Your privacy");

  ASSERT_TRUE(h.Click("Canvas/ConsentPanel/PrivacyPolicy"));
  // Ten seconds is longer than the eight-second wait of later starts, so a timeout wrongly applied
  // to a first start would show here.
  h.RunFor(10);
  EXPECT_EQ(opened, std::vector<std::string>{"https://brawlnova.example/privacy"});
  EXPECT_FALSE(MainSceneShown(h)) << "the link is not consent, and nothing times out on a first start";
  EXPECT_EQ(h.game().storage->prefs().GetInt("GDPR"), 0);

  h.Press(MenuKey::Confirm);  // Accept is highlighted first
  // Two steps are needed: the first frame handles the key and stores the consent, the second lets
  // the loaded main scene switch in.
  h.Frame();
  EXPECT_EQ(h.game().storage->prefs().GetInt("GDPR"), 1);
  h.Frame();
  ASSERT_TRUE(MainSceneShown(h)) << "the held load switches in once allowed";
  EXPECT_EQ(h.ScreenName(), "IntroScreen");
}

TEST(Consent, LaterStartsWaitForTheOpeningAdvertAtMostEightSeconds) {
  // No advert fills: the main scene comes 8 s after the start.
  {
    GameHarness h{FromTheConsentScene(0)};
    // The value is stored before the restart because the start-up reads it to choose between the
    // panel and the timed wait.
    h.game().storage->prefs().SetInt("GDPR", 1);
    h.Restart();
    h.Frames(2);
    EXPECT_TRUE(h.Logged("GDPR: 1"));
    EXPECT_FALSE(h.IsActive("Canvas/ConsentPanel"));
    // Two frames and 7.9 s stay just short of the eight-second limit; the further 0.2 s below goes
    // past it.
    h.RunFor(7.9);
    EXPECT_FALSE(MainSceneShown(h));
    h.RunFor(0.2);
    EXPECT_TRUE(MainSceneShown(h));
  }
  // The advert ready: shown first, the main scene after its close, not at 8 s.
  {
    GameHarness h{FromTheConsentScene(1)};
    h.game().storage->prefs().SetInt("GDPR", 1);
    h.Restart();
    h.RunFor(0.6);
    ASSERT_TRUE(h.IsActive("Adverts/Interstitial"));
    // With the 0.6 s before it this makes 9.6 s, well past the limit, and the main scene still has
    // to wait for the close.
    h.RunFor(9);
    EXPECT_FALSE(MainSceneShown(h)) << "the timer was stopped once the advert was ready";
    ASSERT_TRUE(h.CloseInterstitial());
    h.Frames(3);
    EXPECT_TRUE(MainSceneShown(h));
    EXPECT_FALSE(h.IsActive("Adverts/Interstitial"));
  }
}

TEST(Consent, TheDevelopersResetBringsThePanelBack) {
  GameHarness h{FromTheConsentScene(0)};
  h.Frames(2);
  ASSERT_TRUE(h.Click("Canvas/ConsentPanel/Accept"));
  h.Frames(2);
  ASSERT_TRUE(MainSceneShown(h));
  // Clearing the preferences removes the consent with them, so the restart behaves like a first
  // start.
  h.game().storage->prefs().DeleteAll();
  h.Restart();
  h.Frames(2);
  EXPECT_TRUE(h.IsActive("Canvas/ConsentPanel"));
}

// Until the player picks a language, the system's locale picks it: the consent panel
// and the first-start language question speak it; a stored choice wins later on.
TEST(Consent, TheFirstStartSpeaksTheSystemsLanguage) {
  // Spanish is the only locale here that changes the texts. French and the plain C locale fall
  // back to English, so an unsupported language still gets a readable panel.
  const struct {
    const char* locale;
    const char* title;
    const char* accept;
  } cases[] = {{"es_ES.UTF-8", "Tu privacidad", "Aceptar"},
               {"en_GB.UTF-8", "Your privacy", "Accept"},
               {"fr_FR.UTF-8", "Your privacy", "Accept"},
               {"C.UTF-8", "Your privacy", "Accept"}};
  for (const auto& c : cases) {
    // The locale has to be in the options before the harness is built, so each case starts a game
    // of its own.
    GameOptions options = FromTheConsentScene(0);
    options.systemLocale = c.locale;
    GameHarness h{options};
    h.Frames(2);
    EXPECT_EQ(h.Label("Canvas/ConsentPanel/Title"), c.title) << c.locale;
    EXPECT_EQ(h.Label("Canvas/ConsentPanel/Accept"), c.accept) << c.locale;
  }
}

TEST(Consent, TheSystemsLanguageIsOfferedFirstAndAStoredChoiceWins) {
  GameOptions options = FromTheConsentScene(0);
  options.systemLocale = "es_ES.UTF-8";
  GameHarness h{options};
  PreferencesStore& prefs = h.game().storage->prefs();
  h.Frames(2);
  ASSERT_TRUE(h.Click("Canvas/ConsentPanel/Accept"));
  h.Frames(2);
  ASSERT_EQ(h.ScreenName(), "IntroScreen");
  h.RunFor(1);
  ASSERT_TRUE(h.Click("IntroScreen/StartButton"));
  // Waits at most 600 frames for the panel and stops as soon as it is active; the assertion after
  // the loop reports a wait that ran out.
  for (int i = 0; i < 600 && !h.IsActive("MainMenuScreen/LanguageSelectionPanel"); ++i) h.Frame();
  ASSERT_TRUE(h.IsActive("MainMenuScreen/LanguageSelectionPanel"));
  h.RunFor(1);
  // Entry 1 of the languages is the Spanish one, which the name of the highlighted button below
  // confirms.
  EXPECT_EQ(h.Label("MainMenuScreen/LanguageSelectionPanel/Prompt"), FightHub::config().languages[1].selectLanguage);
  Selectable* highlighted = h.engine().eventSystem->selected();
  ASSERT_NE(highlighted, nullptr);
  EXPECT_EQ(highlighted->node().name(), "SpanishButton");
  EXPECT_EQ(prefs.GetString(FightHub::kLanguageKey), "") << "only the player's answer is stored";

  h.Press(MenuKey::Confirm);  // takes the offered language
  h.Frame();
  EXPECT_FALSE(h.IsActive("MainMenuScreen/LanguageSelectionPanel"));
  EXPECT_EQ(prefs.GetString(FightHub::kLanguageKey), "Español");

  // The player changes to English later: the Spanish system no longer decides.
  prefs.SetString(FightHub::kLanguageKey, "English");
  h.Restart();
  h.Frames(2);
  // Stops the test if no language was selected, since the next line reads through the pointer.
  ASSERT_NE(FightHub::config().selectedLanguage, nullptr);
  EXPECT_EQ(FightHub::config().selectedLanguage->languageName, "English");
}

// ---- sign-in ----

std::string WritePng(const std::filesystem::path& path) {
  png_image image{};
  // libpng's simplified interface requires the version to be set, with the rest of the structure
  // zeroed, before the write call.
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  // Two by two pixels of four bytes each make the 16 values. The stride of 0 passed below tells
  // libpng that the rows are packed without padding.
  const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr));
  return "file://" + path.string();
}

// Collects what the sign-in manager announces: each login answer in order, and the number of
// picture events. Tests can then check how often something was announced as well as the final
// state.
class SignInTest : public ::testing::Test {
 protected:
  GameHarness h;
  GPGSManager& gpgs() { return *GPGSManager::Instance(); }
  std::vector<bool> results;
  int pictures = 0;
  void SetUp() override {
    GPGSManager::onGPGSLogin.Add(this, [this](bool signedIn) { results.push_back(signedIn); });
    GPGSManager::onPictureDownloaded.Add(this, [this] { ++pictures; });
  }
  void TearDown() override {
    // The events are static and outlive the fixture, so handlers that point to it have to be
    // removed before it is destroyed.
    GPGSManager::onGPGSLogin.Remove(this);
    GPGSManager::onPictureDownloaded.Remove(this);
  }
  int Stored() { return h.game().storage->prefs().GetInt("GPGSLogged"); }
  void WaitForPicture() {
    // Returns at once if a picture was already counted, so a test that waits for a second one must
    // set the counter back to 0 first. It also gives up silently after 600 frames, which leaves
    // the check to the caller.
    for (int i = 0; i < 600 && pictures == 0; ++i) h.Frame();
  }
  // The main menu, shown and faded in, as after the first start.
  void OpenMainMenu() {
    GlobalInfo& config = FightHub::config();
    // Turns off the first-start language question, which would otherwise come up with the main
    // menu.
    config.expAndCoinConfigs.DisableKey(config.expAndCoinConfigs.selectLanguageForTheFirstTimeKey);
    config.InitData();
    const ScreenTemplate* menu = config.gameGUI.mainMenuScreen;
    // A fatal assertion leaves only this helper, not the test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(menu, nullptr);
    FightHub::StartScreen(menu, menu->name, 0);
    h.RunFor(2.5);
  }
};

TEST_F(SignInTest, SignInAnswersOnALaterFrameThenSignOut) {
  const std::string url = WritePng(h.dataFolder() / "me.png");
  // The address belongs to the profile the client hands over, so it must be in place before Login.
  h.game().gameService->settings().imageUrl = url;
  ASSERT_NE(GPGSManager::Instance(), nullptr);
  EXPECT_FALSE(gpgs().IsUserLogged());
  gpgs().Login();
  h.Frame();
  EXPECT_TRUE(results.empty()) << "the client answers later";
  h.Frames(30);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(gpgs().IsUserLogged());
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(gpgs().GetName(), "Kickoff Kid");
  EXPECT_EQ(gpgs().GetAvatarURL(), url);
  EXPECT_FALSE(gpgs().GetServerAuthCode().empty());
  WaitForPicture();
  EXPECT_EQ(pictures, 1);
  ASSERT_TRUE(gpgs().GetProfilePic());
  EXPECT_EQ(gpgs().GetProfilePic()->width, 2);

  gpgs().Login();  // while signed in
  EXPECT_TRUE(h.Logged("User is already Logged!"));
  // The repeated Login announces false, yet the player stays signed in; a listener cannot read
  // every false as a sign-out.
  EXPECT_TRUE(gpgs().IsUserLogged());

  gpgs().LogOut();
  // One true comes from the first Login, one false from the repeated Login and one from LogOut.
  EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(gpgs().IsUserLogged());
  EXPECT_EQ(gpgs().GetName(), "");
}

// The main menu's button signs in, shows the name once the answer comes, and signs out.
TEST_F(SignInTest, TheMainMenuButtonTogglesSignInAndShowsTheName) {
  GlobalInfo& config = FightHub::config();
  ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
  const std::string button = "MainMenuScreen/MainMenuPanel/SignInButton";
  ASSERT_TRUE(h.IsActive(button));
  EXPECT_EQ(h.Label(button), "Sign in");

  ASSERT_TRUE(h.Click(button));
  h.Frame();
  EXPECT_EQ(h.Label(button), "Sign in") << "the client answers later";
  h.Frames(30);
  EXPECT_EQ(Stored(), 1);
  EXPECT_TRUE(gpgs().IsUserLogged());
  EXPECT_EQ(h.Label(button), "Kickoff Kid · Sign out");

  ASSERT_TRUE(h.Click(button));
  h.Frame();
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(gpgs().IsUserLogged());
  EXPECT_EQ(h.Label(button), "Sign in");
  EXPECT_EQ(results, (std::vector<bool>{true, false}));

  // A language chosen while the menu is up reaches the label on the next frame.
  ASSERT_GE(config.languages.size(), 2u);
  // The selection is a pointer into the list of languages, so the list must not grow or shrink
  // while it is in use.
  config.selectedLanguage = &config.languages[1];
  h.Frame();
  EXPECT_EQ(h.Label(button), config.languages[1].signIn);
  // Guards the check above: if both languages had the same caption, it would pass without the
  // label ever changing.
  EXPECT_NE(h.Label(button), "Sign in");
}

// The picture the download brought sits beside the name on the main menu; a failed
// one, or signing out, leaves the name alone. Long names are cut, not spilled.
TEST_F(SignInTest, TheMainMenuShowsThePictureBesideTheNameAndCutsLongNames) {
  ASSERT_NO_FATAL_FAILURE(OpenMainMenu());
  const std::string button = "MainMenuScreen/MainMenuPanel/SignInButton";
  const std::string picture = "MainMenuScreen/MainMenuPanel/SignInPicture";
  // Gives the texture only when the node exists, is active with all its parents and has an image
  // component. Null therefore has several causes, which is why the node's existence is asserted
  // separately below.
  const auto shown = [&]() -> const Picture* {
    Node* node = h.Find(picture);
    auto* raw = node ? node->GetComponent<RawImage>() : nullptr;
    return node && node->activeInHierarchy() && raw ? raw->texture.get() : nullptr;
  };
  ASSERT_NE(h.Find(picture), nullptr);
  EXPECT_EQ(shown(), nullptr);

  GameServiceSettings& profile = h.game().gameService->settings();
  profile.imageUrl = WritePng(h.dataFolder() / "me.png");
  ASSERT_TRUE(h.Click(button));
  h.Frames(31);
  WaitForPicture();
  // The menu takes over the downloaded picture on a frame of its own, after the event has been
  // counted.
  h.Frame();
  ASSERT_NE(shown(), nullptr);
  // Compares addresses: the menu shows the manager's own picture object, not a copy.
  EXPECT_EQ(shown(), gpgs().GetProfilePic().get());
  EXPECT_EQ(shown()->width, 2);
  ASSERT_TRUE(h.Click(button));
  h.Frame();
  EXPECT_EQ(shown(), nullptr) << "signed out: no picture";

  // A name longer than the label's room, with a line break in it, and a picture that fails.
  profile.displayName = "Maximiliano\nAlejandro de la Santísima Trinidad";
  profile.imageUrl = "file://" + (h.dataFolder() / "missing.png").string();
  // The first download left the counter at 1, and without this reset the wait below would return
  // at once.
  pictures = 0;
  ASSERT_TRUE(h.Click(button));
  h.Frames(31);
  WaitForPicture();
  h.Frame();
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(shown(), nullptr);
  // The line break becomes a space and the name is cut to 17 characters plus an ellipsis, 18 in
  // all, so the sign-out caption still follows it.
  EXPECT_EQ(h.Label(button), "Maximiliano Aleja… · Sign out");
}

TEST_F(SignInTest, AFailedSignInOrPictureLeavesThingsEmpty) {
  h.game().gameService->settings().signInSucceeds = false;
  gpgs().Login();
  h.Frames(31);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(gpgs().IsUserLogged());

  h.game().gameService->settings().signInSucceeds = true;
  h.game().gameService->settings().imageUrl = "file://" + (h.dataFolder() / "nobody.png").string();
  gpgs().Login();
  h.Frames(31);
  WaitForPicture();
  EXPECT_EQ(pictures, 1) << "a failed download is announced too";
  // The event arrives for a failed download as well, so a listener has to test the picture for
  // null before using it.
  EXPECT_FALSE(gpgs().GetProfilePic());
  gpgs().OnPlayFabLogin(false);
  EXPECT_FALSE(gpgs().IsUserLogged()) << "a failed back-end login signs out";
}

TEST_F(SignInTest, ASecondManagerRemovesItself) {
  GPGSManager* first = GPGSManager::Instance();
  h.engine().persistentRoot().AddChild("SecondSignIn")->AddComponent<GPGSManager>();
  // The second manager's node leaves the tree by the end of this frame, while the instance keeps
  // pointing to the first.
  h.Frame();
  EXPECT_EQ(GPGSManager::Instance(), first);
  EXPECT_EQ(h.engine().persistentRoot().Find("SecondSignIn"), nullptr);
}

}  // namespace
}  // namespace brawlnova::testing
