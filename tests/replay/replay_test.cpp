// Replays: the file format and its damage, the folder of the last 50, and a
// fight recorded through the screens, verified, altered and watched again.
#include <gtest/gtest.h>

#include <fstream>

#include "bridge/global_info.h"
#include "framework/fight/replay.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"
#include "platform/replay_folder.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace brawlnova::testing {
namespace {

// A replay with a value in each part of the format. The two fighters differ in index, name, life
// and damage (180 and 181), so an encoder that mixed up the sides would be noticed.
Replay SampleReplay() {
  Replay r;
  r.configHash = 0x1234567890abcdefull;
  for (int i = 0; i < 2; ++i) {
    ReplayFighter& f = r.fighters[static_cast<size_t>(i)];
    f.fighterIndex = 3 + i;
    f.name = i == 0 ? "Émile Roux" : "Kofi Mensah";
    f.isCpu = i == 1;
    f.difficulty.difficultyLevel = AIDifficultyLevel::Hard;
    f.difficulty.reactionSeconds = 0.25f;
    f.lifePoints = 1200 + i;
    f.forwardSpeed = 4.5f;
    f.backSpeed = 3.5f;
    f.maxGaugePoints = 100;
    f.startGauge = 12.5f;
    f.configuredMoves = 5;
    MoveInfo combo;
    combo.moveName = "Bicycle Blast";
    combo.gaugeUsage = 50;
    combo.buttonExecution = {ButtonPress::Button6};
    combo.damage = 180 + i;
    f.extraMoves = {combo};
  }
  r.stageIndex = 2;
  r.stageWidth = 12;
  r.fps = 60;
  r.roundsToWin = 2;
  r.roundTime = 60;
  // Uses the top bit, so a seed cut to 32 bits or stored as a signed number that loses it would
  // not survive the round trip.
  r.seed = 0xfffffffffffffff1ull;
  r.difficulty = AIDifficultyLevel::Hard;
  r.gameMode = 2;
  r.steps = 250;
  r.winner = 2;
  r.finalHash = 0xdeadbeefcafef00dull;
  // Two inputs share step 70: several inputs in one step are allowed, and their order is part of
  // the replay.
  r.inputs[0] = {ReplayInput::Of(0, FightInput::Hold(FightDirection::Forward)),
                 ReplayInput::Of(70, FightInput::Press(ButtonPress::Button3)),
                 ReplayInput::Of(70, FightInput::Hold(FightDirection::Guard))};
  // A knock-out has no FightInput to be made from, so the entry is built directly from its step
  // and code.
  r.inputs[0].push_back({200, ReplayInput::kKnockOut});
  r.checkpoints = {1, 2, 3, 4};
  return r;
}

TEST(ReplayFormat, EncodingRoundTripsEveryField) {
  const Replay r = SampleReplay();
  const std::string bytes = EncodeReplay(r);
  Replay back;
  std::string error;
  ASSERT_TRUE(DecodeReplay(bytes, back, error)) << error;
  // Encoding the decoded copy again compares each stored field without naming it. The checks below
  // also catch a field that both directions leave out, which equal bytes would not show.
  EXPECT_EQ(EncodeReplay(back), bytes);
  EXPECT_EQ(back.fighters[0].name, "Émile Roux");
  EXPECT_EQ(back.fighters[1].extraMoves.at(0).damage, 181);
  EXPECT_TRUE(back.fighters[1].isCpu);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.winner, 2);
  ASSERT_EQ(back.inputs[0].size(), 4u);
  EXPECT_EQ(back.inputs[0][1].step, 70);
  EXPECT_EQ(back.inputs[0][1].Input().button, ButtonPress::Button3);
  EXPECT_TRUE(back.inputs[0][3].IsKnockOut());
  EXPECT_EQ(back.checkpoints, r.checkpoints);
}

// The bytes of a replay with no inputs and no checkpoints end: the two sides'
// input counts, the checkpoint count, the 8-byte checksum.
std::string WithCountAt(size_t fromEnd, const std::string& varint) {
  // Swaps one of the one-byte counts near the end for the given bytes. fromEnd counts back from
  // the checksum: 1 is the checkpoint count, 2 and 3 are the input counts of the second and first
  // side.
  Replay r = SampleReplay();
  r.inputs = {};
  r.checkpoints = {};
  r.steps = 59;
  std::string bytes = EncodeReplay(r);
  // With nothing in the lists each count is a single zero byte, so the position is exact: in a
  // file of 200 bytes, a fromEnd of 3 gives 189.
  const size_t at = bytes.size() - 8 - fromEnd;
  // The checksum is left as it was, so the "too many" reason can appear only if the count is
  // checked before the checksum.
  return bytes.substr(0, at) + varint + bytes.substr(at + 1);
}

TEST(ReplayFormat, DamagedBytesAreRefusedWithAReason) {
  const std::string good = EncodeReplay(SampleReplay());
  std::string wrongVersion = good;
  // Byte 4 holds the format version, right behind the four bytes that mark the file as a replay.
  wrongVersion[4] = 3;
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  // Seven bits to a byte, low bits first: four times 7 bits and then 4 more, all set, is
  // 4294967295. A reader that reserved memory for such a count before checking it would ask for
  // gigabytes.
  const std::string huge = "\xff\xff\xff\xff\x0f";
  struct Case {
    const char* name;
    std::string bytes;
    // Text the error must contain. An empty reason is found in any message, so that case checks
    // just the refusal.
    const char* reason;
  };
  // In the last case byte 15, the length of a fighter's name, is replaced by the huge count.
  const Case cases[] = {
      {"empty", "", "truncated"},
      {"another file", "PK\x03\x04 something else entirely", "not a replay"},
      {"header cut", good.substr(0, 3), "truncated"},
      {"cut in the fighters", good.substr(0, 30), "truncated"},
      {"last byte missing", good.substr(0, good.size() - 1), ""},
      {"wrong version", wrongVersion, "format version 3, this game reads version 2"},
      {"a byte changed", flipped, "damaged"},
      {"bytes after the end", good + "xyz", "damaged"},
      {"too large", std::string(Replay::kMaxFileBytes + 1, 'B'), "too large"},
      {"huge input count", WithCountAt(3, huge), "too many for the inputs"},
      {"huge checkpoint count", WithCountAt(1, huge), "too many for the checkpoints"},
      {"huge name", good.substr(0, 15) + huge + good.substr(16), "too many for the fighter name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Replay r;
    std::string error;
    EXPECT_FALSE(DecodeReplay(c.bytes, r, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Every shorter prefix and every single changed byte is refused, never read past.
  for (size_t n = 0; n < good.size(); ++n) {
    // Both halves use the same n: first the n bytes before it, then the whole file with the lowest
    // bit of byte n flipped. The reason is not checked, since it depends on where the damage
    // falls.
    Replay r;
    std::string error;
    EXPECT_FALSE(DecodeReplay(good.substr(0, n), r, error)) << "prefix of " << n;
    std::string changed = good;
    changed[n] = static_cast<char>(changed[n] ^ 0x01);
    EXPECT_FALSE(DecodeReplay(changed, r, error)) << "byte " << n;
  }
}

// 52 saves with room for 50 leave numbers 3 to 52, newest first. The leftover temporary lies there
// while later saves run, and one of them has to clear it.
TEST(ReplayFolderTest, KeepsTheNewestFiftyAndClearsAKilledWritersTemporary) {
  TempFolder data;
  ReplayFolder folder(data.path());
  std::string error;
  for (int i = 1; i <= 3; ++i) ASSERT_FALSE(folder.Save("replay " + std::to_string(i), error).empty()) << error;
  // A writer killed between its temporary and the rename leaves this behind.
  std::ofstream(folder.folder() / "replay-000004.bnr.tmp.Ab12Cd") << "half";
  for (int i = 4; i <= 52; ++i) ASSERT_FALSE(folder.Save("replay " + std::to_string(i), error).empty()) << error;
  const auto files = folder.Files();
  ASSERT_EQ(files.size(), 50u);
  EXPECT_EQ(files.front().filename(), "replay-000052.bnr");
  EXPECT_EQ(files.back().filename(), "replay-000003.bnr");
  std::string bytes;
  // The 100 is the size limit for the read; "replay 52" has 9 bytes.
  ASSERT_TRUE(ReplayFolder::Read(files.front(), 100, bytes, error));
  EXPECT_EQ(bytes, "replay 52");
  int entries = 0;
  // Walks the folder itself, because a leftover that Files() does not list would go unnoticed
  // there.
  for (const auto& entry : std::filesystem::directory_iterator(folder.folder())) {
    EXPECT_EQ(entry.path().extension(), ".bnr") << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 50);
}

// A versus fight played through the screens with a scripted player 1.
class RecordedFightTest : public ::testing::Test {
 protected:
  GameHarness h;

  // Plays one fight from start to result screen and loads its replay from disk into the fixture.
  // The assertions in it end just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void PlayVersusFight() {
    GlobalInfo& config = FightHub::config();
    config.player1Character = config.characters[0].get();
    config.player2Character = config.characters[1].get();
    config.selectedStage = &config.stages[0];
    FightHub::gameMode() = GameMode::VersusMode;
    FightHub::StartGame(0);
    h.Frame();
    BattleGUI* gui = CurrentBattleGUI();
    ASSERT_NE(gui, nullptr);
    // Walks in, attacks with each button in turn, guards now and then.
    for (int frame = 0; frame < 60 * 400; ++frame) {
      // Fetched anew each frame, since the battle screen can be gone after the frame before.
      gui = CurrentBattleGUI();
      if (!gui || !gui->fight() || gui->fight()->IsOver()) break;
      if (frame % 47 == 0) gui->HoldDirection(1);
      // Cycles through the buttons 1 to 5: frame 0 presses 1, frame 23 presses 2, frame 92 presses
      // 5 and frame 115 presses 1 again.
      if (frame % 23 == 0) gui->PressButton(1 + (frame / 23) % 5);
      if (frame % 131 == 0) gui->HoldDirection(3);
      h.Frame();
    }
    // The result screen comes some frames after the fight is over, so it is waited for, with a
    // limit in case it never appears.
    for (int i = 0; i < 600 && h.ScreenName() != "ResultScreen"; ++i) h.Frame();
    ASSERT_EQ(h.ScreenName(), "ResultScreen");
    ASSERT_FALSE(h.game().hub.lastReplayFile.empty());
    std::string error;
    ASSERT_TRUE(LoadReplayFile(h.game().hub.lastReplayFile, replay, error)) << error;
  }

  Replay replay;
};

TEST_F(RecordedFightTest, AFightIsRecordedVerifiedAndWatchedAgainToTheSameEnd) {
  ASSERT_NO_FATAL_FAILURE(PlayVersusFight());
  EXPECT_LT(std::filesystem::file_size(h.game().hub.lastReplayFile), 2048u) << "a whole fight";
  EXPECT_GT(replay.inputs[0].size(), 20u);
  // A recorded fight stores the player's inputs alone; the computer's moves have to come out the
  // same from the seed.
  EXPECT_TRUE(replay.inputs[1].empty()) << "the computer's side replays from the seed";
  EXPECT_EQ(replay.gameMode, static_cast<int>(GameMode::VersusMode));
  // Runs the recorded fight again and compares it with the stored hashes, before the same replay
  // is watched on screen.
  const ReplayVerdict verdict = VerifyReplay(replay, *h.game().config);
  EXPECT_TRUE(verdict.ok) << verdict.message;

  ASSERT_TRUE(h.Click("ResultScreen/AllPanel/MainPanel/WatchReplayButton"));
  h.Frame();
  BattleGUI* gui = CurrentBattleGUI();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->replaying());
  EXPECT_TRUE(h.IsActive("BattleGUI/ReplayControls"));
  EXPECT_FALSE(h.IsActive("BattleGUI/ControllerLayout"));
  // Paused, it stands still; one frame is one step.
  h.Frames(30);
  ASSERT_TRUE(h.Click("BattleGUI/ReplayControls/PauseButton"));
  const auto paused = gui->fight()->State().step;
  h.Frames(20);
  EXPECT_EQ(gui->fight()->State().step, paused);
  ASSERT_TRUE(h.Click("BattleGUI/ReplayControls/StepButton"));
  // The step is taken by the click itself, before another frame runs.
  EXPECT_EQ(gui->fight()->State().step, paused + 1);
  // The status text is brought up to date by a frame, so one has to pass before it is read.
  h.Frame();
  EXPECT_NE(h.Label("BattleGUI/ReplayControls/Status").find("step " + std::to_string(paused + 1)), std::string::npos)
      << h.Label("BattleGUI/ReplayControls/Status");
  // Four times as fast: four steps a frame.
  ASSERT_TRUE(h.Click("BattleGUI/ReplayControls/FasterButton"));
  ASSERT_TRUE(h.Click("BattleGUI/ReplayControls/FasterButton"));
  ASSERT_TRUE(h.Click("BattleGUI/ReplayControls/FasterButton"));
  EXPECT_FLOAT_EQ(gui->replaySpeed(), 4);
  ASSERT_TRUE(h.Click("BattleGUI/ReplayControls/PauseButton"));
  h.Frame();
  // One step from the step button and four from a single frame at fourfold speed: paused + 1 + 4.
  EXPECT_EQ(gui->fight()->State().step, paused + 5);
  for (int i = 0; i < 60 * 200 && !gui->fight()->IsOver(); ++i) h.Frame();
  ASSERT_TRUE(gui->fight()->IsOver());
  EXPECT_EQ(gui->fight()->State().step, replay.steps);
  EXPECT_EQ(gui->fight()->Winner(), replay.winner);
  // Equal steps and winner could still hide a difference in the fighters' state; the hash compares
  // that too.
  EXPECT_EQ(ReplayStateHash(*gui->fight()), replay.finalHash);
  // Files() lists the newest first, so a replay saved by the viewer would stand in front of the
  // recorded one.
  EXPECT_EQ(h.game().hub.lastReplayFile, ReplayFolder(h.dataFolder()).Files().front().string())
      << "watching saves no replay of its own";

  ASSERT_TRUE(h.Click("BattleGUI/ReplayControls/LeaveButton"));
  for (int i = 0; i < 120 && h.ScreenName() != "ResultScreen"; ++i) h.Frame();
  EXPECT_EQ(h.ScreenName(), "ResultScreen");
  EXPECT_EQ(CurrentBattleGUI(), nullptr);
}

TEST_F(RecordedFightTest, AReplayAlteredByOneInputFailsAtTheFirstCheckpointAfterIt) {
  ASSERT_NO_FATAL_FAILURE(PlayVersusFight());
  // A jab pressed well into the fight becomes a kick. A press made while the fighter could not act
  // changes nothing, so the jabs are tried in turn until one the fighter played.
  const auto& inputs = replay.inputs[0];
  bool failed = false;
  for (size_t i = 0; i < inputs.size() && !failed; ++i) {
    // Skips inputs up to step 400 and anything that is not a press of Button1.
    if (inputs[i].step <= 400 || inputs[i].code != ReplayInput::kPress + static_cast<int>(ButtonPress::Button1)) continue;
    Replay changed = replay;
    changed.inputs[0][i].code = ReplayInput::kPress + static_cast<int>(ButtonPress::Button3);
    Replay altered;
    std::string error;
    // Encoding again writes a checksum that fits the altered input. The file is therefore
    // well-formed, and the change can be found only by playing it.
    ASSERT_TRUE(DecodeReplay(EncodeReplay(changed), altered, error)) << error;
    const ReplayVerdict verdict = VerifyReplay(altered, *h.game().config);
    // The replay still verifies, so this press had no effect on the fight; the next one is tried.
    if (verdict.ok) continue;
    failed = true;
    // The first multiple of the interval after the input's step. If the interval were 60, step 410
    // would give (6 + 1) * 60 = 420. An input exactly on a multiple goes to the next one, because
    // it acts in the step that follows.
    const std::int64_t checkpoint = (inputs[i].step / Replay::kCheckpointSteps + 1) * Replay::kCheckpointSteps;
    EXPECT_EQ(verdict.mismatchStep, checkpoint) << "altered before step " << inputs[i].step + 1;
    EXPECT_NE(verdict.message.find("at step " + std::to_string(checkpoint)), std::string::npos) << verdict.message;
  }
  // Without this the test would pass if no altered jab had made a difference.
  EXPECT_TRUE(failed) << "some jab after step 400 was played";
}

TEST_F(RecordedFightTest, AReplayOfAnotherConfigurationOrADamagedFileIsNotPlayed) {
  ASSERT_NO_FATAL_FAILURE(PlayVersusFight());
  Replay other = replay;
  // One changed bit is enough to make it the hash of another configuration.
  other.configHash ^= 1;
  const ReplayVerdict verdict = VerifyReplay(other, *h.game().config);
  EXPECT_FALSE(verdict.ok);
  EXPECT_NE(verdict.message.find("recorded with another configuration"), std::string::npos) << verdict.message;
  std::string error;
  // The viewer has to refuse by itself, since it can be started without VerifyReplay having run.
  EXPECT_FALSE(StartReplayViewer(other, [] {}, error));
  EXPECT_NE(error.find("another configuration"), std::string::npos) << error;
  EXPECT_EQ(h.ScreenName(), "ResultScreen") << "the screen stays";

  // The newest file damaged: watching it logs why and stays; the search by number skips it.
  const std::string file = h.game().hub.lastReplayFile;
  // Half of the file is cut off, so decoding must fail although the beginning is intact.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  ASSERT_TRUE(h.Click("ResultScreen/AllPanel/MainPanel/WatchReplayButton"));
  h.Frame();
  EXPECT_EQ(CurrentBattleGUI(), nullptr);
  EXPECT_EQ(h.ScreenName(), "ResultScreen");
  const auto& lines = h.LogLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    // The line starts with the file's name; the reason for the refusal follows the colon.
    return l.rfind("replay skipped: " + file + ": ", 0) == 0;
  }));
  std::string found;
  Replay r;
  // With its one replay skipped as damaged, the folder has nothing left to offer, so the search
  // fails instead of returning a broken replay.
  EXPECT_FALSE(FindSavedReplay(h.dataFolder(), 1, h.game().log, found, r)) << "the only replay is damaged";
}

}  // namespace
}  // namespace brawlnova::testing
