/*
 * Boots a game without screens on a private temporary folder for each test, keeping the completed
 * options so that a restart reuses folder and seed.
 */
#include "game/boot.h"
#include "support/test_game.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace brawlnova::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("brawlnova-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(std::random_device{}()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void GameTest::Boot(GameOptions options) {
  if (!options.dataFolder) options.dataFolder = data.path();
  options.captureLog = true;
  if (!options.seed) options.seed = 12345;
  options.screens = false;
  lastOptions_ = options;
  std::string error;
  game = BootGame(options, error);
  // When this fails during SetUp, GoogleTest skips the test body, so the body does not meet a null
  // game.
  ASSERT_TRUE(game) << error;
}

}  // namespace brawlnova::testing
