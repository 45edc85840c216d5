// One loop of a square wave for a sound device that plays 8-bit unsigned mono
// samples at kSquareWaveRate and repeats the loop until it is stopped: one
// second, which holds a whole number of periods of any whole frequency, so the
// loop has no seam. Each period starts with its high half; where a half is not
// a whole number of samples, its edge falls on the first sample past it.
//
//   square_wave(440, buffer)    -> 44100 samples, 440 periods of 100.2 samples
//   square_wave(22050, buffer)  -> 44100 samples: high, low, high, low, ...
//   square_wave(18, buffer)     -> 44100 samples, 18 periods of 2450
//
// Frequencies of 0 or less, and those above half the rate, which the samples
// cannot carry, give 0 samples: nothing to play.

#ifndef PC_SQUARE_WAVE_H_
#define PC_SQUARE_WAVE_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

inline constexpr std::int32_t kSquareWaveRate = 44100;
inline constexpr std::size_t kSquareWaveCapacity = kSquareWaveRate;  // one second
inline constexpr std::uint8_t kSquareWaveHigh = 0xC0;
inline constexpr std::uint8_t kSquareWaveLow = 0x40;

using SquareWaveBuffer = std::array<std::uint8_t, kSquareWaveCapacity>;

// Fills the front of `buffer` and returns the number of samples filled.
std::size_t square_wave(std::int32_t frequency_hz, SquareWaveBuffer& buffer);

}  // namespace pc

#endif  // PC_SQUARE_WAVE_H_
