#include "testing/png_image.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace test_support {

std::optional<PngImage> read_png(const std::string& path, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  PngImage decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr) == 0) {
    error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return decoded;
}

Rgba colour(const char* hex) {
  const unsigned long value = std::strtoul(hex + 1, nullptr, 16);
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value), 0xff};
}

bool near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance &&
         std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance &&
         std::abs(a.alpha - b.alpha) <= tolerance;
}

}  // namespace test_support
