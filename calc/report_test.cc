#include "calc/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calc/report_internal.h"
#include "testing/files.h"

namespace calc {
namespace {

std::string report_of(const BoltCircle& circle) {
  std::FILE* file = test_support::scratch_file();
  EXPECT_EQ(write_report(file, circle, layout(circle)), 0);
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

// Every row as printf prints it, for circles of every size, offsets pushing
// coordinates negative and wide, and values beyond the range the run accepts.
TEST(Report, RowsAreThoseOfPrintf) {
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> exponent(-6.0, 14.0);
  std::vector<BoltCircle> circles = {
      {4},  // X of hole 2 is -0.0000
      {3, std::numeric_limits<double>::quiet_NaN()},
      {3, 1.0, 0.5, 0.0, std::numeric_limits<double>::infinity(), -1e300},
  };
  for (int i = 0; i < 40; ++i) {
    BoltCircle c;
    c.holes = static_cast<valio::cf_int_t>(1 + random() % 300);
    c.radius = std::pow(10.0, exponent(random));
    c.angular_offset = static_cast<double>(random() % 720) - 360.0 + 0.00005;
    c.x_offset = -std::pow(10.0, exponent(random));
    c.y_offset = std::pow(10.0, exponent(random)) / 3;
    circles.push_back(c);
  }
  for (const BoltCircle& circle : circles) {
    const std::string report = report_of(circle);
    std::string rows;
    for (int i = 0; i < circle.holes; ++i) {
      const Hole h = hole(circle, layout(circle), i);
      char row[1100];
      std::snprintf(row, sizeof row, "%4d  %10.4lf  %10.4lf  %10.4lf\r\n", h.number,
                    h.angle, h.x, h.y);
      rows += row;
    }
    ASSERT_GE(report.size(), rows.size());
    EXPECT_EQ(report.substr(report.size() - rows.size()), rows)
        << circle.holes << " holes, radius " << circle.radius;
  }
}

TEST(Report, WriteErrorsAreReportedWithTheirReason) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full, on which every write fails";
  std::setvbuf(full, nullptr, _IONBF, 0);
  const BoltCircle circle;
  EXPECT_EQ(write_report(full, circle, layout(circle)), ENOSPC);
  std::fclose(full);
}

// Keeps what it is given until its budget of bytes runs out, then fails
// every write from there on.
class BudgetSink final : public ReportSink {
 public:
  explicit BudgetSink(std::size_t budget) : budget_(budget) {}
  int write(std::string_view bytes) override {
    ++writes_;
    if (failed_) ++writes_after_failure_;
    const std::size_t taken = std::min(bytes.size(), budget_);
    kept_.append(bytes.substr(0, taken));
    budget_ -= taken;
    if (taken < bytes.size()) failed_ = true;
    return failed_ ? EIO : 0;
  }
  std::string kept_;
  int writes_ = 0;
  int writes_after_failure_ = 0;

 private:
  std::size_t budget_;
  bool failed_ = false;
};

TEST(Report, TheFirstFailedWriteStopsTheReportAndGivesItsReason) {
  const BoltCircle circle;
  const std::string whole = report_of(circle);
  for (const std::size_t budget : {std::size_t{0}, std::size_t{1}, std::size_t{25},
                                   std::size_t{26}, std::size_t{27}, whole.size() - 1}) {
    SCOPED_TRACE(budget);
    BudgetSink sink(budget);
    EXPECT_EQ(write_report(sink, circle, layout(circle)), EIO);
    EXPECT_EQ(sink.kept_, whole.substr(0, budget));
    EXPECT_EQ(sink.writes_after_failure_, 0);
  }
  BudgetSink enough(whole.size());
  EXPECT_EQ(write_report(enough, circle, layout(circle)), 0);
  EXPECT_EQ(enough.kept_, whole);
}

}  // namespace
}  // namespace calc
