// plain_report: the calculator's dialogue and report written the plain way,
// with printf, fgets and sscanf and no library of its own. For the answers
// the cost comparison gives it, it prints the same bytes as boltcircle on a
// redirected console and writes the same KESTRAMO.DAT; it has no speaker and
// no screen set-up.

#include "bench/plain_report.h"

#include <cstdio>

namespace {

// One answer line; false at end of input.
bool read_answer(char (&line)[256]) {
  return std::fgets(line, sizeof line, stdin) != nullptr;
}

short ask_holes(const char* prompt, short dflt) {
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  char line[256];
  short value = dflt;
  if (read_answer(line) && std::sscanf(line, "%hd", &value) != 1) value = dflt;
  return value;
}

double ask_length(const char* prompt, double dflt) {
  std::fputs(prompt, stdout);
  std::fflush(stdout);
  char line[256];
  double value = dflt;
  if (read_answer(line) && std::sscanf(line, "%lf", &value) != 1) value = dflt;
  return value;
}

}  // namespace

int main() {
  std::fputs("KESTRAMOND COMPUTATIONS\r\n\r\n", stdout);
  bench::PlainCircle c;
  c.holes = ask_holes("Number of holes [5] ? ", 5);
  c.radius = ask_length("Radius of bolt circle [1] ? ", 1.0);
  c.hole_diameter = ask_length("Diameter of bolt holes [0.5] ? ", 0.5);
  c.angular_offset = ask_length("Angular offset of first hole [0 deg] ? ", 0.0);
  c.x_offset = ask_length("X offset of bolt circle center [0] ? ", 0.0);
  c.y_offset = ask_length("Y offset of bolt circle center [0] ? ", 0.0);
  if (c.holes == 0) return 2;
  if (!(bench::plain_spacing(c) >= 0.0))
    std::fputs("\r\nWARNING: HOLES WILL OVERLAP !\r\n", stdout);

  std::FILE* const f = std::fopen("KESTRAMO.DAT", "wb");
  if (f == nullptr) {
    std::printf("FAILED TO OPEN OUTPUT FILE: %s\r\n", "KESTRAMO.DAT");
    return 1;
  }
  bench::write_plain_report(f, c);
  std::fclose(f);
  std::printf("\r\nYour data is on: %s\r\n", "KESTRAMO.DAT");
  std::fflush(stdout);
  return 0;
}
