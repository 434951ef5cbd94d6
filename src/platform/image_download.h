#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace brawlnova {

// The address of a picture given in the settings: one without a scheme names a
// file, relative to `folder` unless absolute; others are kept as they are.
std::string PictureAddress(const std::string& address, const std::filesystem::path& folder);

// The folder of the running program ("." when it cannot be told).
std::filesystem::path ProgramFolder();

// Decodes PNG bytes; nullopt for anything that is not a whole PNG image.
std::optional<Picture> DecodePicture(const std::string& bytes);

// Downloads and decodes a picture from a file, http or https address on a thread
// of its own; the main loop polls done(). A file address reads only a regular
// file. Other schemes, failed transfers, answers over the size limit and data
// that is not a picture give no picture. Dropping a download never waits for it:
// the transfer is told to stop and its thread ends on its own.
class PictureDownload {
 public:
  static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
  explicit PictureDownload(std::string url);
  ~PictureDownload();
  PictureDownload(const PictureDownload&) = delete;
  PictureDownload& operator=(const PictureDownload&) = delete;

  bool done() const { return state_->done.load(std::memory_order_acquire); }
  // Once done: the picture, or none; and why there is none.
  const std::optional<Picture>& picture() const { return state_->picture; }
  const std::string& error() const { return state_->error; }

  // What the transfer's thread shares with its owner; it outlives whichever ends last.
  struct State {
    std::string url;
    std::optional<Picture> picture;
    std::string error;
    std::atomic<bool> done{false};
    std::atomic<bool> abandoned{false};
    std::mutex mutex;            // guards transfer and ended
    void* transfer = nullptr;    // the transfer's wait, woken when the download is dropped
    bool ended = false;          // the thread has let go of every library resource
    std::condition_variable endedChanged;
  };

 private:
  std::shared_ptr<State> state_;
};

}  // namespace brawlnova
