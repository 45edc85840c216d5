/*
 * Sends each '\n' as CR LF on output, flushing after every console write, and reads input one
 * character at a time; one shared instance serves stdin and stdout.
 */
#include "valio/console.h"

namespace valio {

bool write_crlf(std::FILE* stream, std::string_view text) {
  while (!text.empty()) {
    const auto line_end = text.find('\n');
    const auto run = text.substr(0, line_end);
    if (!run.empty()) std::fwrite(run.data(), 1, run.size(), stream);
    if (line_end == std::string_view::npos) break;
    std::fwrite("\r\n", 1, 2, stream);
    text.remove_prefix(line_end + 1);
  }
  // The stream's error flag is sticky, so a failure before this call also gives false.
  return std::ferror(stream) == 0;
}

void StreamConsole::write(std::string_view text) {
  write_crlf(out_, text);
  std::fflush(out_);
}

int StreamConsole::get() {
  return std::getc(in_);
}

int StreamConsole::peek() {
  const int c = std::getc(in_);
  if (c != EOF) std::ungetc(c, in_);
  return c;
}

Console& standard_console() {
  static StreamConsole console(stdin, stdout);
  return console;
}

}  // namespace valio
