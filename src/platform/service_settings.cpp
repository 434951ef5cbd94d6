/*
 * Overlays the parsed configuration on settings the caller has already filled. Each read passes
 * the field's present value as its fallback, so an absent section or key leaves that value as it
 * was. Range checks run on the field after it is assigned, so they cover a value that came from
 * the fallback as well as one that was read. A value out of range is reported through Fail on the
 * node of its own key, not on the section.
 */
#include "platform/service_settings.h"

#include "platform/config_reader.h"

namespace brawlnova {

void ReadServiceSettings(const ConfigNode& root, ServiceSettings& s) {
  if (root.Has("adverts")) {
    const ConfigNode ads = root["adverts"];
    s.applicationId = ads.String("applicationId", s.applicationId);
    s.interstitialUnit = ads.String("interstitialUnit", s.interstitialUnit);
    s.rewardedUnit = ads.String("rewardedUnit", s.rewardedUnit);
    s.bannerUnit = ads.String("bannerUnit", s.bannerUnit);
    AdNetworkSettings& n = s.adNetwork;
    n.fillRate = ads.Double("fillRate", n.fillRate);
    // The test is a negated "in range" because NaN fails both comparisons and so is rejected;
    // `fillRate < 0 || fillRate > 1` would let NaN through.
    if (!(n.fillRate >= 0 && n.fillRate <= 1)) ads["fillRate"].Fail("expected a number from 0 to 1");
    n.loadLatency = ads.Double("loadLatency", n.loadLatency);
    if (!(n.loadLatency >= 0 && n.loadLatency <= 60)) ads["loadLatency"].Fail("expected 0 to 60 seconds");
    n.failureMessage = ads.String("failureMessage", n.failureMessage);
    n.rewardedLength = ads.Double("rewardedLength", n.rewardedLength);
    if (!(n.rewardedLength > 0 && n.rewardedLength <= 120)) ads["rewardedLength"].Fail("expected more than 0, up to 120 seconds");
    n.bannerHeightUnits = ads.Int("bannerHeight", n.bannerHeightUnits);
    if (n.bannerHeightUnits < 1 || n.bannerHeightUnits > 200) ads["bannerHeight"].Fail("expected 1 to 200");
  }
  if (root.Has("gameService")) {
    const ConfigNode g = root["gameService"];
    GameServiceSettings& v = s.gameService;
    v.signInSucceeds = g.Bool("signInSucceeds", v.signInSucceeds);
    v.answerFrames = g.Int("answerFrames", v.answerFrames);
    if (v.answerFrames < 1 || v.answerFrames > 6000) g["answerFrames"].Fail("expected 1 to 6000 frames");
    v.displayName = g.String("displayName", v.displayName);
    v.imageUrl = g.String("imageUrl", v.imageUrl);
    v.serverAuthCode = g.String("serverAuthCode", v.serverAuthCode);
  }
  if (root.Has("display")) {
    const ConfigNode d = root["display"];
    s.display.cutoutPixels = d.Int("cutout", s.display.cutoutPixels);
    if (s.display.cutoutPixels < 0 || s.display.cutoutPixels > DisplayFacts::kMaxCutoutPixels) {
      d["cutout"].Fail("expected 0 to " + std::to_string(DisplayFacts::kMaxCutoutPixels) + " pixels");
    }
  }
  s.privacyPolicyUrl = root.String("privacyPolicyUrl", s.privacyPolicyUrl);
}

}  // namespace brawlnova
