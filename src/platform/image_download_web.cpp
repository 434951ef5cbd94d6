// Pictures in the browser: the browser fetches the address and decodes it into an
// image bitmap, whose pixels come back to the main loop; there is no thread here.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/image_download.h"

// clang-format off
EM_JS(void, brawlnova_fetch_picture, (int id, const char* url, int maxBytes), {
  const address = UTF8ToString(url);
  const done = (pixels, width, height, error) => {
    let at = 0;
    if (pixels) {
      // This copy and the message below are allocated on the program's heap, and
      // brawlnova_picture_done frees both.
      at = _malloc(pixels.length);
      HEAPU8.set(pixels, at);
    }
    const message = error || "";
    const size = lengthBytesUTF8(message) + 1;
    const text = _malloc(size);
    stringToUTF8(message, text, size);
    _brawlnova_picture_done(id, at, width, height, text);
  };
  if (typeof fetch !== "function" || typeof createImageBitmap !== "function" || typeof OffscreenCanvas !== "function") {
    // Answers at once, while the PictureDownload constructor is still running.
    done(null, 0, 0, "this browser cannot decode pictures");
    return;
  }
  fetch(address).then((response) => {
    if (!response.ok) throw new Error("the server answered " + response.status);
    return response.blob();
  }).then((blob) => {
    if (blob.size > maxBytes) throw new Error("the picture is larger than the limit");
    return createImageBitmap(blob).catch(() => { throw new Error("the answer is not a picture"); });
  }).then((bitmap) => {
    if (bitmap.width === 0 || bitmap.height === 0 || bitmap.width > 4096 || bitmap.height > 4096)
      throw new Error("the answer is not a picture");
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    done(new Uint8Array(data.buffer), bitmap.width, bitmap.height, "");
  }).catch((error) => done(null, 0, 0, String(error && error.message || error)));
});
// clang-format on

namespace brawlnova {

namespace {
// Downloads waiting for the browser's answer; a dropped one is answered into nothing.
std::map<int, std::shared_ptr<PictureDownload::State>>& Waiting() {
  static std::map<int, std::shared_ptr<PictureDownload::State>> waiting;
  return waiting;
}
// Each download takes a fresh number, by which the browser's answer finds its state again.
int nextId = 1;
}  // namespace

std::string PictureAddress(const std::string& address, const std::filesystem::path&) {
  return address;  // a relative address is resolved against the page
}

std::filesystem::path ProgramFolder() { return "/"; }

// The browser has already decoded the pixels by the time they arrive, so no bytes are decoded
// here.
std::optional<Picture> DecodePicture(const std::string&) { return std::nullopt; }

PictureDownload::PictureDownload(std::string url) : state_(std::make_shared<State>()) {
  state_->url = std::move(url);
  const int id = nextId++;
  // Must come before the fetch call, which can answer from within itself; an id not yet listed
  // would lose that answer and the download would never be done.
  Waiting()[id] = state_;
  brawlnova_fetch_picture(id, state_->url.c_str(), static_cast<int>(kMaxBytes));
}

// The entry in Waiting still holds the state, so a late answer writes into a live object and then
// lets go of it.
PictureDownload::~PictureDownload() { state_->abandoned.store(true); }

}  // namespace brawlnova

// Called from the script above, which needs the plain C name and the function kept by the linker.
// It owns both buffers and frees them even when the id is unknown.
extern "C" EMSCRIPTEN_KEEPALIVE void brawlnova_picture_done(int id, std::uint8_t* pixels, int width, int height,
                                                           const char* error) {
  auto& waiting = brawlnova::Waiting();
  auto it = waiting.find(id);
  if (it != waiting.end()) {
    brawlnova::PictureDownload::State& state = *it->second;
    if (pixels) {
      brawlnova::Picture picture;
      picture.width = width;
      picture.height = height;
      // Four bytes per pixel: a 64 x 64 picture copies 16384 bytes. The copy has to be made before
      // the buffer is freed below.
      picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
      state.picture = std::move(picture);
    } else {
      state.error = error;
    }
    state.done.store(true, std::memory_order_release);
    // Comes last because, for a dropped download, this entry may hold the final reference to the
    // state used above.
    waiting.erase(it);
  }
  std::free(pixels);
  std::free(const_cast<char*>(error));
}
