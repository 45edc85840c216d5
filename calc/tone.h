// The speaker tone: the interval timer's channel 2 is set to the tone's
// divisor and the speaker gate held open for the duration, in a busy wait on
// the millisecond clock.
//
//   beep(pc, 440, 100)  -> out 43h B6h; out 42h 97h; out 42h 0Ah (divisor 2711);
//                          gate bits 0 and 1 of port 61h set, then cleared once
//                          the clock has moved 100 ms past its first reading
//
// The divisor is 1193180 / frequency truncated to its low 16 bits, so below
// 19 Hz it wraps. A frequency of 0 is not allowed: it has no divisor, and a
// debug build aborts on it. A duration of 0 or less closes the gate at the
// next clock reading.

#ifndef CALC_TONE_H_
#define CALC_TONE_H_

#include <cstdint>

#include "pc/pc.h"

namespace calc {

// Returns when the tone has ended.
void beep(pc::Pc& pc, std::int16_t frequency, std::int32_t duration_ms);

}  // namespace calc

#endif  // CALC_TONE_H_
