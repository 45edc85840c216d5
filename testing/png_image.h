// A PNG file decoded to 8-bit RGBA pixels, for the tests that look at what a
// browser drew (libpng).
//
//   std::optional<PngImage> image = read_png("drawing.png", error);
//   image->at(10, 20) -> {255, 255, 255, 255}

#ifndef TESTING_PNG_IMAGE_H_
#define TESTING_PNG_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct Rgba {
  std::uint8_t red, green, blue, alpha;
};

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows from the top, 4 bytes a pixel

  // The pixel at column x and row y, which must be inside the image.
  Rgba at(int x, int y) const {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x)) *
        4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
  }
};

// The image in `path`, or nothing with libpng's message in `error`.
std::optional<PngImage> read_png(const std::string& path, std::string& error);

// "#2b6cb0" -> {0x2b, 0x6c, 0xb0, 0xff}
Rgba colour(const char* hex);

// Whether every channel of `a` is within `tolerance` of `b`'s.
bool near(Rgba a, Rgba b, int tolerance);

}  // namespace test_support

#endif  // TESTING_PNG_IMAGE_H_
