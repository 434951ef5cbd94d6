/*
 * Fills the game's own part of a GlobalInfo from several JSON files, on top of what the framework
 * loader has already put there. LoadGameConfig runs one reader per file, and each reader takes the
 * file's root node and writes straight into the configuration. A bad value raises a ConfigError
 * from deep inside a reader, which ends the whole load and comes out as false with a message. The
 * moves, fighters and versus list must be in place beforehand, since the readers look them up or
 * extend them.
 */
#include "game/config_loader.h"

#include "bridge/global_info.h"
#include <algorithm>
#include <limits>

#include "framework/config_loader.h"
#include "platform/asset_files.h"

namespace brawlnova {

namespace {

using MoveTable = std::map<std::string, MoveInfo, std::less<>>;
ConfigFile Open(const AssetFiles& files, const std::string& name) { return OpenConfigFile(files, name); }

void ReadEconomy(const ConfigNode& root, GlobalInfo& config) {
  ExpAndCoinConfigs& v = config.expAndCoinConfigs;
  const ConfigNode coins = root["expAndCoinConfigs"];
  // The field's present value is passed as the fallback, so the defaults live in the structs and
  // not here.
  v.shareRewardCoin = coins.Amount("shareRewardCoin", v.shareRewardCoin);
  v.maxShowShareDialogCount = coins.Int("maxShowShareDialogCount", v.maxShowShareDialogCount);
  v.expBonus = coins.Amount("expBonus", v.expBonus);
  v.videoRewardCoin = coins.Amount("videoRewardCoin", v.videoRewardCoin);
  v.coinForContinue = coins.Amount("coinForContinue", v.coinForContinue);
  v.coinForWinningLeagueMode = coins.Amounts("coinForWinningLeagueMode", v.coinForWinningLeagueMode);
  v.coinForWinningChampionshipMode = coins.Amount("coinForWinningChampionshipMode", v.coinForWinningChampionshipMode);
  v.bonusExp = coins.Amounts("bonusExp", v.bonusExp);
  // The count is checked after the fallback is applied, so a default list has to hold one number
  // per difficulty as well.
  if (v.bonusExp.size() != 3) coins["bonusExp"].Fail("expected 3 numbers, for Easy, Normal and Hard");

  PlayerExperience& e = config.playerExperience;
  const ConfigNode exp = root["playerExperience"];
  e.maxEarningExp = exp.Double("maxEarningExp", e.maxEarningExp);
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  // The upper bound keeps the double within what an int can hold.
  if (!(e.maxEarningExp >= 0 && e.maxEarningExp <= std::numeric_limits<int>::max())) {
    exp["maxEarningExp"].Fail("expected from 0 to 2147483647");
  }
  e.experienceForFirstSpecialMove = exp.Amount("experienceForFirstSpecialMove", e.experienceForFirstSpecialMove);
  e.experienceForNextSpecialMove = exp.Amount("experienceForNextSpecialMove", e.experienceForNextSpecialMove);

  AdsAndSharingConfig& a = config.adsAndSharingConfig;
  // The section is optional, and leaving here keeps the defaults. Anything read after this line
  // would be skipped with it, so required settings belong above.
  if (!root.Has("adsAndSharingConfig")) return;
  const ConfigNode ads = root["adsAndSharingConfig"];
  // Pairs each key with the address of its field, so that one loop reads them all and a new text
  // setting needs just one more pair.
  for (auto [key, field] : std::initializer_list<std::pair<const char*, std::string*>>{
           {"androidAdColonyVersion", &a.androidAdColonyVersion}, {"androidAdColonyAppID", &a.androidAdColonyAppID},
           {"androidAdColonyZoneID", &a.androidAdColonyZoneID}, {"iOSAdColonyVersion", &a.iOSAdColonyVersion},
           {"iOSAdColonyAppID", &a.iOSAdColonyAppID}, {"iOSAdColonyZoneID", &a.iOSAdColonyZoneID},
           {"androidVideoNetworkID", &a.androidVideoNetworkID}, {"iOSVideoNetworkID", &a.iOSVideoNetworkID},
           {"facebookUrl", &a.facebookUrl}, {"twitterUrl", &a.twitterUrl}, {"shareCaption", &a.shareCaption},
           {"shareMessage", &a.shareMessage}, {"moreGameUrlAnd", &a.moreGameUrlAnd},
           {"moreGameUrliOS", &a.moreGameUrliOS}, {"rateUrlAnd", &a.rateUrlAnd}, {"rateUrliOS", &a.rateUrliOS},
           {"gameUrlAnd", &a.gameUrlAnd}, {"gameUrliOS", &a.gameUrliOS}}) {
    *field = ads.String(key, *field);
  }
}

// Both lists go through the same steps. The move is given by name and resolved against the moves
// the framework part has read, while both prices are read without a fallback.
void ReadCombos(const ConfigNode& root, const MoveTable& moves, ComboShopManager& shop) {
  for (auto [key, list] : {std::pair{"combos1", &shop.combos1}, std::pair{"combos2", &shop.combos2}}) {
    for (const ConfigNode& node : root.Items(key)) {
      Combo combo;
      combo.move = FindMove(moves, node["move"]);
      combo.experiencePrice = node["experiencePrice"].AsInt();
      combo.coinPrice = node["coinPrice"].AsInt();
      list->push_back(std::move(combo));
    }
    // Checked per list, so combos in combos1 do not make up for an empty combos2.
    if (list->empty()) root[key].Fail("expected at least one combo");
  }
}

// The three lists run in parallel: position i holds the experience, the coins and the stat value
// of the same level. The length of expForEachLevel sets the number of levels, so with 5 entries
// there the other two must also have 5.
void ReadStat(const ConfigNode& fighter, const char* key, UpgradingStat& stat) {
  if (!fighter.Has(key)) return;  // the default ladder of four levels of 1
  const ConfigNode node = fighter[key];
  stat.expForEachLevel = node["expForEachLevel"].AsInts();
  const size_t levels = stat.expForEachLevel.size();
  // Tested before the other lists are read, so a ladder that is too short is reported at its own
  // key and not as a mismatch elsewhere.
  if (levels < 3) node["expForEachLevel"].Fail("expected at least 3 levels");
  stat.coinForEachLevel = node["coinForEachLevel"].AsInts();
  stat.statValues = node["statValues"].AsFloats();
  const std::string expected = "expected " + std::to_string(levels) + " numbers like expForEachLevel";
  if (stat.coinForEachLevel.size() != levels) node["coinForEachLevel"].Fail(expected);
  if (stat.statValues.size() != levels) node["statValues"].Fail(expected);
}

// A missing slot gives an empty list and not an error. Within an item, clothName and material have
// no fallback, while an item without a price costs 0 and one without isUnlocked starts locked.
std::vector<ClothItem> ReadClothes(const ConfigNode& clothes, const char* slot, int ownerIndex) {
  std::vector<ClothItem> items;
  if (!clothes.Has(slot)) return items;
  for (const ConfigNode& node : clothes.Items(slot)) {
    ClothItem item;
    item.ownerIndex = ownerIndex;
    item.clothName = node["clothName"].AsString();
    item.clothDescription = node.String("clothDescription", "");
    item.price = node.Int("price", 0);
    item.isUnlocked = node.Bool("isUnlocked", false);
    item.material = node["material"].AsString();
    items.push_back(std::move(item));
  }
  return items;
}

// The game's additions to each fighter of characters.json, in the order the
// framework read the fighters.
void ReadCharacterAdditions(const ConfigNode& root, GlobalInfo& config) {
  const std::vector<ConfigNode> nodes = root.Items("characters");
  // Fighters are matched by position alone: node 2 extends config.characters[2]. The second bound
  // keeps the index inside the fighters already loaded.
  for (size_t i = 0; i < nodes.size() && i < config.characters.size(); ++i) {
    const ConfigNode& node = nodes[i];
    // A borrowed pointer; the configuration goes on owning the fighter.
    CharacterInfo* character = config.characters[i].get();
    const int index = static_cast<int>(i);
    character->expForUnlocking = node.Int("expForUnlocking", character->expForUnlocking);
    character->coinForUnlocking = node.Int("coinForUnlocking", character->coinForUnlocking);
    ReadStat(node, "upgradingStrength", character->upgradingStrength);
    ReadStat(node, "upgradingSpeed", character->upgradingSpeed);
    ReadStat(node, "upgradingTechnique", character->upgradingTechnique);
    ReadStat(node, "upgradingPowerCombo1", character->upgradingPowerCombo1);
    ReadStat(node, "upgradingPowerCombo2", character->upgradingPowerCombo2);
    if (node.Has("conversations")) {
      // Lines from the file replace the ones already there; without the clear they would be added
      // behind them.
      character->conversations.clear();
      for (const ConfigNode& line : node.Items("conversations")) {
        CharacterConversation conversation;
        conversation.languageName = line["languageName"].AsString();
        conversation.beforeConversation = line["beforeConversation"].AsString();
        conversation.afterConversation = line["afterConversation"].AsString();
        character->conversations.push_back(std::move(conversation));
      }
    }
    // Without this key all clothes stay as they are. With it each of the three lists is replaced,
    // so a slot left out becomes empty.
    if (node.Has("clothCollection")) {
      const ConfigNode clothes = node["clothCollection"];
      character->clothCollection.headItems = ReadClothes(clothes, "headItems", index);
      character->clothCollection.bodyItems = ReadClothes(clothes, "bodyItems", index);
      character->clothCollection.footItems = ReadClothes(clothes, "footItems", index);
    }
  }
}

// The league draws its members and the championship its bracket from the versus list.
void CheckVersusFighters(const ConfigNode& story, const GlobalInfo& config) {
  // The larger need wins: if one mode takes 8 fighters and the other 10, the list must hold 10.
  // The story node serves just to place the error at the right path.
  const size_t needed =
      static_cast<size_t>(std::max(config.leagueMode.FightersNeeded(), ChampionshipMode::kBracketSize));
  if (config.storyMode.selectableCharactersInVersusMode.size() < needed) {
    story["selectableCharactersInVersusMode"].Fail("expected at least " + std::to_string(needed) +
                                                   " fighters, as many as a league needs");
  }
}

}  // namespace

bool LoadGameConfig(const AssetFiles& files, GlobalInfo& config, std::string& error) {
  try {
    // Each opened file is a temporary that lives until the end of its statement, so its nodes
    // remain usable while the reader runs. Readers must not keep nodes beyond that.
    CheckVersusFighters(Open(files, "story.json").root(), config);
    ReadEconomy(Open(files, "economy.json").root(), config);
    ReadCombos(Open(files, "combos.json").root(), config.moves, config.comboShopManager);
    ReadCharacterAdditions(Open(files, "characters.json").root(), config);
    ReadSelectionOptions(Open(files, "selection.json").root(), config.maxStatValue,
                         config.characterSelectionAnimationOptions);
    ReadNotificationSettings(Open(files, "notifications.json").root(), config.notificationSettings);
    return true;
  } catch (const ConfigError& failure) {
    // Sections read before the failure keep their new values, so after false the configuration is
    // partly filled. Other exception types pass through to the caller.
    error = failure.what();
    return false;
  }
}

}  // namespace brawlnova
