#include "plot/paper.h"

#include "companion/companion_arguments.h"

namespace plot {

const Paper* paper_named(std::string_view name) {
  for (const Paper& paper : kPapers)
    if (companion::same_name(name, paper.name)) return &paper;
  return nullptr;
}

std::optional<PaperPlace> place_on(const Paper& paper, double width_mm,
                                   double height_mm) {
  const double across = paper.width_mm - 2 * kPaperMarginMm;
  const double along = paper.height_mm - 2 * kPaperMarginMm;
  if (width_mm <= across && height_mm <= along) return PaperPlace{&paper, false};
  if (width_mm <= along && height_mm <= across) return PaperPlace{&paper, true};
  return std::nullopt;
}

std::optional<PaperPlace> smallest_paper(double width_mm, double height_mm) {
  for (const Paper& paper : kPapers)
    if (std::optional<PaperPlace> place = place_on(paper, width_mm, height_mm))
      return place;
  return std::nullopt;
}

}  // namespace plot
