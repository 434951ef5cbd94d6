/*
 * Checks that a picture's address ends in decoded pixels or in an error text. A PictureDownload
 * works in the background, and the Download helper polls it until it is done before reading either
 * result. The answers come from files in a temporary folder and from small HTTP servers on the
 * loopback interface, so the tests need no outside network. One server never answers, which shows
 * that a download can be dropped in the middle of a transfer.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "platform/image_download.h"
#include "support/temp_folder.h"

namespace brawlnova {
namespace {
using testing::TempFolder;

// Makes a real PNG whose pixel bytes can be worked out again: byte i is i * 7 modulo 256, so byte
// 1 is 7 and byte 37 is 259 - 256 = 3.
std::string PngBytes(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the size needed; the second call writes the picture
  // and sets the size really used.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// A one-connection-at-a-time HTTP server on the loopback interface, serving
// fixed bodies by path and 404 for anything else.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::map<std::string, std::string> bodies) : bodies_(std::move(bodies)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The port was left at 0, so the system chose a free one when binding. It has to be read back
    // before Url can name it.
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns and waits in the queue until it is accepted.
    listen(listener_, 4);
    thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
  }
  ~LoopbackServer() {
    thread_.request_stop();
    // A stop request alone does not wake a thread that is blocked in accept. Shutting the listener
    // down makes accept fail, which ends Serve and lets the thread be joined.
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void Serve(std::stop_token stop) {
    while (!stop.stop_requested()) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[1024];
      // A request may arrive in several pieces, so reading goes on until the empty line that ends
      // its headers.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // The path stands between the first two spaces: in "GET /me.png HTTP/1.1" it starts at 4 and
      // is 7 characters long.
      const size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      const auto it = bodies_.find(path);
      const std::string body = it == bodies_.end() ? "missing" : it->second;
      const std::string head = std::string(it == bodies_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
      const std::string answer = head + body;
      (void)!write(client, answer.data(), answer.size());
      close(client);
    }
  }
  std::map<std::string, std::string> bodies_;
  int listener_ = -1;
  int port_ = 0;
  // Members are destroyed in reverse order, so the thread is joined first, while the bodies it
  // reads still exist.
  std::jthread thread_;
};

std::optional<Picture> Download(const std::string& url, std::string* error = nullptr) {
  PictureDownload download(url);
  // Waits at most about 10 s, 2000 rounds of 5 ms, and leaves as soon as the download has an
  // outcome.
  for (int i = 0; i < 2000 && !download.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(download.done()) << url;
  if (error) *error = download.error();
  return download.picture();
}

TEST(PictureDownload, DecodesPicturesFromFileAndHttpAddresses) {
  TempFolder folder;
  const std::string png = PngBytes(3, 2);
  std::ofstream(folder.path() / "me.png", std::ios::binary) << png;
  LoopbackServer server({{"/me.png", png}});

  for (const std::string& url : {"file://" + (folder.path() / "me.png").string(), server.Url("/me.png")}) {
    std::optional<Picture> picture = Download(url);
    ASSERT_TRUE(picture) << url;
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    ASSERT_EQ(picture->rgba.size(), 24u);
    EXPECT_EQ(picture->rgba[1], 7);
    // The last byte is the alpha of the last pixel, 161, so a decoder that dropped or filled in
    // the alpha would be caught.
    EXPECT_EQ(picture->rgba[23], static_cast<std::uint8_t>(23 * 7));
  }
}

// A settings address without a scheme is a file beside the program (or wherever an
// absolute path says); the file address escapes what a URL would read as syntax.
TEST(PictureDownload, AnAddressWithoutASchemeNamesAFile) {
  // The cases cover a relative path, one with "..", an absolute one that ignores the folder,
  // characters to escape (a space becomes %20, # becomes %23, % becomes %25), a full address left
  // alone and an empty one that stays empty.
  const struct {
    const char *address, *folder, *url;
  } cases[] = {
      {"profile_picture.png", "/opt/brawlnova", "file:///opt/brawlnova/profile_picture.png"},
      {"pictures/../me.png", "/opt/brawlnova", "file:///opt/brawlnova/me.png"},
      {"/srv/me.png", "/opt/brawlnova", "file:///srv/me.png"},
      {"my #1 100%.png", "/a b", "file:///a%20b/my%20%231%20100%25.png"},
      {"https://example.com/me.png", "/opt", "https://example.com/me.png"},
      {"", "/opt", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureAddress(c.address, c.folder), c.url) << c.address;

  TempFolder folder;
  // The folder's own name needs escaping too. Left as it is, its # would end the path and the rest
  // would be read as a fragment.
  const std::filesystem::path odd = folder.path() / "a b#%";
  std::filesystem::create_directories(odd);
  std::ofstream(odd / "me 1.png", std::ios::binary) << PngBytes(3, 2);
  const std::optional<Picture> picture = Download(PictureAddress("me 1.png", odd));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_TRUE(ProgramFolder().is_absolute());
}

TEST(PictureDownload, FailedOrForeignAnswersGiveNoPicture) {
  TempFolder folder;
  std::string png = PngBytes(4, 4);
  // Half a PNG is sent with status 200 and a matching length, so the transfer itself succeeds and
  // only the decoding can refuse it.
  LoopbackServer server({{"/text", "<html>not a picture</html>"}, {"/cut.png", png.substr(0, png.size() / 2)}});
  std::ofstream(folder.path() / "notes.txt") << "hello";
  for (const std::string& url : {server.Url("/nobody.png"), server.Url("/text"), server.Url("/cut.png"),
                                 "file://" + (folder.path() / "absent.png").string(),
                                 "file://" + (folder.path() / "notes.txt").string(), std::string("ftp://127.0.0.1/x.png"),
                                 std::string("")}) {
    std::string error;
    EXPECT_FALSE(Download(url, &error)) << url;
    EXPECT_FALSE(error.empty()) << url;
  }
}

// A file address reads only a regular file: a FIFO (whose opening would wait for
// a writer for ever), a device and a folder are refused at once.
TEST(PictureDownload, AFileAddressReadsOnlyARegularFile) {
  TempFolder folder;
  const std::filesystem::path fifo = folder.path() / "pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(folder.path() / "folder.png");
  // /dev/zero never ends, so reading it to the end would never finish. An address with localhost
  // as its host counts as local and meets the same check.
  for (const std::string& url : {PictureAddress("pipe.png", folder.path()), PictureAddress("folder.png", folder.path()),
                                 std::string("file:///dev/zero"), std::string("file://localhost/dev/zero")}) {
    std::string error;
    EXPECT_FALSE(Download(url, &error)) << url;
    EXPECT_EQ(error, "not a regular file") << url;
  }
  std::string error;
  // Any other host is refused for the host itself, with an error of its own, whether or not the
  // path exists here.
  EXPECT_FALSE(Download("file://elsewhere/etc/hostname", &error));
  EXPECT_EQ(error, "not a local file");
}

// A server that accepts the connection and never answers.
class StalledServer {
 public:
  StalledServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 4);
  }
  ~StalledServer() {
    if (client_ >= 0) close(client_);
    close(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/me.png"; }
  // Blocks until a client has connected, so a test that calls this knows the transfer has begun.
  void Accept() { client_ = accept(listener_, nullptr, nullptr); }

 private:
  int listener_ = -1, client_ = -1;
  int port_ = 0;
};

// Quitting never waits on a download: dropping one whose server has gone silent
// returns at once, long before the transfer's own time limit.
TEST(PictureDownload, DroppingADownloadNeverWaitsForItsServer) {
  StalledServer server;
  auto download = std::make_unique<PictureDownload>(server.Url());
  server.Accept();  // the transfer is under way and the server says nothing
  EXPECT_FALSE(download->done());
  // The drop runs on a thread of its own, so a drop that hangs shows up as a timeout after 5 s.
  auto dropped = std::async(std::launch::async, [&download] { download.reset(); });
  EXPECT_EQ(dropped.wait_for(std::chrono::seconds(5)), std::future_status::ready)
      << "dropping the download waited for the stalled transfer";
  // Waits for a late drop as well, since the other thread still uses the download pointer of this
  // test.
  dropped.wait();
}

}  // namespace
}  // namespace brawlnova
