#include "framework/config_loader.h"

#include <map>
#include <set>

#include "framework/global_info.h"
#include "platform/asset_files.h"
#include "platform/config_reader.h"
#include "screens/selection_options.h"
#include "screens/template_loader.h"
#include "ui/language_loader.h"
#include "services/notification_settings.h"

namespace brawlnova {

namespace {

// A parsed file of the asset; the json outlives every node read from it.
struct ConfigFile {
  std::string name;
  nlohmann::json json;
  ConfigNode root() const { return ConfigNode(json, name); }
};

ConfigFile Open(const AssetFiles& files, const std::string& name) {
  const std::string* text = files.Find(name);
  if (!text) throw ConfigError(name + ": missing from the configuration asset");
  return ConfigFile{name, ParseConfigFile(name, *text)};
}

using MoveTable = std::map<std::string, MoveInfo, std::less<>>;

void ReadGame(const ConfigNode& root, GlobalInfo& config) {
  config.fps = root.Float("fps", config.fps);
  if (config.fps <= 0) root["fps"].Fail("expected a positive number");
  config.gameSpeed = root.Float("gameSpeed", config.gameSpeed);
  config.roundsToWin = root.Int("roundsToWin", config.roundsToWin);
  if (config.roundsToWin < 1) root["roundsToWin"].Fail("expected at least 1");
  config.roundTime = root.Float("roundTime", config.roundTime);
  config.startingCoins = root.Int("startingCoins", config.startingCoins);
}

void ReadEconomy(const ConfigNode& root, GlobalInfo& config) {
  ExpAndCoinConfigs& v = config.expAndCoinConfigs;
  const ConfigNode coins = root["expAndCoinConfigs"];
  v.shareRewardCoin = coins.Int("shareRewardCoin", v.shareRewardCoin);
  v.maxShowShareDialogCount = coins.Int("maxShowShareDialogCount", v.maxShowShareDialogCount);
  v.expBonus = coins.Int("expBonus", v.expBonus);
  v.videoRewardCoin = coins.Int("videoRewardCoin", v.videoRewardCoin);
  v.coinForContinue = coins.Int("coinForContinue", v.coinForContinue);
  v.coinForWinningLeagueMode = coins.Ints("coinForWinningLeagueMode", v.coinForWinningLeagueMode);
  v.coinForWinningChampionshipMode = coins.Int("coinForWinningChampionshipMode", v.coinForWinningChampionshipMode);
  v.bonusExp = coins.Ints("bonusExp", v.bonusExp);
  if (v.bonusExp.size() != 3) coins["bonusExp"].Fail("expected 3 numbers, for Easy, Normal and Hard");

  PlayerExperience& e = config.playerExperience;
  const ConfigNode exp = root["playerExperience"];
  e.maxEarningExp = exp.Double("maxEarningExp", e.maxEarningExp);
  e.experienceForFirstSpecialMove = exp.Int("experienceForFirstSpecialMove", e.experienceForFirstSpecialMove);
  e.experienceForNextSpecialMove = exp.Int("experienceForNextSpecialMove", e.experienceForNextSpecialMove);

  AdsAndSharingConfig& a = config.adsAndSharingConfig;
  if (!root.Has("adsAndSharingConfig")) return;
  const ConfigNode ads = root["adsAndSharingConfig"];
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

MoveTable ReadMoves(const ConfigNode& root) {
  MoveTable moves;
  for (const ConfigNode& node : root.Items("moves")) {
    MoveInfo move;
    move.moveName = node["moveName"].AsString();
    move.damage = node.Int("damage", move.damage);
    move.startUpFrames = node.Int("startUpFrames", move.startUpFrames);
    move.activeFrames = node.Int("activeFrames", move.activeFrames);
    move.recoveryFrames = node.Int("recoveryFrames", move.recoveryFrames);
    move.range = node.Float("range", move.range);
    move.hitStunFrames = node.Int("hitStunFrames", move.hitStunFrames);
    move.gaugeGain = node.Float("gaugeGain", move.gaugeGain);
    if (move.activeFrames < 1) node["activeFrames"].Fail("expected at least 1");
    if (!moves.emplace(move.moveName, move).second) node["moveName"].Fail("a move of this name already exists");
  }
  return moves;
}

const MoveInfo& FindMove(const MoveTable& moves, const ConfigNode& name) {
  auto it = moves.find(name.AsString());
  if (it == moves.end()) name.Fail("no move named \"" + name.AsString() + "\" in moves.json");
  return it->second;
}

void ReadCombos(const ConfigNode& root, const MoveTable& moves, ComboShopManager& shop) {
  for (auto [key, list] : {std::pair{"combos1", &shop.combos1}, std::pair{"combos2", &shop.combos2}}) {
    for (const ConfigNode& node : root.Items(key)) {
      Combo combo;
      combo.move = FindMove(moves, node["move"]);
      combo.experiencePrice = node["experiencePrice"].AsInt();
      combo.coinPrice = node["coinPrice"].AsInt();
      list->push_back(std::move(combo));
    }
    if (list->empty()) root[key].Fail("expected at least one combo");
  }
}

void ReadStat(const ConfigNode& fighter, const char* key, UpgradingStat& stat) {
  if (!fighter.Has(key)) return;  // the default ladder of four levels of 1
  const ConfigNode node = fighter[key];
  stat.expForEachLevel = node["expForEachLevel"].AsInts();
  const size_t levels = stat.expForEachLevel.size();
  if (levels < 3) node["expForEachLevel"].Fail("expected at least 3 levels");
  stat.coinForEachLevel = node["coinForEachLevel"].AsInts();
  stat.statValues = node["statValues"].AsFloats();
  const std::string expected = "expected " + std::to_string(levels) + " numbers like expForEachLevel";
  if (stat.coinForEachLevel.size() != levels) node["coinForEachLevel"].Fail(expected);
  if (stat.statValues.size() != levels) node["statValues"].Fail(expected);
}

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

std::unique_ptr<CharacterInfo> ReadCharacter(const ConfigNode& node, int index, const MoveTable& moves) {
  auto character = std::make_unique<CharacterInfo>();
  character->characterName = node["characterName"].AsString();
  if (character->characterName.empty()) node["characterName"].Fail("expected a name");
  character->characterDescription = node.String("characterDescription", "");
  character->portrait = node.String("portrait", "");
  character->characterModel = node.String("characterModel", "");
  character->expForUnlocking = node.Int("expForUnlocking", character->expForUnlocking);
  character->coinForUnlocking = node.Int("coinForUnlocking", character->coinForUnlocking);
  for (const ConfigNode& name : node.Items("attackMoves")) {
    character->moves[0].configuredAttackMoves.push_back(FindMove(moves, name));
  }
  character->moves[0].attackMoves = character->moves[0].configuredAttackMoves;
  ReadStat(node, "upgradingStrength", character->upgradingStrength);
  ReadStat(node, "upgradingSpeed", character->upgradingSpeed);
  ReadStat(node, "upgradingTechnique", character->upgradingTechnique);
  ReadStat(node, "upgradingPowerCombo1", character->upgradingPowerCombo1);
  ReadStat(node, "upgradingPowerCombo2", character->upgradingPowerCombo2);
  if (node.Has("conversations")) {
    character->conversations.clear();
    for (const ConfigNode& line : node.Items("conversations")) {
      CharacterConversation conversation;
      conversation.languageName = line["languageName"].AsString();
      conversation.beforeConversation = line["beforeConversation"].AsString();
      conversation.afterConversation = line["afterConversation"].AsString();
      character->conversations.push_back(std::move(conversation));
    }
  }
  if (node.Has("clothCollection")) {
    const ConfigNode clothes = node["clothCollection"];
    character->clothCollection.headItems = ReadClothes(clothes, "headItems", index);
    character->clothCollection.bodyItems = ReadClothes(clothes, "bodyItems", index);
    character->clothCollection.footItems = ReadClothes(clothes, "footItems", index);
  }
  return character;
}

void ReadCharacters(const ConfigNode& root, const MoveTable& moves, GlobalInfo& config) {
  const std::vector<ConfigNode> nodes = root.Items("characters");
  if (nodes.empty()) root["characters"].Fail("expected at least one fighter");
  std::set<std::string> names;
  for (size_t i = 0; i < nodes.size(); ++i) {
    config.characters.push_back(ReadCharacter(nodes[i], static_cast<int>(i), moves));
    // Leagues and their files name fighters by name, so names must be unique.
    if (!names.insert(config.characters.back()->characterName).second) {
      nodes[i]["characterName"].Fail("another fighter already has this name");
    }
  }
}

std::vector<int> ReadPositions(const ConfigNode& root, const char* key, size_t characterCount) {
  const ConfigNode list = root[key];
  std::vector<int> positions = list.AsInts();
  for (size_t i = 0; i < positions.size(); ++i) {
    if (positions[i] < 0 || static_cast<size_t>(positions[i]) >= characterCount) {
      list.Items()[i].Fail("no fighter at this position");
    }
  }
  return positions;
}

// The story's groups of battles; screens are named by their template slot.
void ReadStoryBattles(const ConfigNode& root, GlobalInfo& config) {
  StoryModeInfo& story = config.storyMode;
  story.canFightAgainstHimself = root.Bool("canFightAgainstHimself", false);
  if (!root.Has("groups")) return;
  for (const ConfigNode& groupNode : root.Items("groups")) {
    StoryModeGroup group;
    for (const ConfigNode& node : groupNode.Items("battles")) {
      StoryModeBattle battle;
      battle.opponentCharacterIndex = node["opponentCharacterIndex"].AsInt();
      if (battle.opponentCharacterIndex < 0 ||
          static_cast<size_t>(battle.opponentCharacterIndex) >= config.characters.size()) {
        node["opponentCharacterIndex"].Fail("no fighter at this position");
      }
      if (node.Has("possibleStagesIndexes")) battle.possibleStagesIndexes = node["possibleStagesIndexes"].AsInts();
      for (size_t i = 0; i < battle.possibleStagesIndexes.size(); ++i) {
        const int stage = battle.possibleStagesIndexes[i];
        if (stage < 0 || static_cast<size_t>(stage) >= config.stages.size()) {
          node["possibleStagesIndexes"].Items()[i].Fail("no stage at this position");
        }
      }
      const auto readSlot = [&node, &config](const char* key, std::string& slot) {
        slot = node.String(key, slot);
        if (!slot.empty() && !config.gameGUI.Slot(slot)) node[key].Fail("no screen slot named \"" + slot + "\"");
      };
      readSlot("conversationBeforeBattle", battle.conversationBeforeBattle);
      readSlot("conversationAfterBattle", battle.conversationAfterBattle);
      group.battles.push_back(std::move(battle));
    }
    story.groups.push_back(std::move(group));
  }
}

void ReadStory(const ConfigNode& root, GlobalInfo& config) {
  const size_t count = config.characters.size();
  config.storyMode.selectableCharactersInStoryMode = ReadPositions(root, "selectableCharactersInStoryMode", count);
  config.storyMode.selectableCharactersInVersusMode = ReadPositions(root, "selectableCharactersInVersusMode", count);
  // Unlock keys, list positions and fighter indices are one number only when the list is 0, 1, 2, …
  const auto& versus = config.storyMode.selectableCharactersInVersusMode;
  for (size_t i = 0; i < versus.size(); ++i) {
    if (versus[i] != static_cast<int>(i)) {
      root["selectableCharactersInVersusMode"].Items()[i].Fail("expected " + std::to_string(i) +
                                                               ": the list holds 0, 1, 2, … in order");
    }
  }
  ReadStoryBattles(root, config);
}

void ReadStages(const ConfigNode& root, GlobalInfo& config) {
  for (const ConfigNode& node : root.Items("stages")) {
    StageOptions stage;
    stage.stageName = node["stageName"].AsString();
    stage.music = node.String("music", "");
    stage.screenshot = node.String("screenshot", "");
    stage.width = node.Float("width", stage.width);
    if (stage.width <= 2) node["width"].Fail("expected more than 2 arena units");
    config.stages.push_back(std::move(stage));
  }
  if (config.stages.empty()) root["stages"].Fail("expected at least one stage");
}

void ReadAI(const ConfigNode& root, AIOptions& options) {
  std::set<AIDifficultyLevel> levels;
  for (const ConfigNode& node : root.Items("difficultySettings")) {
    AIDifficultySettings record;
    const ConfigNode levelNode = node["difficultyLevel"];
    if (!ParseAIDifficultyLevel(levelNode.AsString(), record.difficultyLevel)) {
      levelNode.Fail("expected one of VeryEasy, Easy, Normal, Hard, VeryHard, Impossible");
    }
    record.reactionSeconds = node.Float("reactionSeconds", record.reactionSeconds);
    record.attackChance = node.Float("attackChance", record.attackChance);
    record.blockChance = node.Float("blockChance", record.blockChance);
    record.specialMoveChance = node.Float("specialMoveChance", record.specialMoveChance);
    levels.insert(record.difficultyLevel);
    options.difficultySettings.push_back(record);
  }
  for (AIDifficultyLevel needed : {AIDifficultyLevel::Easy, AIDifficultyLevel::Normal, AIDifficultyLevel::Hard}) {
    if (!levels.count(needed)) {
      root["difficultySettings"].Fail(std::string("expected a record for ") + ToString(needed));
    }
  }
  options.selectedDifficulty = &options.difficultySettings.front();
  options.selectedDifficultyLevel = options.selectedDifficulty->difficultyLevel;
}

}  // namespace

bool LoadConfig(const AssetFiles& files, GlobalInfo& config, std::string& error) {
  try {
    ReadGame(Open(files, "game.json").root(), config);
    ReadEconomy(Open(files, "economy.json").root(), config);
    const ConfigFile movesFile = Open(files, "moves.json");
    const MoveTable moves = ReadMoves(movesFile.root());
    ReadCombos(Open(files, "combos.json").root(), moves, config.comboShopManager);
    ReadCharacters(Open(files, "characters.json").root(), moves, config);
    ReadStages(Open(files, "stages.json").root(), config);
    ReadStory(Open(files, "story.json").root(), config);
    ReadAI(Open(files, "ai.json").root(), config.aiOptions);
    ReadSelectionOptions(Open(files, "selection.json").root(), config.maxStatValue,
                         config.characterSelectionAnimationOptions);
    ReadScreenTemplates(files, config.gameGUI);
    config.languages = ReadLanguages(files, config.gameGUI);
    config.selectedLanguage = &config.languages[0];
    ReadNotificationSettings(Open(files, "notifications.json").root(), config.notificationSettings);
    return true;
  } catch (const ConfigError& failure) {
    error = failure.what();
    return false;
  }
}

}  // namespace brawlnova
