#pragma once
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/display.h"
#include "platform/game_service/game_service_client.h"

namespace brawlnova {

class ConfigNode;

// The platform services' part of the configuration asset: the simulated advert
// network with the build's four advert identifiers, the simulated game service
// with the local profile, the display, and the privacy-policy address.
struct ServiceSettings {
  AdNetworkSettings adNetwork;
  std::string applicationId;
  std::string interstitialUnit;
  std::string rewardedUnit;
  std::string bannerUnit;
  GameServiceSettings gameService;
  DisplayFacts display;
  std::string privacyPolicyUrl;
};

// Reads services.json; absent members keep their defaults.
void ReadServiceSettings(const ConfigNode& root, ServiceSettings& settings);

}  // namespace brawlnova
