#include "plot/shop_notes.h"

#include <cmath>

namespace plot {

TableShape table_shape(std::size_t holes) {
  if (holes == 0 || holes > kMostTableHoles) return {};
  const std::size_t columns = (holes + kMostTableRows - 1) / kMostTableRows;
  return {columns, (holes + columns - 1) / columns};
}

std::size_t digit_count(int number) {
  std::size_t digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

std::string round_length(double most) {
  if (!(most > 0.0) || !std::isfinite(most)) return "";
  // The power of ten as its exponent, so that the text is exact; the double
  // beside it only decides, by the same steps on every platform.
  int exponent = 0;
  double power = 1.0;
  while (power * 10 <= most) {
    power *= 10;
    ++exponent;
  }
  while (power > most) {
    power /= 10;
    --exponent;
    if (power == 0.0) return "";  // below the smallest double
  }
  const char digit = power * 5 <= most ? '5' : power * 2 <= most ? '2' : '1';
  std::string text;
  if (exponent >= 0) {
    text += digit;
    text.append(static_cast<std::size_t>(exponent), '0');
  } else {
    text = "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digit;
  }
  return text;
}

}  // namespace plot
