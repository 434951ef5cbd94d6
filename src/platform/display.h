#pragma once
#include <cmath>

namespace brawlnova {

// What the device reports about its display. The application's screen is what
// the front end reports; a cut-out (notch, rounded corners, system bars kept by
// the system) makes it that many pixels shorter than the display itself.
struct DisplayFacts {
  int cutoutPixels = 0;
  int RealHeightPixels(float screenHeight) const {
    return static_cast<int>(std::lround(screenHeight)) + (cutoutPixels > 0 ? cutoutPixels : 0);
  }
};

}  // namespace brawlnova
