/*
 * Holds plain text settings without logic, empty until filled in: advert-network values and
 * several links come in one field per platform, while the social links and share texts are common
 * to both.
 */
#pragma once
#include <string>

namespace brawlnova {

// Link and advert-network settings of the configuration asset.
struct AdsAndSharingConfig {
  std::string androidAdColonyVersion;
  std::string androidAdColonyAppID;
  std::string androidAdColonyZoneID;
  std::string iOSAdColonyVersion;
  std::string iOSAdColonyAppID;
  std::string iOSAdColonyZoneID;
  std::string androidVideoNetworkID;
  std::string iOSVideoNetworkID;
  std::string facebookUrl;
  std::string twitterUrl;
  std::string shareCaption;
  std::string shareMessage;
  std::string moreGameUrlAnd;
  std::string moreGameUrliOS;
  std::string rateUrlAnd;
  std::string rateUrliOS;
  std::string gameUrlAnd;
  std::string gameUrliOS;
};

}  // namespace brawlnova
