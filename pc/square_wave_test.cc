/*
 * Checks the loops of square_wave() by their shape instead of comparing them with stored samples.
 * runs() reduces a wave to the lengths of its high and low stretches, and the first test holds
 * their number and lengths against a table of frequencies. The second test covers frequencies that
 * must yield 0 samples.
 */
#include "pc/square_wave.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace pc {
namespace {

// The lengths of the runs of equal samples in the first `samples`.
std::vector<std::size_t> runs(const SquareWaveBuffer& wave, std::size_t samples) {
  std::vector<std::size_t> lengths;
  for (std::size_t i = 0; i < samples; ++i) {
    // Testing i == 0 first keeps wave[i - 1] inside the array and gives back() a run to lengthen.
    if (i == 0 || wave[i] != wave[i - 1])
      lengths.push_back(1);
    else
      ++lengths.back();
  }
  return lengths;
}

TEST(SquareWave, WholePeriodsOfEqualHalvesThatLoopWithoutASeam) {
  const struct {
    std::int32_t frequency_hz;
    std::size_t samples;
    std::size_t shortest_half, longest_half;
  } cases[] = {
      {440, 44100, 50, 51},  // the run's tone: 100.2 samples a period
      {18, 44100, 1225, 1225}, {1000, 44100, 22, 23},  {22050, 44100, 1, 1},
      {3, 44100, 7350, 7350},  {7, 44100, 3150, 3150}, {19999, 44100, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency_hz << " Hz");
    SquareWaveBuffer wave{};
    const std::size_t samples = square_wave(c.frequency_hz, wave);
    EXPECT_EQ(samples, c.samples);
    EXPECT_EQ(wave[0], kSquareWaveHigh);
    EXPECT_EQ(wave[samples - 1], kSquareWaveLow) << "the loop ends on a low half";
    const std::vector<std::size_t> halves = runs(wave, samples);
    // Two halves a period: 440 Hz gives 880 runs, 22050 Hz one run per sample.
    EXPECT_EQ(halves.size(), 2 * static_cast<std::size_t>(c.frequency_hz));
    for (const std::size_t half : halves) {
      EXPECT_GE(half, c.shortest_half);
      EXPECT_LE(half, c.longest_half);
    }
    for (std::size_t i = 0; i < samples; ++i) {
      if (wave[i] != kSquareWaveHigh && wave[i] != kSquareWaveLow) {
        ADD_FAILURE() << "sample " << i << " is " << int{wave[i]};
        break;
      }
    }
  }
}

TEST(SquareWave, FrequenciesTheSamplesCannotCarryGiveNothing) {
  // 22051 is the first whole frequency above 44100 / 2.
  for (const std::int32_t frequency_hz : {0, -440, 22051, 1193180}) {
    SquareWaveBuffer wave{};
    EXPECT_EQ(square_wave(frequency_hz, wave), 0u) << frequency_hz;
  }
}

}  // namespace
}  // namespace pc
