#pragma once
// The styles of the action bars' screen tests, all parts from one image of
// solid blocks: the window's nine parts, the item cells' parts (their
// selection and active marks from the block at `markPart`) and the
// buttons' three parts in each state.
#include <string>
#include <vector>

#include "screen_gui_fixture.h"
#include "support/gui_style_writer.h"

inline std::vector<orvix::test::StyleGroupPlan> ActionBarScreenStyles(const char* image,
                                                                      const char* markPart) {
  using orvix::test::StylePart;
  std::vector<orvix::test::StyleChildPlan> cell = {
      StylePart("bodysquar", "20,4,4,4"), StylePart("select", markPart),
      StylePart("lock", "52,4,4,4"), StylePart("active", markPart)};
  for (int edge = 0; edge < 8; ++edge)
    cell.push_back(StylePart("edge" + std::to_string(edge), "20,4,4,4"));
  std::vector<orvix::test::StyleChildPlan> three;
  for (const char* state : {"enable", "on", "down", "disable"})
    for (const char* side : {"left", "center", "right"})
      three.push_back(StylePart(std::string(side) + state, "68,4,4,4"));
  return {{"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
          {"cell", {{"items", "", image, cell}}},
          {"button", {{"default", "partition_three", image, three}}}};
}
