/*
 * Loads a picture from a local file or over http and https on a detached thread, and decodes it
 * from PNG to RGBA. The constructor starts RunDownload, which collects the bytes, decodes them and
 * leaves the picture or an error text in a State shared with the owner. The done flag publishes
 * that result to the polling side, while the mutex covers the curl handle and the ended flag that
 * the destructor uses to stop the transfer. The result fields have no lock, so they may be read
 * only once done() is true.
 */
#include "platform/image_download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>

namespace brawlnova {

namespace {

struct Body {
  std::string bytes;
  bool tooLarge = false;
};

// Returning less than it was given makes curl fail the transfer. The size is tested before
// appending, so the body never passes the limit, even when the server announced no length.
size_t Append(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  if (body->bytes.size() + n > PictureDownload::kMaxBytes) {
    body->tooLarge = true;
    return 0;  // ends the transfer
  }
  body->bytes.append(data, n);
  return n;
}

// The path of a file address ("file:///a%20b" or "file://localhost/a"); false
// for one naming another host.
bool FilePath(const std::string& url, std::string& path) {
  // The caller has already matched the scheme in any letter case, so the first five characters are
  // "file:".
  std::string rest = url.substr(5);  // after "file:"
  if (rest.rfind("//", 0) == 0) {
    // In "//localhost/a" the next slash is at 11, so the host is the nine characters from 2. In
    // "///a" it is at 2 and the host is empty.
    const size_t slash = rest.find('/', 2);
    const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    if (!host.empty() && host != "localhost") return false;
    rest = slash == std::string::npos ? "" : rest.substr(slash);
  }
  path.clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    // Both hex digits are checked first, so stoi cannot throw; "%20" becomes a space, and an
    // incomplete "%4" at the end stays as written.
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  // A decoded "%00" would cut the path short when it is passed to open as a C string.
  return !path.empty() && path.find('\0') == std::string::npos;
}

// Reads a regular file of at most the size limit. Opened without blocking, so a
// FIFO or a device named by the address is refused instead of waited on.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return error = "cannot open the file", false;
  struct stat info {};
  // Asks about the open descriptor rather than the path, so the file checked is the one that is
  // read.
  bool ok = fstat(fd, &info) == 0;
  if (!ok) {
    error = "cannot open the file";
  } else if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    ok = false;
  } else if (static_cast<std::uintmax_t>(info.st_size) > PictureDownload::kMaxBytes) {
    error = "the picture is larger than the limit";
    ok = false;
  }
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      error = "cannot read the file";
    } else if (bytes.size() + static_cast<size_t>(n) > PictureDownload::kMaxBytes) {
      ok = false;
      error = "the picture is larger than the limit";  // grew while being read
    } else {
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return ok;
}

void RunDownload(PictureDownload::State& state);

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string PictureAddress(const std::string& address, const std::filesystem::path& folder) {
  if (address.empty() || address.find("://") != std::string::npos) return address;
  const std::string path = (folder / address).lexically_normal().string();
  // Bytes a URL would read as syntax ("%", "#", "?", spaces) are escaped.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // The bytes are taken as unsigned so that the shift below gives an index from 0 to 15 for
  // non-ASCII bytes too.
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : program.parent_path();
}

// libpng's simplified reader takes the header first and converts the pixels in a second call. The
// struct must start zeroed with its version set.
std::optional<Picture> DecodePicture(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  // Tested before the pixel buffer is allocated, which keeps it to at most 4096 x 4096 x 4 bytes,
  // or 64 MiB.
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    return std::nullopt;
  }
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

PictureDownload::PictureDownload(std::string url) : state_(std::make_shared<State>()) {
  // Must be set before the thread starts, because RunDownload reads it without the lock.
  state_->url = std::move(url);
  InitCurlOnce();  // here, not on the transfer's thread: the library's start-up is not thread-safe
  // The thread keeps the state alive; the owner never joins it.
  std::thread([state = state_] { RunDownload(*state); }).detach();
}

// Wakes the transfer, which then stops at once; waits a moment for its thread to
// let go of the network library, and never longer.
PictureDownload::~PictureDownload() {
  std::unique_lock lock(state_->mutex);
  state_->abandoned = true;
  // The mutex is held, so RunDownload cannot clear the handle and free it during this call. A
  // wakeup sent between two polls still counts: the next poll returns at once.
  if (state_->transfer) curl_multi_wakeup(static_cast<CURLM*>(state_->transfer));
  state_->endedChanged.wait_for(lock, std::chrono::milliseconds(250), [this] { return state_->ended; });
}

namespace {

void RunDownload(PictureDownload::State& state) {
  std::string bytes;
  std::string error;
  bool ok = false;
  std::string scheme = state.url.substr(0, state.url.find(':'));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (state.url.find(':') == std::string::npos) {
    error = "not an address";
  } else if (scheme == "file") {
    std::string path;
    ok = FilePath(state.url, path) ? ReadRegularFile(path, bytes, error) : (error = "not a local file", false);
  } else {
    Body body;
    CURL* curl = curl_easy_init();
    CURLM* multi = curl ? curl_multi_init() : nullptr;
    if (!curl || !multi) {
      error = "cannot start a transfer";
    } else {
      curl_easy_setopt(curl, CURLOPT_URL, state.url.c_str());
      curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
      // Redirects are held to the same schemes, so a web answer cannot lead to a file address.
      curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
      // Turns a status of 400 or more into a failed transfer, so an error page is not passed on to
      // the decoder.
      curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
      curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
      // Keeps curl from using signals for its timeouts, which do not suit a program with several
      // threads.
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(PictureDownload::kMaxBytes));
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
      curl_multi_add_handle(multi, curl);
      {
        std::lock_guard lock(state.mutex);
        state.transfer = multi;
      }
      // The transfer runs in steps between waits that a dropped download wakes.
      CURLcode code = CURLE_ABORTED_BY_CALLBACK;
      int running = 1;
      while (running && !state.abandoned) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
      }
      // Without a completion message, as after a dropped download, code keeps its starting value
      // of an abort, so a partial body is not taken for a picture.
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) code = message->data.result;
      }
      {
        std::lock_guard lock(state.mutex);
        // Cleared under the lock before the cleanup below, so the destructor cannot wake a handle
        // that has been freed.
        state.transfer = nullptr;
      }
      curl_multi_remove_handle(multi, curl);
      // Tested before code, because the refusal in Append also shows up there as a plain write
      // error.
      if (body.tooLarge) {
        error = "the picture is larger than the limit";
      } else if (code != CURLE_OK) {
        error = curl_easy_strerror(code);
      } else {
        bytes = std::move(body.bytes);
        ok = true;
      }
    }
    if (multi) curl_multi_cleanup(multi);
    if (curl) curl_easy_cleanup(curl);
  }
  // Stores the decoded picture and tests it in one step; bytes from a failed load are not decoded.
  if (ok && !(state.picture = DecodePicture(bytes))) error = "the answer is not a picture";
  state.error = std::move(error);
  // Picture and error must be written before this store, which pairs with the acquire in done().
  state.done.store(true, std::memory_order_release);
  std::lock_guard lock(state.mutex);
  // Set only after the curl handles are cleaned up, since the destructor takes it to mean that the
  // thread is finished with the library.
  state.ended = true;
  state.endedChanged.notify_all();
}

}  // namespace

}  // namespace brawlnova
