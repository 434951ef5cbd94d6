/*
 * Loads the game's config from its embedded files and checks that stages and story battles refer
 * to things that exist, then breaks one setting at a time and expects loading to fail. Each
 * refusal has to name the file, the path to the value and the reason, so a reworded loader message
 * must be changed here too.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "framework/config_loader.h"
#include "game/boot.h"
#include "bridge/global_info.h"
#include "platform/asset_files.h"
#include "support/edited_asset.h"

namespace brawlnova {
namespace {

using nlohmann::json;
using testing::EditedAsset;

TEST(StoryAndStageSettings, TheShippedAssetHasStagesWithMusicAndAStoryOfValidBattles) {
  GlobalInfo config;
  std::string error;
  ASSERT_TRUE(LoadConfig(AssetFiles::Embedded(), config, error)) << error;
  ASSERT_GE(config.stages.size(), 3u);
  for (const StageOptions& stage : config.stages) {
    EXPECT_FALSE(stage.stageName.empty());
    EXPECT_FALSE(stage.music.empty()) << stage.stageName;
  }
  ASSERT_FALSE(config.storyMode.groups.empty());
  for (const StoryModeGroup& group : config.storyMode.groups) {
    for (const StoryModeBattle& battle : group.battles) {
      // The cast also catches negative positions: -1 becomes the largest size_t and fails the same
      // comparison. The stage check below relies on this as well.
      EXPECT_LT(static_cast<size_t>(battle.opponentCharacterIndex), config.characters.size());
      EXPECT_EQ(battle.conversationAfterBattle, "resultScreen");
      for (int stage : battle.possibleStagesIndexes) EXPECT_LT(static_cast<size_t>(stage), config.stages.size());
    }
  }
}

// One damaged setting: the file to change, the edit applied to its parsed JSON, and the complete
// message expected from the loader.
struct BrokenSetting {
  const char* file;
  std::function<void(json&)> edit;
  const char* error;
};

TEST(StoryAndStageSettings, BrokenSettingsAreRefusedWithTheFileAndThePath) {
  // Paths count from 0 and point at the exact value. In the list {0, 9}, stage 0 exists and 9 does
  // not, so the message ends in [1], the place of the 9.
  const BrokenSetting cases[] = {
      {"stages.json", [](json& j) { j["stages"] = json::array(); }, "stages.json: stages: expected at least one stage"},
      {"stages.json", [](json& j) { j["stages"][1]["width"] = 1.5; },
       "stages.json: stages[1].width: expected at least 3.7 arena units, room for two fighters"},
      {"stages.json", [](json& j) { j["stages"][0].erase("stageName"); },
       "stages.json: stages[0].stageName: missing"},
      {"story.json", [](json& j) { j["groups"][0]["battles"][1]["opponentCharacterIndex"] = 99; },
       "story.json: groups[0].battles[1].opponentCharacterIndex: no fighter at this position"},
      {"story.json", [](json& j) { j["groups"][1]["battles"][0]["possibleStagesIndexes"] = {0, 9}; },
       "story.json: groups[1].battles[0].possibleStagesIndexes[1]: no stage at this position"},
      {"story.json", [](json& j) { j["groups"][0]["battles"][0]["conversationAfterBattle"] = "resultScren"; },
       "story.json: groups[0].battles[0].conversationAfterBattle: no screen slot named \"resultScren\""},
  };
  for (const BrokenSetting& c : cases) {
    // Each case gets a fresh config and error text, so nothing left by one refused load can affect
    // the next.
    GlobalInfo config;
    std::string error;
    EXPECT_FALSE(LoadConfig(EditedAsset(c.file, c.edit), config, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace brawlnova
