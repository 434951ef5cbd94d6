// Draws the local player's profile picture (a footballer's head and shirt in a round
// frame) and writes it as a PNG: profile_picture OUT.png
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Only the round frame and the horizontal centre follow this size. The shirt, neck and head use
// fixed coordinates meant for 32 pixels, so changing it means redrawing those too.
constexpr int kSize = 32;

struct Rgba {
  std::uint8_t r, g, b, a;
};

bool InCircle(float x, float y, float cx, float cy, float radius) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Shapes are tested front to back and the first match wins, so the order of the returns is the
// layering. Sampling at the pixel's centre (+0.5) keeps the picture symmetric about c = 16.
Rgba PixelAt(int px, int py) {
  const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
  const float c = kSize / 2.0f;
  if (!InCircle(x, y, c, c, c)) return {0, 0, 0, 0};
  if (!InCircle(x, y, c, c, c - 1.5f)) return {250, 250, 250, 255};  // the frame's rim
  const Rgba sky{70, 150, 230, 255}, skin{224, 172, 128, 255}, hair{60, 36, 20, 255};
  const Rgba shirt{30, 160, 70, 255}, stripe{245, 245, 245, 255}, eye{25, 25, 25, 255};
  // Shirt: a rounded body over the lower third, in green and white stripes.
  if (y > 23 && InCircle(x, y, c, 36, 13)) return (static_cast<int>(x) / 3) % 2 ? stripe : shirt;
  // The shirt test comes first and hides the neck at y = 23.5.
  if (y > 19 && y <= 24 && x > c - 2.5f && x < c + 2.5f) return skin;  // neck
  const float headX = c, headY = 14, headR = 7.5f;
  if (InCircle(x, y, headX, headY, headR)) {
    if (y < headY - 3 || (y < headY && (x < headX - 5.5f || x > headX + 5.5f))) return hair;
    // Only y = 13.5 passes, with x = 12.5 and 13.5 for the left eye, so each eye is two pixels
    // wide and one high.
    if (y > headY - 1.5f && y < headY + 0.5f && (std::fabs(x - (headX - 3)) < 1 || std::fabs(x - (headX + 3)) < 1))
      return eye;
    if (y > headY + 3 && y < headY + 4 && std::fabs(x - headX) < 2.5f) return Rgba{170, 70, 60, 255};  // mouth
    return skin;
  }
  return sky;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: profile_picture OUT.png\n");
    return 2;
  }
  std::vector<std::uint8_t> pixels;
  pixels.reserve(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Rgba p = PixelAt(x, y);
      pixels.insert(pixels.end(), {p.r, p.g, p.b, p.a});
    }
  }
  // Zeroing matters because libpng requires the opaque pointer to be null on entry.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSize;
  image.height = kSize;
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 means tightly packed rows, top first, matching the loop above.
  if (!png_image_write_to_file(&image, argv[1], 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "profile_picture: cannot write %s: %s\n", argv[1], image.message);
    return 1;
  }
  return 0;
}
