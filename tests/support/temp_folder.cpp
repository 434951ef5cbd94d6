/*
 * Creates a folder named from the process id, a counter and a random number, and deletes it on
 * destruction.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <random>
#include <string>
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
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace brawlnova::testing
