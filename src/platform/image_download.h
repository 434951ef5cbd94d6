#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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
// of its own; the main loop polls done(). Other schemes, failed transfers,
// answers over the size limit and data that is not a picture give no picture.
class PictureDownload {
 public:
  static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
  explicit PictureDownload(std::string url);
  ~PictureDownload();
  PictureDownload(const PictureDownload&) = delete;
  PictureDownload& operator=(const PictureDownload&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  // Once done: the picture, or none; and why there is none.
  const std::optional<Picture>& picture() const { return picture_; }
  const std::string& error() const { return error_; }

 private:
  void Run();
  std::string url_;
  std::optional<Picture> picture_;
  std::string error_;
  std::atomic<bool> done_{false};
  std::jthread thread_;
};

}  // namespace brawlnova
