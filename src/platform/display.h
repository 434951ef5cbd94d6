#pragma once
#include <algorithm>
#include <cmath>

namespace brawlnova {

// What the device reports about its display. The application's screen is what
// the front end reports; a cut-out (notch, rounded corners, system bars kept by
// the system) makes it that many pixels shorter than the display itself.
struct DisplayFacts {
  // The largest cut-out the settings and the command line accept, in pixels.
  static constexpr int kMaxCutoutPixels = 10000;
  int cutoutPixels = 0;
  int RealHeightPixels(float screenHeight) const {
    return static_cast<int>(std::lround(screenHeight)) + std::clamp(cutoutPixels, 0, kMaxCutoutPixels);
  }
};

}  // namespace brawlnova
