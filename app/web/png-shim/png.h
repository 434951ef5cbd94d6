// The part of libpng's simplified API the profile picture's drawing program
// uses, for building that program for node in the web build.
#pragma once
#include <fstream>

#include "web/png_writer.h"

#define PNG_IMAGE_VERSION 1
#define PNG_FORMAT_RGBA 3

struct png_image {
  unsigned version = 0, width = 0, height = 0, format = 0;
  char message[64] = "cannot write the file";
};

inline int png_image_write_to_file(png_image* image, const char* file, int, const void* pixels, int, const void*) {
  std::ofstream out(file, std::ios::binary);
  out << brawlnova::png_writer::Png(static_cast<const std::uint8_t*>(pixels), static_cast<int>(image->width),
                                    static_cast<int>(image->height));
  return out.good() ? 1 : 0;
}
