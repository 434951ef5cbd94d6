#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "game/boot.h"

namespace brawlnova::testing {

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Boots a fresh game without screens (rules, fight and stored state only) on its
// own data folder, with the log kept in memory; Restart() shuts it down and
// boots a new one on the same folder.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }
  void TearDown() override { game.reset(); }

  void Boot(GameOptions options = {});
  void Restart() {
    game.reset();
    Boot(lastOptions_);
  }
  // The log lines written since the game booted (or since ClearLog).
  const std::vector<std::string>& LogLines() const { return game->log.Lines(); }
  void ClearLog() { game->log.ClearLines(); }
  bool Logged(const std::string& line) const { return game->log.Contains(line); }

  TempFolder data;
  std::unique_ptr<Game> game;

 private:
  GameOptions lastOptions_;
};

}  // namespace brawlnova::testing
