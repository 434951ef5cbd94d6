/*
 * Runs one test over each way of changing the computer's difficulty. A change must select the
 * matching record at once, queue its position in the preferences, write it at the end of the frame
 * and bring it back after a restart.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/services.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

struct DifficultyChange {
  const char* name;
  std::function<void()> change;
  AIDifficultyLevel level;
};

// GameTest already brings the GoogleTest base class, so only the parameter interface is added.
class DifficultyTest : public testing::GameTest, public ::testing::WithParamInterface<DifficultyChange> {};

// Every way of choosing the computer's difficulty selects the record and stores
// its position under "DifficultyLevel", and the store is written with the
// frame's commit, never in the middle of the frame.
TEST_P(DifficultyTest, SelectsTheRecordAndStoresItWithTheFrame) {
  const DifficultyChange& c = GetParam();
  // Flushes writes left by the start, so the pending write seen below comes from the change alone.
  game().EndFrame();
  c.change();
  const AIOptions& options = FightHub::config().aiOptions;
  ASSERT_NE(options.selectedDifficulty, nullptr);
  EXPECT_EQ(options.selectedDifficultyLevel, c.level);
  EXPECT_EQ(options.selectedDifficulty->difficultyLevel, c.level);
  // selectedDifficulty points into difficultySettings, so the subtraction gives its index: the
  // third record gives 2.
  const int position = static_cast<int>(options.selectedDifficulty - options.difficultySettings.data());
  EXPECT_EQ(Prefs().GetInt(FightHub::kDifficultyLevelKey), position);
  EXPECT_TRUE(Prefs().HasPendingWrites()) << "written before the end of the frame";
  game().EndFrame();
  EXPECT_FALSE(Prefs().HasPendingWrites());
  Restart();
  // Asks FightHub for the configuration again, because the reference above was taken before the
  // restart.
  EXPECT_EQ(FightHub::config().aiOptions.selectedDifficultyLevel, c.level) << "restored at the next start";
}

// The championship rows pass a round: 5 must give Hard and 0 must give Easy.
INSTANTIATE_TEST_SUITE_P(
    Table, DifficultyTest,
    ::testing::Values(
        DifficultyChange{"Computer", [] { FightHub::SetAIDifficulty(AIDifficultyLevel::Hard); }, AIDifficultyLevel::Hard},
        DifficultyChange{"Versus", [] { FightHub::SetAIDifficultyForVersusMode(AIDifficultyLevel::VeryHard); },
                         AIDifficultyLevel::VeryHard},
        DifficultyChange{"ChampionshipFinal", [] {
                           FightHub::config().aiOptions.Init();  // as every showing of the main menu does
                           FightHub::SetAIDifficultyForChampionshipMode(5);
                         },
                         AIDifficultyLevel::Hard},
        DifficultyChange{"ChampionshipFirstRound", [] {
                           FightHub::config().aiOptions.Init();
                           FightHub::SetAIDifficultyForChampionshipMode(0);
                         },
                         AIDifficultyLevel::Easy},
        DifficultyChange{"PlayersDifficulty",
                         [] { FightHub::config().expAndCoinConfigs.SetDifficulty(GameDifficulty::Normal); },
                         AIDifficultyLevel::Normal}),
    [](const ::testing::TestParamInfo<DifficultyChange>& info) { return info.param.name; });

}  // namespace
}  // namespace brawlnova
