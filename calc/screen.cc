/*
 * Prepares the screen by four calls in a fixed order on the caller's Pc, keeping no state.
 */
#include "calc/screen.h"

namespace calc {
namespace {

constexpr int kColourText80x25 = 3;
constexpr std::int32_t kGreen = 2;
constexpr std::int16_t kYellow = 14;
constexpr int kWholeScreen = 0;

}  // namespace

void scrinit(pc::Pc& pc) {
  pc.set_video_mode(kColourText80x25);
  pc.set_background(kGreen);
  pc.set_text_colour(kYellow);
  // Comes last, after the mode and both colours are set.
  pc.clear_screen(kWholeScreen);
}

}  // namespace calc
