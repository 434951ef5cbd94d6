#pragma once
// PNG files written under node at build time (the web build has no libpng):
// the rows deflated by node's zlib, in the chunks a PNG file needs.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace brawlnova::png_writer {

// clang-format off
EM_JS(std::uint8_t*, deflate_js, (const std::uint8_t* data, int size, int* outSize), {
  const packed = require("zlib").deflateSync(Buffer.from(HEAPU8.subarray(data, data + size)), {level: 9});
  const at = _malloc(packed.length);
  HEAPU8.set(packed, at);
  HEAP32[outSize >> 2] = packed.length;
  return at;
});
// clang-format on

inline std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void Big(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

inline void Chunk(std::string& png, const char* type, const std::string& data) {
  Big(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  Big(png, Crc(body));
}

// An RGBA picture (rows from the top) as the bytes of a PNG file.
inline std::string Png(const std::uint8_t* rgba, int w, int h) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(rgba + static_cast<size_t>(y) * w * 4), static_cast<size_t>(w) * 4);
  }
  int size = 0;
  std::uint8_t* packed = deflate_js(reinterpret_cast<const std::uint8_t*>(raw.data()), static_cast<int>(raw.size()), &size);
  const std::string z(reinterpret_cast<const char*>(packed), static_cast<size_t>(size));
  std::free(packed);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Big(header, static_cast<std::uint32_t>(w));
  Big(header, static_cast<std::uint32_t>(h));
  header += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace brawlnova::png_writer
