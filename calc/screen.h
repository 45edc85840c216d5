// The program's screen: 80 by 25 colour text, yellow on green, cleared, with
// the cursor at the top left.
//
//   scrinit(pc)  -> set_video_mode(3); set_background(2); set_text_colour(14);
//                   clear_screen(0)
//
// What the screen service makes of these calls is not checked.

#ifndef CALC_SCREEN_H_
#define CALC_SCREEN_H_

#include "pc/pc.h"

namespace calc {

void scrinit(pc::Pc& pc);

}  // namespace calc

#endif  // CALC_SCREEN_H_
