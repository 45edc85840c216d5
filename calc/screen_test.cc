/*
 * Runs scrinit on a fake that records its calls and compares the whole list, so a missing, extra
 * or reordered call fails too.
 */
#include "calc/screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/fake_pc.h"

namespace calc {
namespace {

using test_support::FakePcCall;

TEST(Scrinit, SetsColourTextYellowOnGreenThenClears) {
  test_support::FakePc pc;
  scrinit(pc);
  EXPECT_EQ(pc.calls(),
            (std::vector{FakePcCall::video_mode(3), FakePcCall::background(2),
                         FakePcCall::text_colour(14), FakePcCall::clear_screen(0)}));
}

}  // namespace
}  // namespace calc
