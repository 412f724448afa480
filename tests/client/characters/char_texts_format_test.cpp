// The text of a floating combat number from the data files' formats: one
// bare integer conversion takes the value, everything else shows as
// written, and the text stops at 63 bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "client/characters/effect_text_format.h"

namespace cvchars::test {
namespace effect_text_format_test {

using client::characters::formatEffectText;
using client::characters::kEffectTextMax;

struct FormatCase {
  const char* format;
  int32_t value;
  std::string text;
};

TEST(EffectTextFormat, FillsOneBareIntegerConversionAndShowsTheRestAsWritten) {
  const FormatCase cases[] = {
      {"%d", 12, "12"},
      {"-%d HP", 12, "-12 HP"},
      {"%i", 7, "7"},
      {"Dodge", 12, "Dodge"},
      {"", 12, "12"},
      {nullptr, 12, "12"},
      {"%d", -5, "-5"},
      {"%d", std::numeric_limits<int32_t>::min(), "-2147483648"},
      // Only the first conversion takes the value.
      {"%d/%d", 3, "3/%d"},
      {"%i%d", 3, "3%d"},
      // "%%" is one "%", also before a "d".
      {"100%% %d", 4, "100% 4"},
      {"%%d", 4, "%d"},
      {"%%%d", 4, "%4"},
      // Hostile and unknown conversions read and write nothing.
      {"%s%n", 9, "%s%n"},
      {"%s%d%n", 9, "%s9%n"},
      {"%n%n%n%n%d", 9, "%n%n%n%n9"},
      {"%x %p %f %c", 9, "%x %p %f %c"},
      {"%*d %.*s", 9, "%*d %.*s"},
      // Flags, widths and lengths are shown, not used.
      {"%5d", 9, "%5d"},
      {"%-d", 9, "%-d"},
      {"%ld", 9, "%ld"},
      {"%lld %d", 9, "%lld 9"},
      // A "%" at the end stays.
      {"%", 9, "%"},
      {"crit%", 9, "crit%"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format != nullptr ? c.format : "(null)");
    EXPECT_EQ(formatEffectText(c.format, c.value), c.text);
  }
}

TEST(EffectTextFormat, StopsAtSixtyThreeBytes) {
  const std::string sixty(60, 'a');
  EXPECT_EQ(formatEffectText((sixty + "%d").c_str(), 12345), sixty + "123");
  EXPECT_EQ(formatEffectText(std::string(200, 'b').c_str(), 1), std::string(kEffectTextMax, 'b'));
  EXPECT_EQ(formatEffectText(std::string(100, '%').c_str(), 1), std::string(50, '%'));
  const std::string manyConversions = [] {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "%s";
    return text;
  }();
  const std::string shown = formatEffectText(manyConversions.c_str(), 1);
  EXPECT_EQ(shown.size(), kEffectTextMax);
  EXPECT_EQ(shown.substr(0, 6), "%s%s%s");
}

}  // namespace effect_text_format_test
}  // namespace cvchars::test
