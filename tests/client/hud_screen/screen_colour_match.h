#pragma once
// Whether a drawn pixel shows a colour: red, green and blue each within
// the tolerance (alpha is not compared), for the screen checks' flat
// colours after filtering and blending.
#include <cstdlib>

#include "screen_gui_fixture.h"

inline bool NearColour(const orvix::test::Rgba& got, const orvix::test::Rgba& want,
                       int tolerance = 24) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}
