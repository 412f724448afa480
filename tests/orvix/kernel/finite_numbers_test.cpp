// The guard of values handed in from text and scripts: what counts as a
// finite float, and the one Error line of a refusal.
#include "orvix/kernel/finite_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "support/capture_appender.h"
#include "support/non_finite_cases.h"

namespace orvix::test {
namespace {

using orvix::kernel::AllFiniteFloats;
using orvix::kernel::RefuseNonFinite;

TEST(FiniteNumbers, EveryValueMustBeAFiniteFloat) {
  EXPECT_TRUE(AllFiniteFloats({}));
  EXPECT_TRUE(AllFiniteFloats({0.0, -0.0, 1.5, FLT_MAX, -FLT_MAX, FLT_MIN / 2}));
  for (const char* text : kNonFiniteTexts) {
    EXPECT_FALSE(AllFiniteFloats({NonFiniteValue(text)})) << text;
    EXPECT_FALSE(AllFiniteFloats({1.0, 2.0, std::strtod(text, nullptr)})) << text;
  }
  // Finite as a double but no float holds it.
  EXPECT_FALSE(AllFiniteFloats({1e39}));
  EXPECT_FALSE(AllFiniteFloats({-static_cast<double>(FLT_MAX) * 2}));
}

TEST(FiniteNumbers, ARefusalWritesOneErrorLineNamingThePlaceAndTheValues) {
  CaptureAppender log;
  EXPECT_FALSE(RefuseNonFinite("Place::set", {1.0f, 2.5f}));
  EXPECT_TRUE(log.errorMessages().empty());
  EXPECT_TRUE(RefuseNonFinite("Place::set", {1.0f, std::numeric_limits<float>::infinity(), 3.0f}));
  ASSERT_EQ(log.errorMessages().size(), 1u);
  EXPECT_EQ(log.errorMessages()[0],
            "[Place::set] refused (1 inf 3): not every value is a finite number; the old value "
            "stays.\r\n");
}

}  // namespace
}  // namespace orvix::test
