/*
 * Turns a picture address into a URL, fetches it with libcurl on a worker thread and decodes the
 * bytes as PNG into RGBA pixels. Run gathers the body in memory through Append and decodes it on
 * that same thread. The picture or the error text is written first and done_ is stored last with
 * release order, so a reader that sees done() true also sees them.
 */
#include "platform/image_download.h"

#include <curl/curl.h>
#include <png.h>

#include <cctype>
#include <mutex>

namespace brawlnova {

namespace {

struct Body {
  std::string bytes;
  bool tooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  // Checked before the chunk is stored, so the body never grows past kMaxBytes.
  if (body->bytes.size() + n > PictureDownload::kMaxBytes) {
    body->tooLarge = true;
    return 0;  // ends the transfer
  }
  body->bytes.append(data, n);
  return n;
}

void InitCurlOnce() {
  // Downloads run on threads of their own, so the first one initialises curl while others wait
  // here.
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
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      // A space, 0x20, becomes "%20": the high four bits pick the first digit, the low four the
      // second.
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

std::optional<Picture> DecodePicture(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  // Must be set before PNG_IMAGE_SIZE, which takes its four bytes per pixel from the format.
  image.format = PNG_FORMAT_RGBA;
  // Limits the buffer below to 4096 x 4096 x 4 bytes, 64 MiB, whatever size the header claims.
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

PictureDownload::PictureDownload(std::string url) : url_(std::move(url)) {
  // thread_ is declared last, so the members Run uses exist before it starts and outlive the join.
  thread_ = std::jthread([this] { Run(); });
}

PictureDownload::~PictureDownload() = default;  // joins the transfer, which is bounded by its timeout

void PictureDownload::Run() {
  InitCurlOnce();
  Body body;
  CURL* curl = curl_easy_init();
  if (!curl) {
    error_ = "cannot start a transfer";
    done_.store(true, std::memory_order_release);
    return;
  }
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
  // Leaves out file, so a web address cannot redirect the transfer to a local file.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  // Tested before the curl code, which would only report a failed write when Append stopped the
  // transfer.
  if (body.tooLarge) {
    error_ = "the picture is larger than the limit";
  } else if (code != CURLE_OK) {
    error_ = curl_easy_strerror(code);
  } else if (!(picture_ = DecodePicture(body.bytes))) {
    error_ = "the answer is not a picture";
  }
  done_.store(true, std::memory_order_release);
}

}  // namespace brawlnova
