/*
 * Checks that a configuration either loads complete and consistent or is refused with a message
 * naming the file and the place in it. The shipped asset is checked first for what the game needs.
 * A table of single edits to it then pairs each broken value with the exact error expected, and
 * further tests swap in whole texts that are malformed, too deep or too large. The last tests
 * write the shipped files to a folder and boot the game from there, which covers the size limits
 * on a folder and the rule that a refused start leaves no data behind.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <fstream>
#include <regex>

#include "game/boot.h"
#include "framework/config_loader.h"
#include "bridge/global_info.h"
#include "platform/asset_files.h"
#include "platform/config_reader.h"
#include "support/edited_asset.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using nlohmann::json;
using testing::EditedAsset;

TEST(ConfigLoader, DefaultAssetLoadsWithWhatTheGameNeeds) {
  GlobalInfo config;
  std::string error;
  ASSERT_TRUE(LoadConfig(AssetFiles::Embedded(), config, error)) << error;
  // A lower bound, so fighters can be added without touching the test. It is fatal because the
  // checks below mean little with a short list.
  ASSERT_GE(config.characters.size(), 12u);
  std::set<std::string> names;
  for (size_t i = 0; i < config.characters.size(); ++i) {
    const CharacterInfo& c = *config.characters[i];
    names.insert(c.characterName);
    // Position i of the versus list must hold fighter i, so a position in the list and an index
    // into characters are interchangeable.
    EXPECT_EQ(config.storyMode.selectableCharactersInVersusMode[i], static_cast<int>(i));
    // Fatal, because the next line reads entry 1, which must be the Spanish one: the order of the
    // languages matters as well as their number.
    ASSERT_EQ(c.conversations.size(), 2u);
    EXPECT_EQ(c.conversations[1].languageName, "Spanish");
    EXPECT_FALSE(c.clothCollection.headItems.empty());
    EXPECT_FALSE(c.clothCollection.bodyItems.empty());
    EXPECT_FALSE(c.clothCollection.footItems.empty());
    // Ladders rise, so every upgrade is worth its price.
    for (const UpgradingStat* stat : {&c.upgradingStrength, &c.upgradingSpeed, &c.upgradingTechnique}) {
      EXPECT_TRUE(std::is_sorted(stat->statValues.begin(), stat->statValues.end())) << c.characterName;
    }
    // The two ladders use very different scales, so these bounds also catch them being swapped: a
    // speed below 20 can't pass as life points, nor 500 as a walking speed.
    EXPECT_GE(c.upgradingStrength.statValues[0], 500) << "strength is life points";
    EXPECT_LT(c.upgradingSpeed.statValues[0], 20) << "speed is a walking speed";
  }
  // A set drops repeated names, so equal sizes mean that no two fighters share one.
  EXPECT_EQ(names.size(), config.characters.size());
  EXPECT_GE(config.comboShopManager.combos1.size(), 4u);
  EXPECT_GE(config.comboShopManager.combos2.size(), 4u);
  // Levels 0 to 5 are the six difficulties from VeryEasy to Impossible. Each needs a record
  // somewhere in the list, whatever the order of the records.
  for (int level = 0; level <= 5; ++level) {
    bool found = false;
    for (const auto& record : config.aiOptions.difficultySettings) {
      found |= record.difficultyLevel == static_cast<AIDifficultyLevel>(level);
    }
    EXPECT_TRUE(found) << ToString(static_cast<AIDifficultyLevel>(level));
  }
}

// The shipped identifiers are made up: none has the shape of a real advert
// network's identifiers or of a real sign-in service's codes.
TEST(ConfigLoader, TheShippedAdvertAndSignInIdentifiersAreMadeUp) {
  GlobalInfo config;
  std::string error;
  ASSERT_TRUE(LoadConfig(AssetFiles::Embedded(), config, error)) << error;
  const ServiceSettings& s = config.services;
  // The character class takes both separators: ~ as in an application's identifier and / as in an
  // advert unit's.
  const std::regex networkId(R"(ca-app-pub-\d+[~/]\d+)");
  for (const std::string& id : {s.applicationId, s.interstitialUnit, s.rewardedUnit, s.bannerUnit}) {
    EXPECT_FALSE(id.empty());
    // A search, not a full match, so the pattern is found even with other text around it.
    EXPECT_FALSE(std::regex_search(id, networkId)) << id;
  }
  EXPECT_FALSE(s.gameService.serverAuthCode.empty());
  // A full match here: one digit, a slash, then anything, so a code such as "4/abc" would fail the
  // test while a slash further along would not.
  EXPECT_FALSE(std::regex_match(s.gameService.serverAuthCode, std::regex(R"(\d/.*)")))
      << s.gameService.serverAuthCode;
}

// One row of the table: a single edit to one shipped file and the refusal it must cause. The rest
// of the asset stays as shipped, so the edit alone accounts for the error.
struct BrokenAsset {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits, with no spaces or dashes.
  const char* name;
  const char* file;
  // Changes the parsed file in place. It works on JSON values and not on text, so the edited file
  // stays well-formed and it is the settings check that refuses it.
  std::function<void(json&)> edit;
  // The full message, compared word for word. Where an edit breaks several rules, this is the one
  // reported first: the versus list {0, 2, 1} is out of order and also shorter than the ten
  // fighters a league needs, and the order is what gets named.
  const char* error;
};

class BrokenAssetTest : public ::testing::TestWithParam<BrokenAsset> {};

// Each row starts from a fresh GlobalInfo, so a refused load can't affect the next one. Rewording
// an error in the loader means changing its row too.
TEST_P(BrokenAssetTest, IsRefusedWithTheFileAndThePath) {
  const BrokenAsset& broken = GetParam();
  GlobalInfo config;
  std::string error;
  EXPECT_FALSE(LoadConfig(EditedAsset(broken.file, broken.edit), config, error));
  EXPECT_EQ(error, broken.error);
}

// Positions in the messages count from 0. Pushing 99 onto the versus list is reported at [14],
// because the shipped list fills positions 0 to 13. Erasing record 3 of the difficulties takes
// away the one for Hard. The limit of 2147483647 is the largest int: a value like 1e300 has to be
// compared with it as a floating-point number, since converting it to int first would be undefined
// behaviour. The function at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenAssetTest,
    ::testing::Values(
        BrokenAsset{"StatValuesShorterThanPrices", "characters.json",
                    [](json& j) { j["characters"][3]["upgradingSpeed"]["statValues"] = {1, 2, 3, 4}; },
                    "characters.json: characters[3].upgradingSpeed.statValues: expected 5 numbers like "
                    "expForEachLevel"},
        BrokenAsset{"LadderOfTwoLevels", "characters.json",
                    [](json& j) { j["characters"][0]["upgradingStrength"]["expForEachLevel"] = {0, 1}; },
                    "characters.json: characters[0].upgradingStrength.expForEachLevel: expected at least 3 levels"},
        BrokenAsset{"PriceAsText", "combos.json", [](json& j) { j["combos1"][1]["coinPrice"] = "sixty"; },
                    "combos.json: combos1[1].coinPrice: expected a whole number"},
        BrokenAsset{"ComboOfAnUnknownMove", "combos.json", [](json& j) { j["combos2"][0]["move"] = "Moonwalk"; },
                    "combos.json: combos2[0].move: no move named \"Moonwalk\" in moves.json"},
        BrokenAsset{"MissingName", "characters.json", [](json& j) { j["characters"][2].erase("characterName"); },
                    "characters.json: characters[2].characterName: missing"},
        BrokenAsset{"DuplicateName", "characters.json",
                    [](json& j) { j["characters"][5]["characterName"] = j["characters"][1]["characterName"]; },
                    "characters.json: characters[5].characterName: another fighter already has this name"},
        BrokenAsset{"VersusListOutOfOrder", "story.json",
                    [](json& j) { j["selectableCharactersInVersusMode"] = {0, 2, 1}; },
                    "story.json: selectableCharactersInVersusMode[1]: expected 1: the list holds 0, 1, 2, … in order"},
        BrokenAsset{"VersusListPastTheFighters", "story.json",
                    [](json& j) { j["selectableCharactersInVersusMode"].push_back(99); },
                    "story.json: selectableCharactersInVersusMode[14]: no fighter at this position"},
        BrokenAsset{"UnknownDifficulty", "ai.json",
                    [](json& j) { j["difficultySettings"][0]["difficultyLevel"] = "Legendary"; },
                    "ai.json: difficultySettings[0].difficultyLevel: expected one of VeryEasy, Easy, Normal, Hard, "
                    "VeryHard, Impossible"},
        BrokenAsset{"NoHardRecord", "ai.json", [](json& j) { j["difficultySettings"].erase(3); },
                    "ai.json: difficultySettings: expected a record for Hard"},
        BrokenAsset{"ChanceBeyondCertain", "ai.json", [](json& j) { j["difficultySettings"][2]["punishChance"] = 1.5; },
                    "ai.json: difficultySettings[2].punishChance: expected a chance from 0 to 1"},
        BrokenAsset{"ReachAcrossTheArena", "moves.json", [](json& j) { j["moves"][4]["range"] = 4; },
                    "moves.json: moves[4].range: expected from 0 to 2.5 arena units from the attacker's body"},
        BrokenAsset{"PulledInOnBlock", "moves.json", [](json& j) { j["moves"][1]["pushBackOnBlock"] = -0.2; },
                    "moves.json: moves[1].pushBackOnBlock: expected from 0 to 2 arena units"},
        BrokenAsset{"NoBlockStun", "moves.json", [](json& j) { j["moves"][0]["blockStunFrames"] = 0; },
                    "moves.json: moves[0].blockStunFrames: expected a whole number from 1 to 600"},
        BrokenAsset{"GuardableAsText", "moves.json", [](json& j) { j["moves"][3]["guardable"] = "yes"; },
                    "moves.json: moves[3].guardable: expected true or false"},
        BrokenAsset{"BonusForTwoLevels", "economy.json",
                    [](json& j) { j["expAndCoinConfigs"]["bonusExp"] = {0, 10}; },
                    "economy.json: expAndCoinConfigs.bonusExp: expected 3 numbers, for Easy, Normal and Hard"},
        BrokenAsset{"ZeroFps", "game.json", [](json& j) { j["fps"] = 0; },
                    "game.json: fps: expected from 1 to 1000 steps per second"},
        BrokenAsset{"FpsBeyondAnyDisplay", "game.json", [](json& j) { j["fps"] = 1e30; },
                    "game.json: fps: expected from 1 to 1000 steps per second"},
        BrokenAsset{"ZeroRoundTime", "game.json", [](json& j) { j["roundTime"] = 0; },
                    "game.json: roundTime: expected more than 0 and at most 3600 seconds"},
        BrokenAsset{"NegativeRoundTime", "game.json", [](json& j) { j["roundTime"] = -5; },
                    "game.json: roundTime: expected more than 0 and at most 3600 seconds"},
        BrokenAsset{"ZeroGameSpeed", "game.json", [](json& j) { j["gameSpeed"] = 0; },
                    "game.json: gameSpeed: expected more than 0 and at most 100"},
        BrokenAsset{"NegativeGameSpeed", "game.json", [](json& j) { j["gameSpeed"] = -1; },
                    "game.json: gameSpeed: expected more than 0 and at most 100"},
        BrokenAsset{"EndlessRoundsToWin", "game.json", [](json& j) { j["roundsToWin"] = 2000000000; },
                    "game.json: roundsToWin: expected from 1 to 8"},
        BrokenAsset{"NegativeStartingCoins", "game.json", [](json& j) { j["startingCoins"] = -1; },
                    "game.json: startingCoins: expected 0 or more"},
        BrokenAsset{"StageTooNarrowForTwoFighters", "stages.json", [](json& j) { j["stages"][1]["width"] = 3; },
                    "stages.json: stages[1].width: expected at least 3.7 arena units, room for two fighters"},
        BrokenAsset{"TooFewVersusFightersForALeague", "story.json",
                    [](json& j) { j["selectableCharactersInVersusMode"] = {0, 1, 2, 3, 4, 5, 6, 7, 8}; },
                    "story.json: selectableCharactersInVersusMode: expected at least 10 fighters, as many as a "
                    "league needs"},
        BrokenAsset{"NegativeLeagueReward", "economy.json",
                    [](json& j) { j["expAndCoinConfigs"]["coinForWinningLeagueMode"][1] = -900; },
                    "economy.json: expAndCoinConfigs.coinForWinningLeagueMode[1]: expected 0 or more"},
        BrokenAsset{"NegativeChampionshipReward", "economy.json",
                    [](json& j) { j["expAndCoinConfigs"]["coinForWinningChampionshipMode"] = -1; },
                    "economy.json: expAndCoinConfigs.coinForWinningChampionshipMode: expected 0 or more"},
        BrokenAsset{"NegativeDifficultyBonus", "economy.json",
                    [](json& j) { j["expAndCoinConfigs"]["bonusExp"] = {0, -10, 20}; },
                    "economy.json: expAndCoinConfigs.bonusExp[1]: expected 0 or more"},
        BrokenAsset{"RoundExperienceBeyondInt", "economy.json",
                    [](json& j) { j["playerExperience"]["maxEarningExp"] = 1e300; },
                    "economy.json: playerExperience.maxEarningExp: expected from 0 to 2147483647"},
        BrokenAsset{"FightersNotAList", "characters.json", [](json& j) { j["characters"] = "all of them"; },
                    "characters.json: characters: expected a list"},
        // A section of the wrong type is refused, not read as a section of defaults.
        BrokenAsset{"AdvertsAList", "services.json", [](json& j) { j["adverts"] = {1, 2}; },
                    "services.json: adverts: expected an object"},
        BrokenAsset{"GameServiceAText", "services.json", [](json& j) { j["gameService"] = "on"; },
                    "services.json: gameService: expected an object"},
        BrokenAsset{"MaxStatsANumber", "selection.json", [](json& j) { j["maxStatValue"] = 6; },
                    "selection.json: maxStatValue: expected an object"},
        BrokenAsset{"SharingSettingsAList", "economy.json", [](json& j) { j["adsAndSharingConfig"] = json::array(); },
                    "economy.json: adsAndSharingConfig: expected an object"},
        BrokenAsset{"CutoutBeyondAnyDisplay", "services.json", [](json& j) { j["display"]["cutout"] = 2147483647; },
                    "services.json: display.cutout: expected 0 to 10000 pixels"},
        BrokenAsset{"NegativeCutout", "services.json", [](json& j) { j["display"]["cutout"] = -1; },
                    "services.json: display.cutout: expected 0 to 10000 pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigLoader, BadJsonAndMissingFilesAreNamed) {
  GlobalInfo config;
  std::string error;
  AssetFiles files = AssetFiles::Embedded();
  // Adding a file under a name already present replaces its text, so the loader meets this cut-off
  // list and not the shipped moves.
  files.Add("moves.json", "{\"moves\": [");
  EXPECT_FALSE(LoadConfig(files, config, error));
  // Searching backwards from position 0 tests for a prefix. The byte number and the parser's own
  // words after it are left open, as they belong to the JSON library.
  EXPECT_EQ(error.rfind("moves.json: not valid JSON at byte", 0), 0u) << error;

  // Starts empty, not from the shipped files. The empty object in game.json draws no complaint of
  // its own; moves.json is the first absent file to be named.
  AssetFiles partial;
  partial.Add("game.json", "{}");
  GlobalInfo other;
  EXPECT_FALSE(LoadConfig(partial, other, error));
  // The string still held the first load's message, so an exact match also shows that a new error
  // replaces the old text and isn't appended to it.
  EXPECT_EQ(error, "moves.json: missing from the configuration asset");
}

// Files whose text no settings can come from: refused with the file's name,
// never replaced by the defaults, and bounded before they are built.
TEST(ConfigLoader, FilesOfNoSettingsAreRefused) {
  // Two million bytes, which is below the 4 MiB limit, so the depth check has to refuse it and not
  // the size check. A parser that recursed into each level could run out of stack here.
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  // Well-formed JSON with a single fault, its size: the text around the padding makes it 15 bytes
  // longer than a file may be.
  const std::string large = "{\"padding\": \"" + std::string(kMaxConfigFileBytes, 'x') + "\"}";
  // The texts are strings because two of them are built at run time. The list inside an object
  // reaches 101 levels, counting the object, against a limit of 64. The number
  // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value: it parses as an integer,
  // so the loader must refuse it and not let it wrap into an int.
  const struct {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"a list", "[]", "game.json: (top): expected an object of settings"},
      {"a number", "60", "game.json: (top): expected an object of settings"},
      {"a million-deep list", deep, "game.json: lists and objects nested more than 64 deep"},
      {"nesting inside an object", "{\"fps\": " + std::string(100, '[') + std::string(100, ']') + "}",
       "game.json: lists and objects nested more than 64 deep"},
      {"more than a file may hold", large,
       "game.json: " + std::to_string(large.size()) + " bytes, more than the 4 MiB a configuration file may hold"},
      {"a whole number beyond any int", "{\"roundsToWin\": 18446744073709551615}",
       "game.json: roundsToWin: expected a whole number"},
  };
  // Each case takes its own copy of the shipped files and replaces game.json alone, so no earlier
  // case can cause the error.
  for (const auto& c : cases) {
    AssetFiles files = AssetFiles::Embedded();
    files.Add("game.json", c.text);
    GlobalInfo config;
    std::string error;
    EXPECT_FALSE(LoadConfig(files, config, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(GameBoot, RefusesAnAssetFolderHoldingAFileTooLargeToRead) {
  // Separate folders for what the game stores and for what it is configured from, so the total
  // size measured below counts asset files alone.
  testing::TempFolder data, asset;
  for (const EmbeddedAsset& file : EmbeddedAssetFiles()) {
    // An output stream doesn't create folders, so a file in a subfolder would silently not be
    // written without this.
    std::filesystem::create_directories((asset.path() / std::string(file.path)).parent_path());
    std::ofstream(asset.path() / std::string(file.path)) << file.text;
  }
  const auto junk = asset.path() / "junk.json";
  // Resizing needs an existing file, so an empty one is made and closed first. Growing it
  // afterwards gives the size without writing out 4 MiB of text.
  std::ofstream(junk).close();
  // One byte past the limit. The added bytes are zeros and not JSON, so the size error expected
  // below also shows that the bound is applied before parsing.
  std::filesystem::resize_file(junk, kMaxConfigFileBytes + 1);
  GameOptions options;
  options.dataFolder = data.path();
  options.configFolder = asset.path();
  std::string error;
  EXPECT_FALSE(BootGame(options, error));
  // A refusal of a file read from a folder gives its full path, where the loader's errors above
  // use the bare file name.
  EXPECT_EQ(error, junk.string() + ": " + std::to_string(kMaxConfigFileBytes + 1) +
                       " bytes, more than the 4 MiB a configuration file may hold");

  // Files each within the bound, together beyond what an asset may hold.
  std::filesystem::remove(junk);
  // Eight files of 4 MiB make exactly 32 MiB, so it is the shipped files beside them that take the
  // total over the limit.
  for (int i = 0; i < 8; ++i) {
    const auto part = asset.path() / ("junk" + std::to_string(i) + ".json");
    std::ofstream(part).close();
    // Exactly at the limit for one file, which is still accepted: the error names the folder and
    // its total, not one of these files.
    std::filesystem::resize_file(part, kMaxConfigFileBytes);
  }
  EXPECT_FALSE(BootGame(options, error));
  EXPECT_EQ(error, asset.path().string() + ": more than the 32 MiB a configuration asset may hold");
}

TEST(GameBoot, RefusesABrokenAssetFolderAndStartsFromTheShippedOne) {
  testing::TempFolder data, asset;
  for (const EmbeddedAsset& file : EmbeddedAssetFiles()) {
    std::filesystem::create_directories((asset.path() / std::string(file.path)).parent_path());
    std::ofstream(asset.path() / std::string(file.path)) << file.text;
  }
  GameOptions options;
  options.dataFolder = data.path();
  options.configFolder = asset.path();
  std::string error;
  {
    // The unchanged copy must boot first, which proves that the later refusal comes from the edit
    // to ai.json and not from the way the folder was written. The braces end this game before the
    // next boot.
    auto game = BootGame(options, error);
    ASSERT_TRUE(game) << error;
    EXPECT_GE(FightHub::config().characters.size(), 12u);
  }
  // The temporary stream closes at the end of the statement, so the new text is on disk before the
  // next boot reads it.
  std::ofstream(asset.path() / "ai.json", std::ios::trunc) << "{\"difficultySettings\": []}";
  testing::TempFolder fresh;
  // The temporary folder itself already exists, so the data folder is set to a child not yet
  // created; its absence at the end can then show that the refused boot made nothing.
  options.dataFolder = fresh.path() / "brawlnova";
  EXPECT_FALSE(BootGame(options, error));
  // With no records at all, the loader stops at one missing level and names Easy, not a list of
  // everything absent.
  EXPECT_EQ(error, "ai.json: difficultySettings: expected a record for Easy");
  EXPECT_FALSE(std::filesystem::exists(*options.dataFolder)) << "a refused start stores nothing";
}

}  // namespace
}  // namespace brawlnova
