/*
 * Fills a FrameworkConfig from the JSON files of the configuration asset and checks the values on
 * the way. Each reader takes a node of one file and reports a bad value through that node's Fail,
 * which throws ConfigError with the place of the value; LoadConfig catches it and turns it into a
 * false return with a message. The files are read in order of dependence: moves before the
 * fighters that name them, fighters and stages before the story that refers to them by position.
 */
#include "framework/config_loader.h"

#include <nlohmann/json.hpp>
#include <cctype>
#include <map>
#include <set>

#include "framework/fight/fight.h"
#include "framework/framework_config.h"
#include "framework/languages/language_loader.h"
#include "framework/screens/template_loader.h"
#include "platform/asset_files.h"
#include "platform/text_format.h"
#include "platform/config_reader.h"
#include "platform/service_settings.h"

namespace brawlnova {

namespace {

using MoveTable = std::map<std::string, MoveInfo, std::less<>>;
ConfigFile Open(const AssetFiles& files, const std::string& name) { return OpenConfigFile(files, name); }

// Game time may run faster than real time, up to this factor.
constexpr float kMaxGameSpeed = 100;
// The longest reach and push a move may have, in arena units: well inside the narrowest stage.
constexpr float kMaxMoveRange = 2.5f;
constexpr float kMaxPushBack = 2;

// The settings every fight runs with, in the ranges a fight can run in.
void ReadGame(const ConfigNode& root, FrameworkConfig& config) {
  // The current value is the fallback, so a missing key keeps the default. The range test is
  // written as a negated "inside", which also refuses NaN; a plain "outside" test would let it
  // through.
  config.fps = root.Float("fps", config.fps);
  if (!(config.fps >= Fight::kMinFps && config.fps <= Fight::kMaxFps)) {
    root["fps"].Fail("expected from 1 to 1000 steps per second");
  }
  config.gameSpeed = root.Float("gameSpeed", config.gameSpeed);
  if (!(config.gameSpeed > 0 && config.gameSpeed <= kMaxGameSpeed)) {
    root["gameSpeed"].Fail("expected more than 0 and at most 100");
  }
  // Fight::Create tests the same limits for the rate, the rounds and the round time, so settings
  // accepted here are not refused when a fight starts.
  config.roundsToWin = root.Int("roundsToWin", config.roundsToWin);
  if (config.roundsToWin < 1 || config.roundsToWin > Fight::kMaxRoundsToWin) {
    root["roundsToWin"].Fail("expected from 1 to " + std::to_string(Fight::kMaxRoundsToWin));
  }
  config.roundTime = root.Float("roundTime", config.roundTime);
  if (!(config.roundTime > 0 && config.roundTime <= Fight::kMaxRoundTime)) {
    root["roundTime"].Fail("expected more than 0 and at most 3600 seconds");
  }
  config.startingCoins = root.Amount("startingCoins", config.startingCoins);
}

// A move's default clip: its name in lower case with underscores ("Rabona Rush"
// plays "rabona_rush").
std::string ClipName(const std::string& moveName) {
  // Only spaces become underscores; a hyphen or digit stays as it is. The cast to unsigned char is
  // needed because tolower is undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  std::string clip;
  for (char c : moveName) {
    clip += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return clip;
}

// Builds the table of moves by name. A key left out keeps MoveInfo's own default, which goes
// through the same range check as a written value.
MoveTable ReadMoves(const ConfigNode& root) {
  MoveTable moves;
  for (const ConfigNode& node : root.Items("moves")) {
    MoveInfo move;
    move.moveName = node["moveName"].AsString();
    move.animationClip = node.String("animationClip", ClipName(move.moveName));
    // Frame data, each value in the range a fight can play it with.
    const auto count = [&node](const char* key, int fallback, int low, int high) {
      const int value = node.Int(key, fallback);
      if (value < low || value > high) {
        node[key].Fail("expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
      }
      return value;
    };
    const auto length = [&node](const char* key, float fallback, float low, float high, const char* what) {
      const float value = node.Float(key, fallback);
      if (!(value >= low && value <= high)) {
        node[key].Fail("expected from " + FormatNumber(low) + " to " + FormatNumber(high) + what);
      }
      return value;
    };
    move.damage = count("damage", move.damage, 0, 100000);
    // Start-up and active frames are at least 1, so a move has a frame before it can hit and a
    // frame in which it can. Recovery may be 0: the move then ends right after its active frames.
    move.startUpFrames = count("startUpFrames", move.startUpFrames, 1, 600);
    move.activeFrames = count("activeFrames", move.activeFrames, 1, 600);
    move.recoveryFrames = count("recoveryFrames", move.recoveryFrames, 0, 600);
    move.range = length("range", move.range, 0, kMaxMoveRange, " arena units from the attacker's body");
    move.hitStunFrames = count("hitStunFrames", move.hitStunFrames, 1, 600);
    move.blockStunFrames = count("blockStunFrames", move.blockStunFrames, 1, 600);
    move.pushBackOnHit = length("pushBackOnHit", move.pushBackOnHit, 0, kMaxPushBack, " arena units");
    move.pushBackOnBlock = length("pushBackOnBlock", move.pushBackOnBlock, 0, kMaxPushBack, " arena units");
    move.guardable = node.Bool("guardable", move.guardable);
    move.hitStopFrames = count("hitStopFrames", move.hitStopFrames, 0, 60);
    move.advance = length("advance", move.advance, 0, kMaxMoveRange, " arena units");
    move.hitHeight = length("hitHeight", move.hitHeight, 0, 1, " of the body's height");
    move.gaugeGain = length("gaugeGain", move.gaugeGain, 0, 100000, " gauge points");
    // emplace leaves an existing entry alone, so a repeated name is caught here instead of
    // silently replacing or losing a move.
    if (!moves.emplace(move.moveName, move).second) node["moveName"].Fail("a move of this name already exists");
  }
  return moves;
}

// Expects a fresh record that already holds one move set, since it appends to moves[0] without
// creating it. Moves are copied out of the table, so later changes to a fighter's moves, such as
// bought stats, leave the table as configured.
void ReadFighter(const ConfigNode& node, const MoveTable& moves, FighterInfo& fighter) {
  fighter.characterName = node["characterName"].AsString();
  if (fighter.characterName.empty()) node["characterName"].Fail("expected a name");
  fighter.characterDescription = node.String("characterDescription", "");
  fighter.portrait = node.String("portrait", "");
  fighter.characterModel = node.String("characterModel", "");
  for (const ConfigNode& name : node.Items("attackMoves")) {
    fighter.moves[0].configuredAttackMoves.push_back(FindMove(moves, name));
  }
  // A fight takes its moves from attackMoves, so the list must be filled even when no combo is
  // ever added.
  fighter.moves[0].attackMoves = fighter.moves[0].configuredAttackMoves;
}

// The order in the file matters: the story's lists refer to fighters by their position.
void ReadCharacters(const ConfigNode& root, const MoveTable& moves, FrameworkConfig& config) {
  const std::vector<ConfigNode> nodes = root.Items("characters");
  if (nodes.empty()) root["characters"].Fail("expected at least one fighter");
  std::set<std::string> names;
  for (size_t i = 0; i < nodes.size(); ++i) {
    // The configuration object creates and owns the record, which lets a derived configuration
    // choose how it is stored. The record is already in the list when a check below fails.
    FighterInfo& fighter = config.AddFighter();
    ReadFighter(nodes[i], moves, fighter);
    // Leagues and their files name fighters by name, so names must be unique.
    if (!names.insert(fighter.characterName).second) {
      nodes[i]["characterName"].Fail("another fighter already has this name");
    }
  }
}

// Reads a list of fighter positions and fails on the exact entry that is out of range: with 3
// fighters, 0 to 2 pass and 3 does not. Negative numbers are tested before the cast to an unsigned
// type.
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
void ReadStoryBattles(const ConfigNode& root, FrameworkConfig& config) {
  StoryModeInfo& story = config.storyMode;
  story.canFightAgainstHimself = root.Bool("canFightAgainstHimself", false);
  // Groups are optional; a story without them is accepted.
  if (!root.Has("groups")) return;
  for (const ConfigNode& groupNode : root.Items("groups")) {
    StoryModeGroup group;
    for (const ConfigNode& node : groupNode.Items("battles")) {
      StoryModeBattle battle;
      battle.opponentCharacterIndex = node["opponentCharacterIndex"].AsInt();
      if (battle.opponentCharacterIndex < 0 ||
          static_cast<size_t>(battle.opponentCharacterIndex) >= config.fighters.size()) {
        node["opponentCharacterIndex"].Fail("no fighter at this position");
      }
      // The stage list may be left out, but each position given must be that of a stage already
      // read.
      if (node.Has("possibleStagesIndexes")) battle.possibleStagesIndexes = node["possibleStagesIndexes"].AsInts();
      for (size_t i = 0; i < battle.possibleStagesIndexes.size(); ++i) {
        const int stage = battle.possibleStagesIndexes[i];
        if (stage < 0 || static_cast<size_t>(stage) >= config.stages.size()) {
          node["possibleStagesIndexes"].Items()[i].Fail("no stage at this position");
        }
      }
      // An empty slot name is accepted without a lookup and means that no screen is named; other
      // names must be known to the GUI.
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

void ReadStory(const ConfigNode& root, FrameworkConfig& config) {
  const size_t count = config.fighters.size();
  config.storyMode.selectableCharactersInStoryMode = ReadPositions(root, "selectableCharactersInStoryMode", count);
  config.storyMode.selectableCharactersInVersusMode = ReadPositions(root, "selectableCharactersInVersusMode", count);
  // Unlock keys, list positions and fighter indices are one number only when the list is 0, 1, 2, …
  const auto& versus = config.storyMode.selectableCharactersInVersusMode;
  // With this check [0, 2, 1] fails at its second entry with "expected 1". Repeats are ruled out
  // too, and a list shorter than the roster covers its first fighters.
  for (size_t i = 0; i < versus.size(); ++i) {
    if (versus[i] != static_cast<int>(i)) {
      root["selectableCharactersInVersusMode"].Items()[i].Fail("expected " + std::to_string(i) +
                                                               ": the list holds 0, 1, 2, … in order");
    }
  }
  ReadStoryBattles(root, config);
}

void ReadStages(const ConfigNode& root, FrameworkConfig& config) {
  for (const ConfigNode& node : root.Items("stages")) {
    StageOptions stage;
    stage.stageName = node["stageName"].AsString();
    stage.music = node.String("music", "");
    stage.screenshot = node.String("screenshot", "");
    // Only a lower limit applies; Fight::Create refuses a narrower stage as well.
    stage.width = node.Float("width", stage.width);
    if (!(stage.width >= Fight::kMinStageWidth)) {
      node["width"].Fail("expected at least " + FormatNumber(Fight::kMinStageWidth) +
                         " arena units, room for two fighters");
    }
    config.stages.push_back(std::move(stage));
  }
  if (config.stages.empty()) root["stages"].Fail("expected at least one stage");
}

// Reads the skill records in file order. Two records of one level are both kept, as the set only
// notes which levels were seen.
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
    record.punishChance = node.Float("punishChance", record.punishChance);
    record.mixChance = node.Float("mixChance", record.mixChance);
    // The chances are read a second time by name so one loop can check all five. A missing key
    // gives 0 here and passes, while the record keeps its default.
    for (const char* chance : {"attackChance", "blockChance", "specialMoveChance", "punishChance", "mixChance"}) {
      const float value = node.Float(chance, 0);
      if (!(value >= 0 && value <= 1)) node[chance].Fail("expected a chance from 0 to 1");
    }
    if (!(record.reactionSeconds >= 0 && record.reactionSeconds <= 2)) {
      node["reactionSeconds"].Fail("expected from 0 to 2 seconds");
    }
    levels.insert(record.difficultyLevel);
    options.difficultySettings.push_back(record);
  }
  // Requiring these three levels also means the list is not empty, which front() below depends on.
  for (AIDifficultyLevel needed : {AIDifficultyLevel::Easy, AIDifficultyLevel::Normal, AIDifficultyLevel::Hard}) {
    if (!levels.count(needed)) {
      root["difficultySettings"].Fail(std::string("expected a record for ") + ToString(needed));
    }
  }
  // Taken after the last push_back, because growing the vector would move the records and leave
  // this pointer dangling. The first record in the file becomes the selected one.
  options.selectedDifficulty = &options.difficultySettings.front();
  options.selectedDifficultyLevel = options.selectedDifficulty->difficultyLevel;
}

}  // namespace

// The name travels with the parsed text because root() hands it to the nodes, whose messages name
// the file.
ConfigFile OpenConfigFile(const AssetFiles& files, const std::string& name) {
  const std::string* text = files.Find(name);
  if (!text) throw ConfigError(name + ": missing from the configuration asset");
  return ConfigFile{name, ParseConfigFile(name, *text)};
}

// The reference points into the table and lasts as long as the entry does. Fail throws, so the end
// iterator is never dereferenced.
const MoveInfo& FindMove(const std::map<std::string, MoveInfo, std::less<>>& moves, const ConfigNode& name) {
  auto it = moves.find(name.AsString());
  if (it == moves.end()) name.Fail("no move named \"" + name.AsString() + "\" in moves.json");
  return it->second;
}

// The readers write straight into the configuration, so after a false return it holds whatever was
// read up to the bad value and should not be played with.
bool LoadConfig(const AssetFiles& files, FrameworkConfig& config, std::string& error, bool screens) {
  try {
    // The temporary ConfigFile lives until the end of the whole statement, so its json outlasts
    // the reader's nodes. Keeping only the node in a variable would leave it pointing at a
    // destroyed json.
    ReadGame(Open(files, "game.json").root(), config);
    const ConfigFile movesFile = Open(files, "moves.json");
    config.moves = ReadMoves(movesFile.root());
    const MoveTable& moves = config.moves;
    ReadCharacters(Open(files, "characters.json").root(), moves, config);
    ReadStages(Open(files, "stages.json").root(), config);
    ReadStory(Open(files, "story.json").root(), config);
    ReadAI(Open(files, "ai.json").root(), config.aiOptions);
    ReadScreenTemplates(files, config.gameGUI, screens);
    config.languages = ReadLanguages(files, config.gameGUI);
    // Points into the vector just assigned; assigning the languages again would require setting
    // this pointer again.
    config.selectedLanguage = &config.languages[0];
    // This file alone may be absent without an error; the service settings then keep their values.
    if (files.Find("services.json")) ReadServiceSettings(Open(files, "services.json").root(), config.services);
    return true;
  } catch (const ConfigError& failure) {
    error = failure.what();
    return false;
  }
}

}  // namespace brawlnova
