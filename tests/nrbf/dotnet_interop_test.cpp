/*
 * Checks league files against .NET's own BinaryFormatter in both directions. The suite compiles a
 * C# helper once into a temporary folder, and the tests then start it under Mono through the
 * shell. In one test the helper dumps files the game saved, and its text must equal the dump of
 * the league in memory; in the other it reads and rewrites a saved file, which the game's decoder
 * must load as the same league. A frame is ended before each hand-over, since that is when the
 * file is written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/game.h"
#include "modes/league_file.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using testing::GameTest;
using testing::TempFolder;

// Runs a command and returns its standard output; the exit status in `status`.
std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    // A status of -1 is not 0, so a pipe that could not be opened fails the callers' checks like a
    // failed command.
    status = -1;
    return output;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  status = ::pclose(pipe);
  return output;
}

// Single quotes keep the shell from splitting a path at spaces or expanding characters such as $.
std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// .NET's BinaryFormatter under Mono, through a small C# program compiled once
// for the suite (mono-mcs, mono-runtime).
class DotNetInterop : public GameTest {
 protected:
  static void SetUpTestSuite() {
    tools_ = new TempFolder();
    int status = 0;
    const std::string source = std::string(BRAWLNOVA_SOURCE_DIR) + "/tests/nrbf/dotnet/LeagueCheck.cs";
    // 2>&1 folds the compiler's messages into the captured output, so SetUp can print them when
    // compilation failed.
    compileOutput_ = RunCommand("mcs -out:" + Quote(Program()) + " " + Quote(source) + " 2>&1", status);
    compiled_ = status == 0;
  }
  static void TearDownTestSuite() {
    delete tools_;
    tools_ = nullptr;
  }
  static std::filesystem::path Program() { return tools_->path() / "Brawlnova.exe"; }

  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test starts mono without
    // a compiled program.
    ASSERT_TRUE(compiled_) << "mcs failed: " << compileOutput_;
    FightHub::config().player1Character = FightHub::config().characters[2].get();  // "Émile Dartigue": UTF-8 on both sides
  }

  std::string DotNetDump(const std::filesystem::path& file) {
    int status = 0;
    std::string out = RunCommand("mono " + Quote(Program()) + " dump " + Quote(file) + " 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }

  // Ends the frame, which writes the saved league to its file, and names the file.
  std::filesystem::path SavedLeagueFile() {
    game().EndFrame();
    return FightHub::config().leagueMode.ProgressFilePath();
  }

  static TempFolder* tools_;
  static bool compiled_;
  static std::string compileOutput_;
};

TempFolder* DotNetInterop::tools_ = nullptr;
bool DotNetInterop::compiled_ = false;
std::string DotNetInterop::compileOutput_;

TEST_F(DotNetInterop, DotNetReadsOurFilesMemberForMemberWithIdentity) {
  LeagueMode& league = FightHub::config().leagueMode;
  ASSERT_TRUE(league.StartNewLeague(nullptr));
  EXPECT_EQ(DotNetDump(SavedLeagueFile()), league_file::Dump(*league.progress)) << "fresh league";
  for (int round = 0; round < 4; ++round) league.GoToNextMatch(round % 2 == 0);
  EXPECT_EQ(DotNetDump(SavedLeagueFile()), league_file::Dump(*league.progress)) << "mid-season league";
  for (int round = 4; round < 9; ++round) league.GoToNextMatch(true);
  // The field is set directly on the progress, so a save is asked for by hand before the frame
  // ends.
  league.progress->recievedReward = true;
  league.SaveProgressData();
  const std::string dump = DotNetDump(SavedLeagueFile());
  EXPECT_EQ(dump, league_file::Dump(*league.progress)) << "rewarded league";
  EXPECT_NE(dump.find("Émile Dartigue|True|"), std::string::npos);
  EXPECT_EQ(dump.find("idx=-1"), std::string::npos);  // every match member is a standings member
}

TEST_F(DotNetInterop, WeReadWhatDotNetWritesBackFromOurLeague) {
  LeagueMode& league = FightHub::config().leagueMode;
  ASSERT_TRUE(league.StartNewLeague(nullptr));
  for (int round = 0; round < 5; ++round) league.GoToNextMatch(round != 1);
  const std::filesystem::path rewritten = dataFolder() / "rewritten.prog";
  int status = 0;
  // SavedLeagueFile runs while the command string is being built, so the file is on disk before
  // mono starts.
  const std::string out =
      RunCommand("mono " + Quote(Program()) + " rewrite " + Quote(SavedLeagueFile()) + " " + Quote(rewritten) + " 2>&1", status);
  ASSERT_EQ(status, 0) << out;
  std::string bytes, error;
  ASSERT_TRUE(league_file::ReadFile(rewritten, bytes, error)) << error;
  league::LeagueModeProgress loaded;
  ASSERT_TRUE(league_file::Decode(bytes, loaded, error)) << error;
  EXPECT_EQ(league_file::Dump(loaded), league_file::Dump(*league.progress));
}

}  // namespace
}  // namespace brawlnova
