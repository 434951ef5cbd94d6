/*
 * Runs the main menu from showing it to leaving it. MainMenuScreen decides between the first-run
 * language question and the mode buttons, and turns each button into a call on FightHub, the coin
 * store or the link opener. DefaultMainMenuScreen builds on it: its OnShow hides the mode buttons
 * again, and its DoFixedUpdate brings them back with the top bar once coins are ready and a
 * language is chosen. The flag leaving_ is shared by the league, championship and versus buttons,
 * so one departure blocks the others. The registration at the end ties these members to the names
 * used by screen templates.
 */
#include "screens/screens_registry.h"
#include "screens/main_menu_screen.h"

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/screen_hub.h"
#include "framework/services.h"
#include "platform/engine/engine.h"
#include "platform/game_service/sign_in_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/unicode_text.h"
#include "platform/ui/widgets.h"
#include "framework/screens/screen_navigation.h"
#include "framework/screens/screen_registry.h"
#include "shops/shop_top_bar.h"
#include "shops/upgrade_shop_screen.h"

namespace brawlnova {

namespace {

// A null node is skipped, so callers can pass panel fields that a template left unset.
void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// The fighting framework's network add-on is not part of this build.
constexpr bool kNetworkAddonInstalled = false;

}  // namespace

// ---- MainMenuScreen ----

void MainMenuScreen::OnShow() {
  GameScreen::OnShow();
  FightHub::config().InitData();
  DecideLanguagePanel();
  // This is a copy, taken after InitData has run. The link buttons read the copy, so a later
  // change to the config reaches them at the next OnShow.
  adsAndSharingConfig = FightHub::config().adsAndSharingConfig;
}

// The key stays enabled until a language is picked, so enabled means the question is still open.
// The two panels get opposite states and are not both up after this call.
void MainMenuScreen::DecideLanguagePanel() {
  const bool firstRun = playerVariable->CheckEnableKey(playerVariable->selectLanguageForTheFirstTimeKey);
  Show(mainMenuPanel, !firstRun);
  Show(languageSelectionPanel, firstRun);
}

// Pairs languages and buttons by position. With three languages and the second one selected, i = 1
// matches and buttons[1] is returned. The result is null when the panel is missing or hidden, when
// there are fewer buttons than languages up to that point, or when the matching button cannot be
// selected.
Selectable* MainMenuScreen::LanguageButtonInForce() const {
  if (!languageSelectionPanel || !languageSelectionPanel->activeSelf()) return nullptr;
  const auto& languages = FightHub::config().languages;
  const LanguageOptions* selected = FightHub::config().selectedLanguage;
  // The panel lists its buttons in the order of the languages.
  const std::vector<Button*> buttons = languageSelectionPanel->GetComponentsInChildren<Button>();
  for (size_t i = 0; i < languages.size() && i < buttons.size(); ++i) {
    // Languages are compared by address, not by content, so selectedLanguage has to point into the
    // config's own list. Copying that list here instead of taking a reference would make the test
    // fail for each entry.
    if (&languages[i] == selected && buttons[i]->IsSelectable()) return buttons[i];
  }
  return nullptr;
}

void MainMenuScreen::LeaveForTutorial(GameMode mode) {
  // A second press while the page is on its way would start it twice.
  if (leaving_) return;
  // Set before the animation and the routine start, so a press arriving during the wait already
  // finds it true.
  leaving_ = true;
  if (auto* animator = node().GetComponent<Animator>()) animator->Play("MainMenuScreenOut");
  StartRoutine(FightHub::StartTutorialScreen(mode));
}

void MainMenuScreen::Quit() { FightHub::Quit(); }

void MainMenuScreen::GoToLeagueScreen() { LeaveForTutorial(GameMode::LeagueMode); }

void MainMenuScreen::GoToChampionshipScreen() {
  // Tested here as well as in LeaveForTutorial because the mode is written first. Without it, a
  // press on this button while the league page is on its way would still switch the game mode.
  if (leaving_) return;
  FightHub::gameMode() = GameMode::ChampionshipMode;
  LeaveForTutorial(GameMode::ChampionshipMode);
}

void MainMenuScreen::GoToVersusModeScreen() {
  // LeaveForTutorial returns without saying whether it really left, so the flag is checked up
  // front. Otherwise a second press would run StartPlayerVersusCpu again.
  if (leaving_) return;
  LeaveForTutorial(GameMode::VersusMode);
  FightHub::StartPlayerVersusCpu();
}

void MainMenuScreen::GoToStoryModeScreen() { FightHub::StartStoryMode(); }
void MainMenuScreen::GoToTrainingModeScreen() { FightHub::StartTrainingMode(); }
void MainMenuScreen::GoToNetworkPlayScreen() { FightHub::StartNetworkGameScreen(); }
void MainMenuScreen::GoToOptionsScreen() { FightHub::StartOptionsScreen(); }
void MainMenuScreen::GoToCreditsScreen() { FightHub::StartCreditsScreen(); }

void MainMenuScreen::GoToShopScreen() {
  // This flag is static and the result screen sets it to true before opening a shop. It must be
  // cleared here, or the lock from the last fight would carry over to a visit from the menu.
  UpgradeShopScreen::lockSelection = false;
  FightHub::StartShopOptionScreen();
}

void MainMenuScreen::MoreGamesBtn() { FightHub::StartMoreGamesScreen(); }
void MainMenuScreen::RateBtn() { OpenLink(adsAndSharingConfig.rateUrlAnd); }
void MainMenuScreen::FbBtn() { OpenLink(adsAndSharingConfig.facebookUrl); }
void MainMenuScreen::TwBtn() { OpenLink(adsAndSharingConfig.twitterUrl); }

void MainMenuScreen::OpenLink(const std::string& url) {
  // A link this machine cannot open says so on screen.
  const bool opened = Links().Open(url);
  // The link has been tried by now, so a template without a notice line loses just the message.
  if (!noticeText) return;
  // Clearing first removes the message of an earlier failed link, so a link that opens leaves the
  // line empty.
  noticeText->text.clear();
  if (!opened && currentLanguage) SetTextLanguage(noticeText, currentLanguage->cannotOpenLink);
}

void MainMenuScreen::ShareAndroid() {
  WriteLog("Share android");
  ShareSuccesCallback();
}

void MainMenuScreen::ShareIOS() { WriteLog("Share ios"); }

void MainMenuScreen::ShareSuccesCallback() {
  // When no reward is granted, the panel stays open and the coin display is not refreshed.
  if (!playerVariable->ReceiveSharingReward()) return;
  Show(sharePanel, false);
  if (shopTopBar) shopTopBar->RefreshNumber();
}

void MainMenuScreen::closeSharePanelButtonCallback() { Show(sharePanel, false); }

void MainMenuScreen::LanguageSelectionButtonallback(int languageIndex) {
  FightHub::SetLanguage(languageIndex);
  // DefaultMainMenuScreen::DoFixedUpdate waits for this key to be disabled before it shows the top
  // bar, so this line also releases that step.
  playerVariable->DisableKey(playerVariable->selectLanguageForTheFirstTimeKey);
  Show(languageSelectionPanel, false);
  Show(mainMenuPanel, true);
}

void MainMenuScreen::UpdateCoin() {
  if (coinsText) coinsText->text = std::to_string(Coins().GetCoins());
}

// A single key drives both nodes: while it is enabled the sharing reward is still open, and the
// alert and the panel are shown together.
void MainMenuScreen::UpdateShareAlert() {
  const bool open = playerVariable->CheckEnableKey(playerVariable->receivingSharingRewardKey);
  Show(shareAlert, open);
  Show(sharePanel, open);
  WriteLog(open ? "share alert" : "no share alert");
}

void MainMenuScreen::ResetPlayerVariables() {
  Coins().ClearAll();
  Prefs().DeleteAll();
  playerVariable->ResetAllKey();
  // Has to come after DeleteAll, which would otherwise erase this zero along with the rest.
  Prefs().SetInt(playerExperience->expKey, 0);
  // The keys have just changed, so the panels that depend on them are decided again. The language
  // question returns if its key is enabled once more.
  UpdateShareAlert();
  DecideLanguagePanel();
}

// ---- DefaultMainMenuScreen ----

void DefaultMainMenuScreen::OnShow() {
  MainMenuScreen::OnShow();
  WriteLog("main menu");  // the league was loaded with the game's data (InitData)
  UpdateSignInLabel();
  // Undoes what DecideLanguagePanel may have shown in the base OnShow, so it has to follow that
  // call. DoFixedUpdate shows the panel again when the coin store is ready.
  Show(mainMenuPanel, false);
  // On the first start the language in force (the system's) is the one offered first.
  Selectable* first = LanguageButtonInForce();
  ScreenNavigation::HighlightOption(this, first ? first : ScreenNavigation::FindFirstSelectable(this));
  // The clip name is copied into the lambda, which runs after the delay and so does not depend on
  // this screen still being there.
  if (!music.empty()) FightHub::DelayLocalAction([clip = music] { FightHub::PlayMusic(clip); }, delayBeforePlayingMusic);
  // Stops what is playing now. The load sound below is started after a delay, so it is not cut off
  // by this call.
  if (stopPreviousSoundEffectsOnLoad) FightHub::StopSounds();
  if (!onLoadSound.empty()) {
    FightHub::DelayLocalAction([clip = onLoadSound] { FightHub::PlaySound(clip); }, delayBeforePlayingMusic);
  }
  // The button keeps its place in the menu but cannot be pressed while the constant is false.
  if (!kNetworkAddonInstalled && buttonNetwork) buttonNetwork->interactable = false;
}

void DefaultMainMenuScreen::DoFixedUpdate() {
  MainMenuScreen::DoFixedUpdate();
  UpdateSignInLabel();  // the sign-in answer comes on a later frame
  // Runs its body once per screen object, with initDBManager as the latch. On a first start the
  // language key holds it back even if the coins are ready, until LanguageSelectionButtonallback
  // disables the key.
  if (!initDBManager && Coins().IsReady() &&
      !playerVariable->CheckEnableKey(playerVariable->selectLanguageForTheFirstTimeKey)) {
    Show(topBarMenu, true);
    Show(mainMenuPanel, true);
    initShop = true;
    initDBManager = true;
    // Until this point shopTopBar may be null, which is why ShareSuccesCallback tests it before
    // refreshing.
    shopTopBar = node().GetComponent<ShopTopBar>();
    // The highlight goes to the mode buttons now that they can be reached.
    if (Engine* e = engine(); e && e->eventSystem) {
      Selectable* selected = e->eventSystem->selected();
      // A highlight that can still be used is left alone. It is replaced when nothing is selected
      // or when the selected control has become unreachable, such as a button of the language
      // panel that was just closed.
      if (!selected || !selected->IsSelectable()) {
        ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
      }
    }
  }
  // After the buttons show, so keys pressed while the menu faded in reach them.
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, {}, cancelSound);
}

void DefaultMainMenuScreen::OnHide() { MainMenuScreen::OnHide(); }

void DefaultMainMenuScreen::SwitchGPGSLog() {
  SignInService* service = SignInService::Live();
  if (!service) {
    WriteLog("sign-in to the game service is not available in this build");
    return;
  }
  if (service->IsUserLogged()) {
    service->LogOut();
  } else {
    service->Login();
  }
  // Shows a change that took effect at once. If the login is still pending, the refresh in
  // DoFixedUpdate picks up the answer.
  UpdateSignInLabel();
}

namespace {

// A display name from the game service as one line of at most `columns` columns.
std::string ShownName(std::string name, int columns) {
  for (char& c : name) {
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would read as -61, count as below
    // 0x20 and be blanked. Cast, it is 195 and is kept, while a line break (0x0A) becomes a space.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return CutToWidth(name, columns);
}

}  // namespace

// Called on each fixed update, so the picture node and the label are touched when their state
// differs from the one wanted.
void DefaultMainMenuScreen::UpdateSignInLabel() {
  SignInService* service = SignInService::Live();
  const bool signedIn = service && service->IsUserLogged();
  if (signInPicture) {
    std::shared_ptr<const Picture> picture = signedIn ? service->GetProfilePic() : nullptr;
    // A picture without width or height counts as no picture, which hides the node below.
    if (picture && (picture->width <= 0 || picture->height <= 0)) picture.reset();
    auto* raw = signInPicture->GetComponent<RawImage>();
    // The image component is created when there is first something to show. A signed-out menu with
    // no component stays without one.
    if (!raw && picture) raw = signInPicture->AddComponent<RawImage>();
    // When signed out this stores null, which also gives up this component's share of the old
    // picture.
    if (raw) raw->texture = picture;
    if (signInPicture->activeSelf() != (picture != nullptr)) signInPicture->SetActive(picture != nullptr);
  }
  // The language in force now: the first-start panel may change it while the menu is up.
  const LanguageOptions* language = FightHub::config().selectedLanguage;
  if (!signInText || !language) return;
  std::string label = language->signIn;
  if (signedIn) {
    label = language->signedIn;
    if (const auto at = label.find("%name%"); at != std::string::npos) {
      // The 6 is the length of "%name%". With "Hi %name%" and the name Ann, at is 3 and the label
      // becomes "Hi Ann". A translation without the placeholder is shown unchanged.
      label.replace(at, 6, ShownName(service->GetName(), signInNameColumns));
    }
  }
  if (signInText->text != label) SetTextLanguage(signInText, label);
}

void DefaultMainMenuScreen::TestCongratulationScreen() { FightHub::StartLeagueModeCongratulationScreen(); }

void DefaultMainMenuScreen::testAdcolony() { FightHub::PlayAdcolony(); }

void RegisterMainMenuScreens(TemplateRegistry& registry) {
  // The quoted names are plain text to the compiler, so a template that uses one depends on its
  // exact spelling. Odd spellings such as "LanguageSelectionButtonallback" have to be kept in step
  // on both sides.
  registry.AddScreenClass<MainMenuScreen>("MainMenuScreen", "GameScreen")
      .NodeField("mainMenuPanel", &MainMenuScreen::mainMenuPanel)
      .NodeField("languageSelectionPanel", &MainMenuScreen::languageSelectionPanel)
      .ComponentField("coinsText", "Text", &MainMenuScreen::coinsText)
      .ComponentField("noticeText", "Text", &MainMenuScreen::noticeText)
      .NodeField("sharePanel", &MainMenuScreen::sharePanel)
      .NodeField("shareAlert", &MainMenuScreen::shareAlert)
      .Handler("Quit", &MainMenuScreen::Quit)
      .Handler("ConnectGPGS", &MainMenuScreen::ConnectGPGS)
      .Handler("GoToLeagueScreen", &MainMenuScreen::GoToLeagueScreen)
      .Handler("GoToChampionshipScreen", &MainMenuScreen::GoToChampionshipScreen)
      .Handler("GoToStoryModeScreen", &MainMenuScreen::GoToStoryModeScreen)
      .Handler("GoToVersusModeScreen", &MainMenuScreen::GoToVersusModeScreen)
      .Handler("GoToTrainingModeScreen", &MainMenuScreen::GoToTrainingModeScreen)
      .Handler("GoToNetworkPlayScreen", &MainMenuScreen::GoToNetworkPlayScreen)
      .Handler("GoToOptionsScreen", &MainMenuScreen::GoToOptionsScreen)
      .Handler("GoToCreditsScreen", &MainMenuScreen::GoToCreditsScreen)
      .Handler("GoToShopScreen", &MainMenuScreen::GoToShopScreen)
      .Handler("MoreGamesBtn", &MainMenuScreen::MoreGamesBtn)
      .Handler("RateBtn", &MainMenuScreen::RateBtn)
      .Handler("FbBtn", &MainMenuScreen::FbBtn)
      .Handler("TwBtn", &MainMenuScreen::TwBtn)
      .Handler("ShareBtn", &MainMenuScreen::ShareBtn)
      .Handler("ScoresBtn", &MainMenuScreen::ScoresBtn)
      .Handler("ShareAndroid", &MainMenuScreen::ShareAndroid)
      .Handler("ShareIOS", &MainMenuScreen::ShareIOS)
      .Handler("ShareSuccesCallback", &MainMenuScreen::ShareSuccesCallback)
      .Handler("closeSharePanelButtonCallback", &MainMenuScreen::closeSharePanelButtonCallback)
      .Handler("LanguageSelectionButtonallback", &MainMenuScreen::LanguageSelectionButtonallback)
      .Handler("UpdateCoin", &MainMenuScreen::UpdateCoin)
      .Handler("ResetPlayerVariables", &MainMenuScreen::ResetPlayerVariables)
      .Handler("ShareButtonCallback", &MainMenuScreen::ShareButtonCallback)
      .Handler("MoreGameButtonCallback", &MainMenuScreen::MoreGameButtonCallback)
      .Handler("TestNotification", &MainMenuScreen::TestNotification);
  // Names the class registered above as its parent and lists just the members that
  // DefaultMainMenuScreen adds.
  registry.AddScreenClass<DefaultMainMenuScreen>("DefaultMainMenuScreen", "MainMenuScreen")
      .Setting("onLoadSound", &DefaultMainMenuScreen::onLoadSound)
      .Setting("music", &DefaultMainMenuScreen::music)
      .Setting("selectSound", &DefaultMainMenuScreen::selectSound)
      .Setting("cancelSound", &DefaultMainMenuScreen::cancelSound)
      .Setting("moveCursorSound", &DefaultMainMenuScreen::moveCursorSound)
      .Setting("stopPreviousSoundEffectsOnLoad", &DefaultMainMenuScreen::stopPreviousSoundEffectsOnLoad)
      .Setting("delayBeforePlayingMusic", &DefaultMainMenuScreen::delayBeforePlayingMusic)
      .ComponentField("buttonNetwork", "Button", &DefaultMainMenuScreen::buttonNetwork)
      .NodeField("topBarMenu", &DefaultMainMenuScreen::topBarMenu)
      .ComponentField("signInText", "Text", &DefaultMainMenuScreen::signInText)
      .NodeField("signInPicture", &DefaultMainMenuScreen::signInPicture)
      .Setting("signInNameColumns", &DefaultMainMenuScreen::signInNameColumns)
      .Handler("SwitchGPGSLog", &DefaultMainMenuScreen::SwitchGPGSLog)
      .Handler("TestCongratulationScreen", &DefaultMainMenuScreen::TestCongratulationScreen)
      .Handler("testAdcolony", &DefaultMainMenuScreen::testAdcolony);
}

}  // namespace brawlnova
