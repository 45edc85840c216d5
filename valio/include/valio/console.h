// The console that valio prompts on and prints to, behind an interface so that
// tests can script the answers and capture what is printed.

#ifndef VALIO_CONSOLE_H_
#define VALIO_CONSOLE_H_

#include <cstdio>
#include <string_view>

#include "valio/export.h"

namespace valio {

class VALIO_EXPORT Console {
 public:
  virtual ~Console() = default;

  // Writes `text` as given; a "\n" stands for the end of a line. Whatever is
  // written is visible before the next get().
  virtual void write(std::string_view text) = 0;

  // The next input byte, or EOF at the end of the input or on a read error.
  virtual int get() = 0;

  // The byte that the next get() returns, without consuming it.
  virtual int peek() = 0;
};

// A console over C streams. Each "\n" written reaches the stream as CR LF, and
// every write is flushed at once.
class VALIO_EXPORT StreamConsole final : public Console {
 public:
  StreamConsole(std::FILE* in, std::FILE* out) : in_(in), out_(out) {}

  void write(std::string_view text) override;
  int get() override;
  int peek() override;

 private:
  std::FILE* in_;
  std::FILE* out_;
};

// The console over standard input and output.
VALIO_EXPORT Console& standard_console();

// Writes `text` to `stream`, each "\n" as CR LF. False when the stream reports
// an error.
VALIO_EXPORT bool write_crlf(std::FILE* stream, std::string_view text);

}  // namespace valio

#endif  // VALIO_CONSOLE_H_
