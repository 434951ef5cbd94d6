/*
 * Applies the start-up options to the service settings in the game's config, then builds the
 * advert network and the game service client from those settings. The game owns both; the overlay,
 * the advert manager and the sign-in component hold only references or raw pointers to them, so
 * each service must exist before the node that uses it.
 */
#include "services/services_start.h"

#include "framework/game.h"
#include "platform/ads/ad_overlay.h"
#include "platform/image_download.h"
#include "services/gdpr.h"
#include "services/gpgs_manager.h"
#include "services/macro_ads_manager.h"
#include "framework/languages/language_options.h"
#include "framework/framework_config.h"

namespace brawlnova {

void StartServices(Game& game, const GameOptions& options) {
  // A reference, so the overrides, the seed and the resolved picture address below are written
  // into the game's own config.
  ServiceSettings& settings = game.config->services;
  if (options.adsFill) settings.adNetwork.fillRate = *options.adsFill;
  if (options.displayCutout) settings.display.cutoutPixels = *options.displayCutout;
  settings.adNetwork.seed = game.random.Range(1 << 30);
  game.display = settings.display;
  // Stepped wins when both the stepped and inline options are set; with neither, the network runs
  // threaded.
  const AdNetwork::Mode mode = options.steppedAdverts  ? AdNetwork::Mode::Stepped
                               : options.inlineAdverts ? AdNetwork::Mode::Inline
                                                       : AdNetwork::Mode::Threaded;
  game.adNetwork = std::make_unique<AdNetwork>(settings.adNetwork, mode);
  // The local profile's picture may be a file beside the program (the one the build draws).
  settings.gameService.imageUrl = PictureAddress(settings.gameService.imageUrl, ProgramFolder());
  game.gameService = std::make_unique<GameServiceClient>(settings.gameService);

  Node& persistent = game.engine.persistentRoot();
  AdOverlay* overlay = AdOverlay::Create(persistent, *game.adNetwork);
  // The words are looked up on each call, so a later change of selected language is picked up.
  // Without a config or language the default texts are returned.
  overlay->texts = [&game] {
    AdOverlay::Texts words;
    if (const LanguageOptions* language = game.config ? game.config->selectedLanguage : nullptr) {
      words = {language->rewardedVideo, language->rewardIn,   language->rewardEarned,
               language->closeAdvert,   language->testAdvert, language->testAdvertBanner};
    }
    return words;
  };
  auto* ads = persistent.AddChild("MacroAdsManager")->AddComponent<MacroAdsManager>();
  ads->network = game.adNetwork.get();
  ads->units = AdUnits{settings.applicationId, settings.interstitialUnit, settings.rewardedUnit, settings.bannerUnit};

  Node* signIn = persistent.AddChild("GPGSManager");
  signIn->SetActive(false);  // wakes once its client is set
  signIn->AddComponent<GPGSManager>()->client = game.gameService.get();
  signIn->SetActive(true);

  const std::string privacyPolicyUrl = settings.privacyPolicyUrl;
  // The builder lambda keeps its own copy of the address, because it can run after this function's
  // locals are gone.
  game.engine.RegisterScene(GDPR::kSceneName, [privacyPolicyUrl](Node& root) { BuildConsentScene(root, privacyPolicyUrl); });
  if (options.consentScene) game.screens.firstScene = GDPR::kSceneName;
}

}  // namespace brawlnova
