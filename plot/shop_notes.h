// What both drawings (svg_drawing.h, dxf_drawing.h) carry for the bench beside
// the pattern: the table of the holes and how far it goes, the words that say
// whether a print is true to size, and the round length of a scale bar.
//
//   table_shape(8)    -> {1 column, 8 rows}
//   table_shape(51)   -> {2 columns, 26 rows}
//   table_shape(100)  -> {2 columns, 50 rows}
//   table_shape(101)  -> {0, 0}: no table, kTableInReport in its place
//   table_shape(0)    -> {0, 0}: no rows, no table
//   digit_count(9)    -> 1         digit_count(100) -> 3: the table's numbers
//   round_length(44)     -> "20"       round_length(9.99) -> "5"
//   round_length(1)      -> "1"        round_length(0.07) -> "0.05"
//   round_length(0)      -> "" (nothing fits)
//
// The table's text is the drawing's text size, which the pattern sets, and
// its rows hold the report's own text, each field right aligned. Past
// kMostTableHoles it is left out: two columns of 50 rows of coordinates of
// nine characters ("-123.4567") make a drawing about 2.7 times as wide as the
// pattern, so that on a page whose larger side is 180 mm (Scale::kPage) the
// table's text is still 2.5 mm high, the smallest lettering of a drawing read
// at the bench; a third column, or longer ones, would take it below that, and
// a table of thousands of rows is no help at a machine. The report holds
// every row.

#ifndef PLOT_SHOP_NOTES_H_
#define PLOT_SHOP_NOTES_H_

#include <cstddef>
#include <string>

namespace plot {

inline constexpr std::size_t kMostTableHoles = 100;
inline constexpr std::size_t kMostTableRows = 50;
static_assert(kMostTableHoles % kMostTableRows == 0);

// The table's share of the drawing's text size.
inline constexpr double kTableTextShare = 1.0;

inline constexpr char kTrueSizeNote[] = "TRUE SIZE, PRINT AT 100 %";
inline constexpr char kNotToScaleNote[] = "NOT TO SCALE";
inline constexpr char kTableInReport[] = "X and Y of every hole: see the report";
inline constexpr char kTableHeading[] = "HOLE";

struct TableShape {
  std::size_t columns = 0;
  std::size_t rows = 0;  // in the fullest column; the last may hold fewer
};

// Columns of at most kMostTableRows rows, as few as hold `holes`, the rows
// shared out evenly; none for no holes or more than kMostTableHoles.
TableShape table_shape(std::size_t holes);

// The digits of a hole's number (0 or more), which the table's column of
// numbers is as wide as.
std::size_t digit_count(int number);

// The largest 1, 2 or 5 times a power of ten that is no more than `most`, as
// its shortest decimal text; "" where `most` is not above 0 or not finite.
std::string round_length(double most);

}  // namespace plot

#endif  // PLOT_SHOP_NOTES_H_
