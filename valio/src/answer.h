// One answer line of the operator's, read from a Console as it is scanned, so
// that a line of any length is taken in full without storing it.
//
// The answer is the line up to its line end ("\n" or "\r\n") or end of input,
// and up to its first NUL character, as a C text would hold it.
//   "12abc\n"   scan_integer -> 12          "  -7\r\n" scan_integer -> -7
//   "1,5\n"     scan_decimal -> 1           ".5e1x\n"  scan_decimal -> 5
//   "0x1A\n"    scan_decimal -> 0           "inf\n", "+\n", ".\n", "\n" -> none
//   "1e400\n"   scan_decimal<double> -> none (beyond the type's range)
//   "1e-400\n"  scan_decimal<double> -> 0 (below its least magnitude: rounds to 0)

#ifndef VALIO_ANSWER_H_
#define VALIO_ANSWER_H_

#include <cstdint>
#include <optional>

#include "valio/console.h"

namespace valio {

class AnswerLine {
 public:
  static constexpr int kEnd = -1;

  explicit AnswerLine(Console& console) : console_(console) {}
  AnswerLine(const AnswerLine&) = delete;
  AnswerLine& operator=(const AnswerLine&) = delete;
  // Whatever of the line was not scanned is consumed here.
  ~AnswerLine() { skip_rest(); }

  // The current character of the answer, or kEnd after its last one.
  int peek();
  void advance() { peek(), has_current_ = false; }
  void skip_space();
  void skip_rest();

 private:
  Console& console_;
  int current_ = kEnd;
  bool has_current_ = false;
  bool answer_ended_ = false;
  bool line_ended_ = false;
};

// An optionally signed decimal integer after white space, when it lies in
// [least, most].
std::optional<std::int64_t> scan_integer(AnswerLine& answer, std::int64_t least,
                                         std::int64_t most);

// A decimal number with optional sign, fraction and exponent after white
// space, correctly rounded to the type; none beyond its range.
template <typename Floating>
std::optional<Floating> scan_decimal(AnswerLine& answer);

}  // namespace valio

#endif  // VALIO_ANSWER_H_
