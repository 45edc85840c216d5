#include "pc/square_wave.h"

namespace pc {

std::size_t square_wave(std::int32_t frequency_hz, SquareWaveBuffer& buffer) {
  if (frequency_hz <= 0 || frequency_hz > kSquareWaveRate / 2) return 0;
  const auto rate = static_cast<std::uint64_t>(kSquareWaveRate);
  const auto frequency = static_cast<std::uint64_t>(frequency_hz);
  static_assert(kSquareWaveCapacity == kSquareWaveRate, "the loop is one second");
  for (std::size_t i = 0; i < kSquareWaveCapacity; ++i) {
    // Sample i lies in half-period 2 * i * f / rate; even halves are high.
    const std::uint64_t half = 2 * i * frequency / rate;
    buffer[i] = half % 2 == 0 ? kSquareWaveHigh : kSquareWaveLow;
  }
  return kSquareWaveCapacity;
}

}  // namespace pc
