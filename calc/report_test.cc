#include "calc/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace calc {
namespace {

std::string report_of(const BoltCircle& circle) {
  std::FILE* file = std::tmpfile();
  EXPECT_TRUE(write_report(file, circle, layout(circle)));
  std::rewind(file);
  std::string bytes;
  for (int c = std::getc(file); c != EOF; c = std::getc(file))
    bytes += static_cast<char>(c);
  std::fclose(file);
  return bytes;
}

constexpr const char* kHead =
    "Kestramond specification:\r\n"
    "Radius of bolt circle = 1.0000\r\n"
    "Bolt hole diameter = 0.5000\r\n";

TEST(Report, DefaultCircle) {
  EXPECT_EQ(report_of({}), std::string(kHead) +
                               "Spacing between hole edges = 0.6756\r\n"
                               "Angular offset of first hole = 0.0000 deg\r\n"
                               "X offset of bolt circle center = 0.0000\r\n"
                               "Y offset of bolt circle center = 0.0000\r\n"
                               "\r\n"
                               "HOLE       ANGLE     X-COORD     Y-COORD\r\n"
                               "\r\n"
                               "   1      0.0000      1.0000      0.0000\r\n"
                               "   2     72.0000      0.3090      0.9511\r\n"
                               "   3    144.0000     -0.8090      0.5878\r\n"
                               "   4    216.0000     -0.8090     -0.5878\r\n"
                               "   5    288.0000      0.3090     -0.9511\r\n");
}

TEST(Report, NegativeCountWritesTheHeadOnly) {
  EXPECT_EQ(report_of({-4}), std::string(kHead) +
                                 "Spacing between hole edges = -1.9142\r\n"
                                 "Angular offset of first hole = 0.0000 deg\r\n"
                                 "X offset of bolt circle center = 0.0000\r\n"
                                 "Y offset of bolt circle center = 0.0000\r\n"
                                 "\r\n"
                                 "HOLE       ANGLE     X-COORD     Y-COORD\r\n"
                                 "\r\n");
}

TEST(Report, WideNumbersPrintWholeAndPushTheRowRight) {
  const std::string report = report_of({1, 1e300, 0.0});
  char x[400];
  std::snprintf(x, sizeof x, "%.4f", 1e300);  // 301 integer digits
  const std::string row = std::string("   1      0.0000  ") + x + "      0.0000\r\n";
  ASSERT_GE(report.size(), row.size());
  EXPECT_EQ(report.substr(report.size() - row.size()), row);
}

TEST(Report, WriteErrorsAreReported) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full, on which every write fails";
  std::setvbuf(full, nullptr, _IONBF, 0);
  const BoltCircle circle;
  EXPECT_FALSE(write_report(full, circle, layout(circle)));
  std::fclose(full);
}

}  // namespace
}  // namespace calc
